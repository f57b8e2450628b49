// The town-play frame: the end test, the map, and the opening, event-notice,
// advice and play modes.
#include "town_play/game_main.h"

#include "resources/graphic_table.h"
#include "resources/sound_table.h"

void GAME_MAIN::UpdateBuildWindow() {
  switch (build_window->state) {
    case BuildState::kIdle:
      if (!build_window->turn_started) StartYear();
      break;
    case BuildState::kYearEnd:
      EndYear();
      build_window->turn_started = false;
      break;
    default:
      build_window->UpdateBuildWindow(context_.io, *town, *talk, Outfit());
      break;
  }
}

void GAME_MAIN::Update() {
  // After the 51st year end: the ending takes over; nothing is drawn here.
  if (town->years_passed > 50) {
    context_.request->Change(SceneId::kEnding);
    return;
  }

  DrawMap();

  if (build_window->notice != -1) mode = TownMode::kEventNotice;

  GRAPHIC_TABLE* graphics = context_.io.graphics;
  const MOUSE_INPUT& in = *context_.io.input;
  switch (mode) {
    case TownMode::kOpening:  // reveal, then the two opening lines
      graphics->DrawFade(graphics->fade_level);
      if (graphics->fade_level >= 0) {
        graphics->fade_level -= 4;
        break;
      }
      if (talk->OpeningTalk() == 1) mode = TownMode::kPlay;
      break;

    case TownMode::kEventNotice:  // reveal, then the notice until a click
      graphics->DrawFade(graphics->fade_level);
      if (graphics->fade_level >= 0) {
        graphics->fade_level -= 4;
        break;
      }
      talk->EventNotice(build_window->notice, Outfit());
      if ((in.left == 1 && in.prev_left == 0) || TalkAdvanceKeyPressed()) {
        mode = TownMode::kPlay;
        build_window->notice = -1;
      }
      break;

    case TownMode::kAdvice:
    case TownMode::kPlay:
    default: {  // a mode of no other case plays as play does, without the idle view
      // The status bar opens the history chart only when the idle view was on
      // screen before this frame: a click that closes a window is not one.
      const bool idle_before = build_window->state == BuildState::kIdle && mode == TownMode::kPlay &&
                               administration->state == AdminState::kClosed && !history_window->open;
      UpdateBuildWindow();
      administration->UpdateAdministration(context_.io, *town, *talk, *context_.notices);
      const bool idle_now = build_window->state == BuildState::kIdle && mode == TownMode::kPlay &&
                            administration->state == AdminState::kClosed;
      if (idle_now && history_window->open) {
        history_window->UpdateHistoryWindow(context_.io, town->year, administration->ordinances);
      } else if (idle_now) {
        UpdateIdleView();
        if (idle_before && !context_.request->Pending() && idle.leaving == 0 && idle.asking_leave == 0 &&
            graphics->fade_level <= 0 && HISTORY_WINDOW::IsStatusBarClick(in)) {
          context_.io.sounds->PlaySe(kClickSe);
          history_window->open = true;
        }
      } else if (build_window->state == BuildState::kTile) {
        DrawScrollArrows();
      } else if (mode == TownMode::kAdvice) {
        talk->AdviceTalk(town->years_passed, town->tax_rate, Outfit());
        // A key in the frame the advice appears does not close it: the talk
        // has not taken it either.
        if (in.IsLeftClick() || (TalkAdvanceKeyPressed() && context_.talk_state->advice_active == 0))
          mode = TownMode::kPlay;
      }
      break;
    }
  }
}
