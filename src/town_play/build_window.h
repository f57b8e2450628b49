// BUILD_WINDOW: the three building tables, the build list, the confirmation,
// the tile choice and the placement check. The town's play starts and ends
// the year around it.
#pragma once

#include <cstdint>
#include <vector>

#include "town_state/town_data.h"

struct GRAPHIC_TABLE;
struct WINDOW_IO;
class TALK_WINDOW;

// Where the build window is. The numbers are those of the traces.
enum class BuildState : int32_t {
  kIdle = 0,       // closed; the year starts while it is
  kList = 1,       // the build list
  kConfirm = 2,    // the question over the chosen building
  kTile = 3,       // the tile choice
  kPlacement = 4,  // the placement panel over the chosen tile
  kYearEnd = 5,    // built: the year ends
};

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
  BuildState state = BuildState::kIdle;
  // The row last clicked that the town cannot afford (its shortfall is told
  // under the list), -1 none; cleared at the start of each year.
  int32_t refused = -1;
  // The buttons' hover flags, and the tile cursor's animation (its phase
  // carries over from one tile choice to the next).
  int32_t ok_hover = 0, cancel_hover = 0;
  int32_t build_hover = 0, again_hover = 0, back_hover = 0;
  int32_t cursor_tick = 0, cursor_frame = 0;

  // Sprites, state idle, notice -1, turn_started false.
  void Construct();
  // Loads the three tables (pictures into graph) and sets the sprites and page.
  void LoadTables(int32_t* graph);

  // The building placed this year: the offered event or the selected row.
  const TILE_DATA& ChosenBuilding() const;

  // One frame of the open window (the list, the question, the tile choice
  // or the placement) over `town`; the question is asked in `talk`, dressed
  // by `outfit`. Building pays the price and moves to the year end.
  void UpdateBuildWindow(const WINDOW_IO& io, TOWN_DATA& town, TALK_WINDOW& talk, int outfit);
  void UpdateBuildList(const WINDOW_IO& io, const TOWN_DATA& town);
  // Under the list: the effects of the hovered row, else of the chosen one,
  // or how much money the refused row lacks.
  void DrawRowInfo(GRAPHIC_TABLE* graphics, const TOWN_DATA& town, int hovered);
  void UpdateTileChoice(const WINDOW_IO& io, const TOWN_DATA& town);
  // The chosen building, see-through, standing on `tile`.
  void DrawGhost(GRAPHIC_TABLE* graphics, const TILE_DATA& tile) const;
  void UpdatePlacementCheck(const WINDOW_IO& io, TOWN_DATA& town);
};
