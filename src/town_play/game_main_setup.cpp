// Construction of the town-play scene with its windows, the start of a new
// town, and the outfit of the ordinance in force.
#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/notice.h"
#include "presentation/talk_window.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "rules/simulation.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "town_state/town_data.h"

GAME_MAIN::GAME_MAIN(const SCENE_CONTEXT& context) : context_(context) {
  talk = new TALK_WINDOW();
  talk->Construct(context.io, context.talk_state);
  administration = new ADMIN_WINDOW();
  administration->Construct(context.io.graphics);
  build_window = new BUILD_WINDOW();
  build_window->Construct();

  mode = TownMode::kPlay;
  origin_x = 640.0f;
  origin_y = -408.0f;
  scroll_arrows[0].Place(kArrowGroup, 0, 640.0f, 48.0f);
  scroll_arrows[1].Place(kArrowGroup, 1, 640.0f, 544.0f);
  scroll_arrows[2].Place(kArrowGroup, 2, 48.0f, 296.0f);
  scroll_arrows[3].Place(kArrowGroup, 3, 1232.0f, 296.0f);

  build_window->LoadTables(context.io.graphics != nullptr ? context.io.graphics->graph : nullptr);

  // Zero-filled, so that padding and text tails are written as zeros.
  town = new TOWN_DATA();
  town->LoadTown();
  music_variant = 0;

  // The history as far as the saved town goes.
  history_window = new HISTORY_WINDOW();
  history_window->history.Load(town->year);

  // No home folder (installed, HOME unset, no user entry): the town is played
  // without saving, and the player is told once.
  if (platform::ResolvePath(kSaveFilePath).empty())
    context.notices->Show(texts::kNoSaveFolder, "", kFailedSaveNoticeMs);
}

GAME_MAIN::~GAME_MAIN() {
  delete town;
  delete talk;
  delete administration;
  delete build_window;
  delete history_window;
}

int GAME_MAIN::Outfit() const {
  if (administration == nullptr || town == nullptr) return -1;
  return administration->OutfitOf(town->ordinance);
}

void GAME_MAIN::StartNewTown() {
  mode = TownMode::kOpening;
  // A new town has no past: its history starts at its first year end.
  history_window->history.years.clear();
  if (!StartNewTownRecord(*town, build_window->event_buildings, *context_.town_random)) {
    platform::Log("no event building of year 0; the new town starts without a building");
  }
}
