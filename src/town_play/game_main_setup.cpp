// Construction of the town-play scene and its three windows, the start of a
// new town, and the small look-ups built on the loaded tables.
#include <cstring>

#include "definitions/definitions.h"
#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/talk_window.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "shell/comforts.h"
#include "shell/game_manager.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "town_state/town_data.h"

namespace {

void PlaceSprite(SPRITE_DATA* sprite, int group, int frame, float x, float y) {
  sprite->Construct();
  sprite->graphic_group = group;
  sprite->graphic_frame = frame;
  sprite->x = x;
  sprite->y = y;
}

int32_t* GraphArea(GAME_MANAGER* manager) {
  return (manager != nullptr && manager->graphics != nullptr) ? manager->graphics->graph : nullptr;
}

}  // namespace

// ---- Talk window -------------------------------------------------------------

void TALK_WINDOW::Construct(MOUSE_INPUT* input_, GRAPHIC_TABLE* graphics_, SOUND_TABLE* sounds_) {
  characters.clear();
  character_count = 0;
  input = input_;
  graphics = graphics_;
  sounds = sounds_;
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

// ---- Administration window ---------------------------------------------------

void ADMIN_WINDOW::Construct(GAME_MANAGER* manager) {
  state = 0;
  PlaceSprite(&window_sprite, 31, 0, 640.0f, 360.0f);
  PlaceSprite(&ok_button, 85, 0, 640.0f - 256.0f, 360.0f + 256.0f);
  PlaceSprite(&cancel_button, 86, 0, 640.0f + 256.0f, 360.0f + 256.0f);
  page = 0;
  selected = 0;
  tax = 0;
  LoadOrdinances(manager);
}

bool ADMIN_WINDOW::LoadOrdinances(GAME_MANAGER* manager) {
  const bool loaded = LoadOrdinanceFile(kOrdinancesPath, &ordinances, GraphArea(manager));
  ordinance_count = static_cast<int32_t>(ordinances.size());
  return loaded;
}

int ADMIN_WINDOW::OutfitOf(int ordinance_index) const {
  if (ordinance_index < 0 || ordinance_index >= ordinance_count ||
      static_cast<size_t>(ordinance_index) >= ordinances.size()) {
    return -1;
  }
  return ordinances[static_cast<size_t>(ordinance_index)].accessory;
}

// ---- Build window ------------------------------------------------------------

void BUILD_WINDOW::Construct() {
  window_sprite.Construct();
  ok_button.Construct();
  cancel_button.Construct();
  state = 0;
  notice = -1;
  turn_started = false;
}

void BUILD_WINDOW::LoadTables(int32_t* graph) {
  LoadBuildingFile(kMayorBuildingsPath, kMayorGroup, &mayor_buildings, graph);
  mayor_count = static_cast<int32_t>(mayor_buildings.size());
  LoadBuildingFile(kAutoBuildingsPath, kAutoGroup, &auto_buildings, graph);
  auto_count = static_cast<int32_t>(auto_buildings.size());
  LoadBuildingFile(kEventBuildingsPath, kEventGroup, &event_buildings, graph);
  event_count = static_cast<int32_t>(event_buildings.size());

  PlaceSprite(&window_sprite, 81, 2, 640.0f, 360.0f);
  PlaceSprite(&ok_button, 85, 0, 384.0f, 616.0f);
  PlaceSprite(&cancel_button, 86, 0, 896.0f, 616.0f);
  page = 0;
}

const TILE_DATA& BUILD_WINDOW::ChosenBuilding() const {
  if (offered_event >= 0 && static_cast<size_t>(offered_event) < event_buildings.size()) {
    return event_buildings[static_cast<size_t>(offered_event)];
  }
  if (selected >= 0 && static_cast<size_t>(selected) < mayor_buildings.size()) {
    return mayor_buildings[static_cast<size_t>(selected)];
  }
  // Nothing chosen: an empty record (no name, no price, no effects).
  static const TILE_DATA kNothing = [] {
    TILE_DATA nothing;
    std::memset(&nothing, 0, sizeof nothing);
    nothing.Construct();
    return nothing;
  }();
  return kNothing;
}

// ---- Town-play scene ---------------------------------------------------------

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
  PlaceSprite(&scroll_arrows[0], 84, 0, 640.0f, 48.0f);
  PlaceSprite(&scroll_arrows[1], 84, 1, 640.0f, 544.0f);
  PlaceSprite(&scroll_arrows[2], 84, 2, 48.0f, 296.0f);
  PlaceSprite(&scroll_arrows[3], 84, 3, 1232.0f, 296.0f);

  build_window->LoadTables(GraphArea(manager));

  // Zero-filled, so that padding and text tails are written as zeros.
  town = new TOWN_DATA();
  town->LoadTown();
  music_variant = 0;

  // The history as far as the saved town goes.
  history_window = new HISTORY_WINDOW();
  history_window->history.Load(town->year);

  // No home folder (installed, HOME unset, no user entry): the town is played
  // without saving, and the player is told once.
  if (platform::ResolvePath(kSaveFilePath).empty()) ShowNotice(texts::kNoSaveFolder, "");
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
