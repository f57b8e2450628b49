// The start of a year (calendar events, the offered building, the era tune)
// and its end (talk, fade, the year's work in one frame, the save).
#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "shell/comforts.h"
#include "shell/game_manager.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "town_play/simulation.h"

namespace {

// First slot of the era's three tunes (the tune is 1..3 above it).
int EraMusicBase(int year) {
  if (year < 1980) return 100;
  if (year < 2000) return 120;
  return 140;
}

}  // namespace

int BUILD_WINDOW::StartTurn(GAME_MANAGER* manager) {
  auto* game = static_cast<GAME_MAIN*>(manager->scene);
  TOWN_DATA& town = *game->town;
  turn_started = true;
  notice = ApplyCalendarEvents(town, event_buildings);

  selected = -1;
  refused = -1;
  game->year_change.money_at_start = town.money;
  game->year_change.population_at_start = town.population;
  game->year_change.economy_at_start = town.economy_points;
  page = 0;
  offered_event = FindOfferedEvent(town, event_buildings);

  game->music_variant = platform::SimRand() % 3 + 1;
  // The tune starts only when its slot is ready (it is not already playing).
  manager->sounds->StartMusic(EraMusicBase(town.year) + game->music_variant);
  return 1;
}

int BUILD_WINDOW::EndYear(GAME_MANAGER* manager) {
  auto* game = static_cast<GAME_MAIN*>(manager->scene);
  TOWN_DATA& town = *game->town;
  GRAPHIC_TABLE* graphics = manager->graphics;
  const MOUSE_INPUT* input = manager->input;

  if (g_build_state.year_end_acknowledged == 0) {
    game->talk->YearEndTalk(game->Outfit());
    if ((input->left == 1 && input->prev_left == 0) ||
        (TalkAdvanceKeyPressed() && g_talk_state.year_end_active == 0)) {
      g_build_state.year_end_acknowledged = 1;
    }
    return 1;
  }

  graphics->DrawFade(graphics->fade_level);
  if (graphics->fade_level <= 255) {
    graphics->fade_level += 4;
    return 1;
  }

  // The screen is black: the whole year's work runs in this frame.
  manager->sounds->StopSound(EraMusicBase(town.year) / 20, game->music_variant);
  const ORDINANCE_DATA* ordinance = OrdinanceInForce(town, game->administration->ordinances);
  const TILE_DATA& chosen = ChosenBuilding();
  RunYearStep(town, chosen, target_row, target_column, auto_buildings, ordinance);
  // A year that cannot be saved is told on screen: the player must know that
  // quitting now loses it.
  std::string why;
  if (!town.SaveTown(&why)) NoticeSaveFailed(why);
  // The year goes into the town's history, after the save.
  if (game->history_window != nullptr) {
    game->history_window->history.RecordYear(HISTORY_YEAR::After(town, chosen, target_row, target_column),
                                             town.years_passed == 1);
  }
  // The year's change, from the figures the year began with.
  GAME_MAIN::YEAR_CHANGE& change = game->year_change;
  change.money = town.money - change.money_at_start;
  change.population = town.population - change.population_at_start;
  change.economy = town.economy_points - change.economy_at_start;
  change.shown = true;
  change.since_ms = platform::Milliseconds();
  g_build_state.year_end_acknowledged = 0;
  state = 0;
  return 1;
}
