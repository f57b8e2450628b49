// The talk window: a character composed of body, hair and accessory beside a
// text box with the name and one line. Each talk keeps its own state for the
// whole run and resets it when it is clicked away. The window is constructed
// with the character table it reads.
#include "presentation/talk_window.h"

#include "platform/platform.h"
#include "resources/graphic_table.h"

namespace {

constexpr int kCharacterX = 1000;
constexpr int kCharacterY = 500;

// Advice lines of characters 1..6.
constexpr int kFirstGeneralLine = 51;
constexpr int kLowTaxLine = 71;
constexpr int kHighTaxLine = 72;

// Draws from the talk generator in the game's order: the character, the
// kind of advice, then (for general advice) the line.
void PickAdvice(int years_passed, int tax_rate, int32_t* character, int32_t* line) {
  *character = 1 + platform::RandomInt(5);
  const int d = platform::RandomInt(9);
  const bool tax_extreme = (tax_rate >= 0 && tax_rate <= 5) || (tax_rate >= 15 && tax_rate <= 20);
  if (d <= 4) {
    *line = years_passed;
  } else if (!tax_extreme || d <= 7) {
    *line = kFirstGeneralLine + platform::RandomInt(19);
  } else {
    *line = tax_rate <= 5 ? kLowTaxLine : kHighTaxLine;
  }
}

}  // namespace

bool TalkAdvanceKeyPressed() {
  return platform::KeyPressed(platform::Key::kSpace) || platform::KeyPressed(platform::Key::kEnter);
}

void TALK_WINDOW::ShowTalk(int character, int line, int outfit) {
  graphics->DrawCentered(kTalkWindowGroup, 0, 640, 360);
  // A character the table does not hold leaves the window empty.
  const int count = static_cast<int>(characters.size()) < character_count
                        ? static_cast<int>(characters.size())
                        : character_count;
  if (character < 0 || character >= count) return;
  const CHARACTER_DATA& who = characters[static_cast<size_t>(character)];

  switch (outfit) {
    case -1:
      graphics->DrawCentered(kBodyGroup, who.body, kCharacterX, kCharacterY);
      graphics->DrawCentered(kHairGroup, who.hair, kCharacterX, kCharacterY);
      break;
    case 0:
      graphics->DrawCentered(kBodyGroup, who.body, kCharacterX, kCharacterY);
      graphics->DrawCentered(kAccessoryGroup, 0, kCharacterX, kCharacterY);
      graphics->DrawCentered(kHairGroup, who.hair, kCharacterX, kCharacterY);
      break;
    case 1:
    case 2:
      // The accessory lies behind the figure.
      graphics->DrawCentered(kAccessoryGroup, outfit, kCharacterX, kCharacterY);
      graphics->DrawCentered(kBodyGroup, who.body, kCharacterX, kCharacterY);
      graphics->DrawCentered(kHairGroup, who.hair, kCharacterX, kCharacterY);
      break;
    default:
      break;  // an unknown outfit hides the character
  }
  graphics->DrawTextLines(0, graphics->color[kWhite], 100, 400, who.name);
  if (line >= 0 && line < 100) {
    graphics->DrawTextLines(1, graphics->color[kWhite], 50, 500, who.lines[line]);
  }
}

int TALK_WINDOW::OpeningTalk() {
  ShowTalk(0, state->opening_page, -1);
  if (input->IsLeftClick() || TalkAdvanceKeyPressed()) {
    if (state->opening_page == 1) {
      state->opening_page = 0;
      return 1;
    }
    state->opening_page = 1;
    return 0;
  }
  return 0;
}

void TALK_WINDOW::EventNotice(int notice, int outfit) {
  if (notice == 1) {
    ShowTalk(0, 13, outfit);
  } else if (notice == 0) {
    ShowTalk(0, 14, outfit);
  }
}

void TALK_WINDOW::AdviceTalk(int years_passed, int tax_rate, int outfit) {
  TALK_STATE& s = *state;
  if (s.advice_active == 0) {
    PickAdvice(years_passed, tax_rate, &s.advice_character, &s.advice_line);
    s.advice_active = 1;
    ShowTalk(s.advice_character, s.advice_line, outfit);
    return;
  }
  if (input->IsLeftClick() || TalkAdvanceKeyPressed()) {
    s.advice_active = 0;  // the window disappears in this very frame
    return;
  }
  ShowTalk(s.advice_character, s.advice_line, outfit);
}

void TALK_WINDOW::YearEndTalk(int outfit) {
  TALK_STATE& s = *state;
  if (s.year_end_active == 0) {
    s.year_end_active = 1;
    s.year_end_line = 15 + platform::RandomInt(3);
    ShowTalk(0, s.year_end_line, outfit);
    return;
  }
  if (input->IsLeftClick() || TalkAdvanceKeyPressed()) {
    s.year_end_active = 0;
    return;
  }
  ShowTalk(0, s.year_end_line, outfit);
}

void TALK_WINDOW::SetLine(int line, const char* text) {
  if (characters.empty() || character_count <= 0 || line < 0 || line >= 100) return;
  char* slot = characters[0].lines[line];
  // A longer text is cut at a character boundary so that it fits the slot.
  platform::CopySjisBounded(slot, sizeof characters[0].lines[line], text != nullptr ? text : "");
}

void TALK_WINDOW::Construct(const WINDOW_IO& io, TALK_STATE* talk_state) {
  characters.clear();
  character_count = 0;
  input = io.input;
  graphics = io.graphics;
  sounds = io.sounds;
  state = talk_state;
  yes_hover = 0;
  no_hover = 0;
  yes_x = 540.0f;
  yes_y = 250.0f;
  no_x = 740.0f;
  no_y = 250.0f;
  pointer_x = 0.0f;
  pointer_y = 0.0f;
  LoadCharacterFile(kCharactersPath, &characters);
  character_count = static_cast<int32_t>(characters.size());
}
