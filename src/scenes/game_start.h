// GAME_START: the title scene with its logo animation and the start,
// continue and exit buttons.
#pragma once

#include <cstdint>

#include "scenes/scene.h"

class TALK_WINDOW;
class RECORDS_PAGE;
struct GRAPHIC_TABLE;
struct SOUND_TABLE;

struct TITLE_MENU {
  int32_t start_hover;
  int32_t continue_hover;
  int32_t continue_enabled;
  int32_t exit_hover;

  // 1 none, 2 start, 3 continue, 4 exit, 5 start over a saved town (asks
  // first; the title music goes on). The records' button opens `records`.
  int UpdateTitleMenu(const WINDOW_IO& io, TITLE_STATE& title, RECORDS_PAGE& records, int continue_flag);
  // The three buttons, the hovered one drawn pressed while `left_held`.
  void DrawTitleButtons(GRAPHIC_TABLE* graphics, int left_held = 0);
};

// The title logo's progress and the buttons' hover memories. The logo plays
// once per run: the shell keeps this across title scenes.
struct TITLE_STATE {
  int32_t background_offset = 118;
  float zoom_speed = 0.01f;
  float zoom_scale = 0.01f;
  int32_t stage = 0;
  int32_t hold[4] = {0, 0, 0, 0};
  int32_t start_memory = 0, continue_memory = 0, exit_memory = 0;
};

class GAME_START : public GAME_BASE {
 public:
  TITLE_MENU* menu = nullptr;
  int32_t continue_flag = 0;
  // The secretary's question before a new town replaces the saved one; made
  // on the first question.
  TALK_WINDOW* talk = nullptr;
  int32_t asking_new_town = 0;

  explicit GAME_START(const SCENE_CONTEXT& context);  // reads the save file's can_continue
  ~GAME_START() override;
  GAME_START(const GAME_START&) = delete;
  GAME_START& operator=(const GAME_START&) = delete;
  void Update() override;
  // The question over the still title: 2 yes (the music stops), 1 otherwise.
  int AskNewTown();

 private:
  SCENE_CONTEXT context_;
};

// 0 while the logo animation runs, 1 from the frame it has finished.
int UpdateTitleLogo(TITLE_STATE& title, GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds);
