// The start of a year (the year's rules at its start, the figures it begins
// with, the era tune) and its end (talk, fade, the year's rules in one frame,
// the save and the history).
#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/notice.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "rules/simulation.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"

void GAME_MAIN::StartYear() {
  BUILD_WINDOW& window = *build_window;
  window.turn_started = true;
  const YEAR_START start = ::StartYear(*town, window.event_buildings, *context_.town_random);
  window.notice = start.notice;
  window.selected = -1;
  window.refused = -1;
  window.page = 0;
  window.offered_event = start.offered_event;
  year_change.money_at_start = town->money;
  year_change.population_at_start = town->population;
  year_change.economy_at_start = town->economy_points;
  music_variant = start.music_variant;
  // The tune starts only when its slot is ready (it is not already playing).
  context_.io.sounds->StartMusic(EraMusicBase(town->year) + music_variant);
}

void GAME_MAIN::EndYear() {
  GRAPHIC_TABLE* graphics = context_.io.graphics;
  const MOUSE_INPUT* input = context_.io.input;
  BUILD_WINDOW& window = *build_window;

  if (year_end_acknowledged == 0) {
    talk->YearEndTalk(Outfit());
    if ((input->left == 1 && input->prev_left == 0) ||
        (TalkAdvanceKeyPressed() && context_.talk_state->year_end_active == 0)) {
      year_end_acknowledged = 1;
    }
    return;
  }

  graphics->DrawFade(graphics->fade_level);
  if (graphics->fade_level <= 255) {
    graphics->fade_level += 4;
    return;
  }

  // The screen is black: the whole year's work runs in this frame.
  context_.io.sounds->StopSound(EraMusicBase(town->year) / 20, music_variant);
  const ORDINANCE_DATA* ordinance = OrdinanceInForce(*town, administration->ordinances);
  const TILE_DATA& chosen = window.ChosenBuilding();
  RunYearStep(*town, chosen, window.target_row, window.target_column, window.auto_buildings, ordinance,
              *context_.town_random);
  // A year that cannot be saved is told on screen: the player must know that
  // quitting now loses it.
  std::string why;
  if (!town->SaveTown(&why)) context_.notices->ShowSaveFailed(why);
  // The year goes into the town's history, after the save.
  history_window->history.RecordYear(
      HISTORY_YEAR::After(*town, chosen, window.target_row, window.target_column), town->years_passed == 1);
  // The year's change, from the figures the year began with.
  year_change.money = town->money - year_change.money_at_start;
  year_change.population = town->population - year_change.population_at_start;
  year_change.economy = town->economy_points - year_change.economy_at_start;
  year_change.shown = true;
  year_change.since_ms = platform::Milliseconds();
  year_end_acknowledged = 0;
  window.state = BuildState::kIdle;
}
