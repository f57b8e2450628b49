// ADMIN_WINDOW: the ordinance table and the administration window in which
// the tax rate and the ordinance in force are set, confirmed and saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "town_state/town_data.h"

struct GRAPHIC_TABLE;
struct WINDOW_IO;
class NOTICE_BOARD;
class TALK_WINDOW;

// Where the administration window is. The numbers are those of the traces.
enum class AdminState : int32_t {
  kClosed = 0,   // it follows the town's values
  kWindow = 1,   // the tax arrows and the ordinance list
  kConfirm = 2,  // the question over the new values
  kSave = 3,     // confirmed: the values go into the town, which is saved
};

// The tax arrows' hold-to-repeat counters and the buttons' hover flags.
struct ADMIN_BUTTONS {
  int32_t up_hold = 0, up_repeat = 0, down_hold = 0, down_repeat = 0;
  int32_t ok_hover = 0, cancel_hover = 0;
};

class ADMIN_WINDOW {
 public:
  std::vector<ORDINANCE_DATA> ordinances;
  int32_t ordinance_count = 0;
  int32_t selected = 0;
  int32_t page = 0;
  int32_t tax = 0;
  AdminState state = AdminState::kClosed;
  SPRITE_DATA window_sprite{};
  SPRITE_DATA ok_button{};
  SPRITE_DATA cancel_button{};
  ADMIN_BUTTONS buttons;

  // Sprites and construction values, then loads admin.data (its pictures
  // into `graphics`, when given).
  void Construct(GRAPHIC_TABLE* graphics);
  bool LoadOrdinances(GRAPHIC_TABLE* graphics);

  // The outfit of an ordinance index: its accessory, or -1 for -1 or an
  // index outside the table.
  int OutfitOf(int ordinance_index) const;

  // One frame of the window over `town`: closed, it follows the town's
  // values; confirmed, it sets them and saves the town (a failed save is
  // told on `notices`). The question is asked in `talk`.
  void UpdateAdministration(const WINDOW_IO& io, TOWN_DATA& town, TALK_WINDOW& talk, NOTICE_BOARD& notices);
  void UpdateAdminWindow(const WINDOW_IO& io, const TOWN_DATA& town);
  void ConfirmAdministration(const TOWN_DATA& town, TALK_WINDOW& talk);
};

// What an ordinance does, in one Shift-JIS sentence worded from its factors:
// the figures it raises, then those it lowers ("大きく" for a factor of 1.5
// or more, or 0.7 or less); a factor of 1 is left out.
std::string DescribeOrdinance(const ORDINANCE_DATA& ordinance);
