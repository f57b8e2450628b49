// BUILD_WINDOW: the three building tables, the build list, the tile choice,
// the placement check, and the start-of-year and year-end work.
#pragma once

#include <cstdint>
#include <vector>

#include "town_state/town_data.h"

class GAME_MANAGER;
struct GRAPHIC_TABLE;

class BUILD_WINDOW {
 public:
  std::vector<TILE_DATA> mayor_buildings;
  int32_t mayor_count = 0;
  int32_t page = 0;
  int32_t selected = -1;       // index into mayor_buildings, 0 for the offered event, -1 none
  int32_t offered_event = -1;  // index into event_buildings, -1 none
  SPRITE_DATA window_sprite{};
  SPRITE_DATA ok_button{};
  SPRITE_DATA cancel_button{};
  int32_t target_row = -1;
  int32_t target_column = -1;
  std::vector<TILE_DATA> auto_buildings;
  int32_t auto_count = 0;
  std::vector<TILE_DATA> event_buildings;
  int32_t event_count = 0;
  int32_t notice = -1;  // -1 none, 1 station rebuilt, 0 town hall rebuilt
  bool turn_started = false;
  int32_t state = 0;  // 0 idle, 1 list, 2 confirm, 3 tile, 4 check, 5 year end
  // The row last clicked that the town cannot afford (its shortfall is told
  // under the list), -1 none; cleared at the start of each year.
  int32_t refused = -1;

  // Sprites, state 0, notice -1, turn_started false.
  void Construct();
  // Loads the three tables (pictures into graph) and sets the sprites and page.
  void LoadTables(int32_t* graph);

  // The building placed this year: the offered event or the selected row.
  const TILE_DATA& ChosenBuilding() const;

  // The GAME_MAIN is the manager's current scene.
  int UpdateBuildWindow(GAME_MANAGER* manager);
  int UpdateBuildList(GAME_MANAGER* manager);
  // Under the list: the effects of the hovered row, else of the chosen one,
  // or how much money the refused row lacks.
  void DrawRowInfo(GAME_MANAGER* manager, int hovered);
  int UpdateTileChoice(GAME_MANAGER* manager);
  // The chosen building, see-through, standing on `tile`.
  void DrawGhost(GRAPHIC_TABLE* graphics, const TILE_DATA& tile) const;
  int UpdatePlacementCheck(GAME_MANAGER* manager);
  int StartTurn(GAME_MANAGER* manager);
  int EndYear(GAME_MANAGER* manager);
};

// Program-wide state of the build window and the year end.
struct BUILD_STATE {
  int32_t ok_hover, cancel_hover;
  int32_t build_hover, again_hover, back_hover;
  int32_t cursor_tick, cursor_frame;
  int32_t year_end_acknowledged;
};
extern BUILD_STATE g_build_state;
void ResetBuildState();
