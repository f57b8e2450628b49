// GAME_MAIN: the town-play scene. It owns the town and its three windows and
// runs the opening, event-notice, advice and play modes frame by frame.
#pragma once

#include <cstdint>

#include "presentation/admin_window.h"
#include "presentation/history_chart.h"
#include "presentation/talk_window.h"
#include "shell/game_manager.h"
#include "town_play/build_window.h"
#include "town_state/town_data.h"

class GAME_MAIN : public GAME_BASE {
 public:
  int32_t music_variant = 0;
  BUILD_WINDOW* build_window = nullptr;
  int32_t mode = 5;  // 0 opening, 3 event notice, 4 advice, 5 play
  ADMIN_WINDOW* administration = nullptr;
  TALK_WINDOW* talk = nullptr;
  TOWN_DATA* town = nullptr;
  float origin_x = 640.0f;
  float origin_y = -408.0f;
  SPRITE_DATA scroll_arrows[4]{};
  // While the placement panel is up, the map is drawn this far to the side
  // so that the chosen tile is not under the panel (drawing only: the
  // origin stays); 0 otherwise.
  float view_shift_x = 0.0f;
  // The figures when the year began, and the change the last year end
  // made, shown in the status bar for a few seconds after it.
  struct YEAR_CHANGE {
    int32_t money_at_start = 0, population_at_start = 0, economy_at_start = 0;
    int32_t money = 0, population = 0, economy = 0;
    bool shown = false;
    uint32_t since_ms = 0;
  } year_change;
  // The chart of the town's history, opened from the status bar; it holds
  // the history of this town, recorded at every year end.
  HISTORY_WINDOW* history_window = nullptr;

  // Constructs the windows, loads the definition files and the saved town.
  explicit GAME_MAIN(GAME_MANAGER* manager);
  ~GAME_MAIN() override;
  GAME_BASE* Update(GAME_MANAGER* manager) override;

  // The accessory of the ordinance in force, or -1.
  int Outfit() const;

  // Map view (map_view.cpp).
  int DrawMap(GAME_MANAGER* manager);
  int DrawScrollArrows(GAME_MANAGER* manager);
  int DrawTileHover(GAME_MANAGER* manager);
  // The shift the placement panel asks for the chosen tile: 0 when the tile
  // lies clear of the panel, else the move that puts it beside the panel.
  float PlacementShift() const;
  // Idle town view with the status display (idle_view.cpp).
  int UpdateIdleView(GAME_MANAGER* manager);
  // The year's change beside the figures, for a few seconds after a year end.
  void DrawYearChange(GRAPHIC_TABLE* graphics);
  int UpdateBuildButton(GAME_MANAGER* manager);
  int UpdateTalkButton(GAME_MANAGER* manager);
  int UpdateAdminButton(GAME_MANAGER* manager);
  // The question before leaving for the title: 1 while it is up, 0 once
  // answered (yes starts the fade out).
  int AskLeaveTown(GAME_MANAGER* manager);
};

// How long the status bar shows the year's change after a year end.
constexpr uint32_t kYearChangeMs = 5000;

// Within 50 px of the tile's tested point, 192 px below its centre.
bool IsPointerOverTile(float px, float py, const TILE_DATA& tile);

// Starts a new town in the GAME_MAIN that is the manager's current scene:
// mode 0 (the opening talk), blank town, the first event building of year 0
// at row/column 3..6 (none, with a log line, when the table has no such
// record), can_continue 0. Saves nothing.
void StartNewTown(GAME_MANAGER* manager);

// Program-wide state of the status display and the map view.
struct IDLE_STATE {
  int32_t build_hover, talk_hover, admin_hover, return_hover;
  int32_t leaving;
  int32_t asking_leave;  // 1 while the question before leaving for the title is up
};
extern IDLE_STATE g_idle_state;
void ResetIdleState();
