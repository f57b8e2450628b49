// The town-play frame: the end test, the map, and the opening, event-notice,
// advice and play modes.
#include "town_play/game_main.h"

#include "resources/graphic_table.h"
#include "resources/sound_table.h"

GAME_BASE* GAME_MAIN::Update(GAME_MANAGER* manager) {
  // After the 51st year end: the ending takes over; nothing is drawn here.
  if (town->years_passed > 50) return manager->ChangeScene(SceneId::kEnding);

  DrawMap(manager);

  if (build_window->notice != -1) mode = 3;

  GRAPHIC_TABLE* graphics = manager->graphics;
  const MOUSE_INPUT& in = *manager->input;
  switch (mode) {
    case 0:  // opening: reveal, then the two opening lines
      graphics->DrawFade(graphics->fade_level);
      if (graphics->fade_level >= 0) {
        graphics->fade_level -= 4;
        break;
      }
      if (talk->OpeningTalk() == 1) mode = 5;
      break;

    case 3:  // event notice: reveal, then the notice until a click
      graphics->DrawFade(graphics->fade_level);
      if (graphics->fade_level >= 0) {
        graphics->fade_level -= 4;
        break;
      }
      talk->EventNotice(build_window->notice, Outfit());
      if ((in.left == 1 && in.prev_left == 0) || TalkAdvanceKeyPressed()) {
        mode = 5;
        build_window->notice = -1;
      }
      break;

    default: {  // 4 advice, 5 play (and any other value, handled as play)
      // The status bar opens the history chart only when the idle view was on
      // screen before this frame: a click that closes a window is not one.
      const bool idle_before =
          build_window->state == 0 && mode == 5 && administration->state == 0 && history_window->state == 0;
      build_window->UpdateBuildWindow(manager);
      administration->UpdateAdministration(manager);
      if (build_window->state == 0 && mode == 5 && administration->state == 0 && history_window->state != 0) {
        history_window->UpdateHistoryWindow(manager, town->year, administration->ordinances);
      } else if (build_window->state == 0 && mode == 5 && administration->state == 0) {
        UpdateIdleView(manager);
        if (idle_before && manager->scene == this && g_idle_state.leaving == 0 &&
            g_idle_state.asking_leave == 0 && graphics->fade_level <= 0 &&
            HISTORY_WINDOW::IsStatusBarClick(in)) {
          manager->sounds->PlaySe(0);
          history_window->state = 1;
        }
      } else if (build_window->state == 3) {
        DrawScrollArrows(manager);
      } else if (mode == 4) {
        talk->AdviceTalk(town->years_passed, town->tax_rate, Outfit());
        // A key in the frame the advice appears does not close it: the talk
        // has not taken it either.
        if (in.IsLeftClick() || (TalkAdvanceKeyPressed() && g_talk_state.advice_active == 0)) mode = 5;
      }
      break;
    }
  }
  return manager->scene;
}
