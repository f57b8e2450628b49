// TALK_WINDOW: the character table, the talks (opening, event notice, advice,
// year end) and the yes/no question dialog, all drawn in the talk window.
#pragma once

#include <cstdint>
#include <vector>

#include "definitions/definitions.h"
#include "presentation/mouse_input.h"

// The talks' state: which page of the opening, the advice and the year-end
// line shown, and the question's progress. It outlives a talk window (the
// shell keeps it for the whole run); each talk resets its part when it is
// clicked away.
struct TALK_STATE {
  int32_t opening_page = 0;
  int32_t advice_active = 0, advice_character = 0, advice_line = 0;
  int32_t year_end_active = 0, year_end_line = 0;
  int32_t question_armed = 0, yes_entered = 0, no_entered = 0;
};

class TALK_WINDOW {
 public:
  std::vector<CHARACTER_DATA> characters;
  int32_t character_count = 0;
  MOUSE_INPUT* input = nullptr;
  GRAPHIC_TABLE* graphics = nullptr;
  SOUND_TABLE* sounds = nullptr;
  TALK_STATE* state = nullptr;
  int32_t yes_hover = 0;
  int32_t no_hover = 0;
  float yes_x = 540.0f, yes_y = 250.0f;
  float no_x = 740.0f, no_y = 250.0f;
  float pointer_x = 0.0f, pointer_y = 0.0f;

  // Sets the references and loads char.data.
  void Construct(const WINDOW_IO& io, TALK_STATE* state);

  void ShowTalk(int character, int line, int outfit);
  int OpeningTalk();
  void EventNotice(int notice, int outfit);
  void AdviceTalk(int years_passed, int tax_rate, int outfit);
  void YearEndTalk(int outfit);
  // Copies text into line slot `line` of character 0, cut at a character
  // boundary to fit.
  void SetLine(int line, const char* text);
  // 1 yes, 0 no, -1 not answered yet.
  int AskQuestion(int outfit);
};

// Space or Enter pressed this frame: it advances a talk as a click does.
bool TalkAdvanceKeyPressed();
