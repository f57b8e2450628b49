// Construction of the town-play scene with its windows, the start of a new
// town, and the outfit of the ordinance in force.
#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/talk_window.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "shell/comforts.h"
#include "shell/notice.h"
#include "shell/game_manager.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "town_state/town_data.h"

GAME_MAIN::GAME_MAIN(GAME_MANAGER* manager) {
  talk = new TALK_WINDOW();
  talk->Construct(manager->input, manager->graphics, manager->sounds);
  administration = new ADMIN_WINDOW();
  administration->Construct(manager);
  build_window = new BUILD_WINDOW();
  build_window->Construct();

  mode = 5;
  origin_x = 640.0f;
  origin_y = -408.0f;
  scroll_arrows[0].Place(84, 0, 640.0f, 48.0f);
  scroll_arrows[1].Place(84, 1, 640.0f, 544.0f);
  scroll_arrows[2].Place(84, 2, 48.0f, 296.0f);
  scroll_arrows[3].Place(84, 3, 1232.0f, 296.0f);

  build_window->LoadTables(manager->graphics != nullptr ? manager->graphics->graph : nullptr);

  // Zero-filled, so that padding and text tails are written as zeros.
  town = new TOWN_DATA();
  town->LoadTown();
  music_variant = 0;

  // The history as far as the saved town goes.
  history_window = new HISTORY_WINDOW();
  history_window->history.Load(town->year);

  // No home folder (installed, HOME unset, no user entry): the town is played
  // without saving, and the player is told once.
  if (platform::ResolvePath(kSaveFilePath).empty()) ShowNotice(texts::kNoSaveFolder, "", kFailedSaveNoticeMs);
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

void StartNewTown(GAME_MANAGER* manager) {
  GAME_MAIN* game = manager != nullptr ? dynamic_cast<GAME_MAIN*>(manager->scene) : nullptr;
  if (game == nullptr || game->town == nullptr) return;
  game->mode = 0;
  TOWN_DATA& town = *game->town;
  town.MakeBlankTown();
  // A new town has no past: its history starts at its first year end.
  if (game->history_window != nullptr) game->history_window->history.years.clear();

  const TILE_DATA* start = nullptr;
  if (game->build_window != nullptr) {
    for (const TILE_DATA& record : game->build_window->event_buildings) {
      if (record.year == 0) {
        start = &record;
        break;
      }
    }
  }
  if (start == nullptr) {
    platform::Log("no event building of year 0; the new town starts without a building");
  } else {
    const int column = 3 + platform::SimRand() % 4;
    const int row = 3 + platform::SimRand() % 4;
    town.PutBuilding(row, column, *start);
  }
  town.can_continue = 0;
}
