// The idle town view: tile hover, status bar with money, population and
// economy points, the year, the build / talk / administration buttons, the
// scroll arrows, the return to the title and the fade-in after a year end.
#include "platform/platform.h"
#include "presentation/status_display.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "rules/simulation.h"
#include "town_play/game_main.h"

void GAME_MAIN::UpdateBuildButton() {
  if (UpdateRoundButton(context_.io, kBuildButtonGroup, 185.0f, 280.0f, &idle.build_hover)) {
    build_window->state = BuildState::kList;
  }
}

void GAME_MAIN::UpdateTalkButton() {
  if (UpdateRoundButton(context_.io, kTalkButtonGroup, 185.0f, 101.0f, &idle.talk_hover))
    mode = TownMode::kAdvice;
}

void GAME_MAIN::UpdateAdminButton() {
  if (UpdateRoundButton(context_.io, kAdminButtonGroup, 185.0f, 459.0f, &idle.admin_hover)) {
    administration->state = AdminState::kWindow;
  }
}

void GAME_MAIN::DrawYearChange(GRAPHIC_TABLE* graphics) {
  if (!year_change.shown) return;
  if (platform::Milliseconds() - year_change.since_ms >= kYearChangeMs) {
    year_change.shown = false;
    return;
  }
  DrawFigureChanges(graphics, year_change.money, year_change.population, year_change.economy);
}

int GAME_MAIN::AskLeaveTown() {
  GRAPHIC_TABLE* graphics = context_.io.graphics;
  // The idle view stands still under the question.
  graphics->DrawCentered(kStatusGroup, kStatusBarFrame, 640, 656);
  graphics->DrawCentered(kBuildButtonGroup, 0, 185, 280);
  graphics->DrawCentered(kTalkButtonGroup, 0, 185, 101);
  graphics->DrawCentered(kAdminButtonGroup, 0, 185, 459);
  DrawStatusFigures(graphics, *town);
  graphics->DrawCentered(kStatusGroup, kTitleButtonFrame, 1152, 64);
  // A new town is first saved at its first year end.
  talk->SetLine(99, town->years_passed == 0 ? texts::kAskLeaveUnsavedTown : texts::kAskLeaveTown);
  const int answer = talk->AskQuestion(Outfit());
  if (answer == -1) return 1;
  idle.asking_leave = 0;
  idle.return_hover = 0;
  if (answer == 1) idle.leaving = 1;
  return 0;
}

void GAME_MAIN::UpdateIdleView() {
  GRAPHIC_TABLE* graphics = context_.io.graphics;
  SOUND_TABLE* sounds = context_.io.sounds;
  const MOUSE_INPUT& in = *context_.io.input;

  // The frame of the answer shows the view again (and, after yes, the first
  // step of the fade out).
  if (idle.asking_leave == 1 && AskLeaveTown() == 1) return;

  DrawTileHover();
  graphics->DrawCentered(kStatusGroup, kStatusBarFrame, 640, 656);

  UpdateBuildButton();
  UpdateTalkButton();
  UpdateAdminButton();

  DrawStatusFigures(graphics, *town);
  DrawYearChange(graphics);

  DrawScrollArrows();

  // Return to the title: box (1152, 64), half-sizes 64 x 32.
  if (in.IsInBox(1152.0f, 64.0f, 64.0f, 32.0f)) {
    graphics->DrawCenteredScaled(kStatusGroup, kTitleButtonFrame, 1152, 64, in.ButtonScale());
    const int32_t was = idle.return_hover;
    idle.return_hover = 1;
    // Not while the screen is still fading in; the secretary asks first.
    if (in.IsLeftClick() && graphics->fade_level <= 0 && idle.leaving == 0) {
      sounds->PlaySe(kClickSe);
      idle.asking_leave = 1;
      context_.talk_state->question_armed = 1;  // the click on the button was the first
    }
    if (was == 0) {
      sounds->ready[kHoverSlot] = 1;
      sounds->PlaySe(kHoverSe);
    }
  } else {
    graphics->DrawCentered(kStatusGroup, kTitleButtonFrame, 1152, 64);
    idle.return_hover = 0;
  }

  if (idle.leaving == 1) {
    graphics->DrawFade(graphics->fade_level);
    if (graphics->fade_level <= 255) {
      graphics->fade_level += 4;
      return;
    }
    // The screen is black: stop the era's tune and hand over to the title.
    sounds->StopSound(EraMusicBase(town->year) / 20, music_variant);
    idle.leaving = 0;
    context_.request->Change(SceneId::kTitle);
  } else {
    graphics->DrawFade(graphics->fade_level);
    if (graphics->fade_level >= 0) graphics->fade_level -= 4;
  }
}
