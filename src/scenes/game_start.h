// GAME_START: the title scene with its logo animation and the start,
// continue and exit buttons.
#pragma once

#include <cstdint>

#include "shell/game_manager.h"

class TALK_WINDOW;
struct MOUSE_INPUT;
struct GRAPHIC_TABLE;
struct SOUND_TABLE;

struct TITLE_MENU {
  int32_t start_hover;
  int32_t continue_hover;
  int32_t continue_enabled;
  int32_t exit_hover;

  // 1 none, 2 start, 3 continue, 4 exit, 5 start over a saved town (asks
  // first; the title music goes on).
  int UpdateTitleMenu(MOUSE_INPUT* input, GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds, int continue_flag);
  // The three buttons, the hovered one drawn pressed while `left_held`.
  int DrawTitleButtons(GRAPHIC_TABLE* graphics, int left_held = 0);
};

class GAME_START : public GAME_BASE {
 public:
  TITLE_MENU* menu = nullptr;
  int32_t continue_flag = 0;
  // The secretary's question before a new town replaces the saved one; made
  // on the first question.
  TALK_WINDOW* talk = nullptr;
  int32_t asking_new_town = 0;

  GAME_START();  // reads the save file's can_continue
  ~GAME_START() override;
  GAME_BASE* Update(GAME_MANAGER* manager) override;
  // The question over the still title: 2 yes (the music stops), 1 otherwise.
  int AskNewTown(GAME_MANAGER* manager);
};

// 0 while the logo animation runs, 1 from the frame it has finished.
int UpdateTitleLogo(GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds);

// Program-wide title state: the logo animation plays once per run.
struct TITLE_STATE {
  int32_t background_offset;
  float v, s;
  int32_t stage;
  int32_t hold[4];
  int32_t start_memory, continue_memory, exit_memory;
};
extern TITLE_STATE g_title_state;
void ResetTitleState();  // offset 118, v 0.01, S 0.01, the rest 0
