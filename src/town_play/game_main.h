// GAME_MAIN: the town-play scene. It owns the town and its windows, runs the
// opening, event-notice, advice and play modes frame by frame, and the start
// and end of each year around the build window.
#pragma once

#include <cstdint>

#include "presentation/admin_window.h"
#include "presentation/history_chart.h"
#include "presentation/talk_window.h"
#include "scenes/scene.h"
#include "town_play/build_window.h"
#include "town_state/town_data.h"

// What the scene shows over the map. The numbers are those of the traces.
enum class TownMode : int32_t {
  kOpening = 0,      // the reveal, then the two opening lines
  kEventNotice = 3,  // the reveal, then the notice of a rebuilt station or town hall
  kAdvice = 4,       // a townsperson's advice
  kPlay = 5,         // the idle view and the windows
};

// The idle view's buttons and the way back to the title.
struct IDLE_STATE {
  int32_t build_hover = 0, talk_hover = 0, admin_hover = 0, return_hover = 0;
  int32_t leaving = 0;
  int32_t asking_leave = 0;  // 1 while the question before leaving for the title is up
};

class GAME_MAIN : public GAME_BASE {
 public:
  int32_t music_variant = 0;
  BUILD_WINDOW* build_window = nullptr;
  TownMode mode = TownMode::kPlay;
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
  IDLE_STATE idle;
  // 1 once the year-end talk was clicked away: the fade and the year's work follow.
  int32_t year_end_acknowledged = 0;

  // Constructs the windows, loads the definition files and the saved town.
  explicit GAME_MAIN(const SCENE_CONTEXT& context);
  ~GAME_MAIN() override;
  GAME_MAIN(const GAME_MAIN&) = delete;
  GAME_MAIN& operator=(const GAME_MAIN&) = delete;
  void Update() override;

  // Starts a new town: the opening talk, a blank town with the first event
  // building of year 0 at row/column 3..6 (none, with a log line, when the
  // table has no such record), no history, can_continue 0. Saves nothing.
  void StartNewTown();

  // The accessory of the ordinance in force, or -1.
  int Outfit() const;

  // Map view (map_view.cpp).
  void DrawMap();
  void DrawScrollArrows();
  void DrawTileHover();
  // The shift the placement panel asks for the chosen tile: 0 when the tile
  // lies clear of the panel, else the move that puts it beside the panel.
  float PlacementShift() const;
  // Idle town view with the status display (idle_view.cpp).
  void UpdateIdleView();
  // The year's change beside the figures, for a few seconds after a year end.
  void DrawYearChange(GRAPHIC_TABLE* graphics);
  void UpdateBuildButton();
  void UpdateTalkButton();
  void UpdateAdminButton();
  // The question before leaving for the title: 1 while it is up, 0 once
  // answered (yes starts the fade out).
  int AskLeaveTown();

  // The year (year_cycle.cpp): its start (calendar events, the offered
  // building, the era tune) and, once the build window has placed the
  // year's building, its end (talk, fade, the year's rules in one frame,
  // the save and the history).
  void StartYear();
  void EndYear();
  // The build window's frame, with the start and end of the year around it.
  void UpdateBuildWindow();

 private:
  SCENE_CONTEXT context_;
};

// How long the status bar shows the year's change after a year end.
constexpr uint32_t kYearChangeMs = 5000;
