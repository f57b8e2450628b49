// ADMIN_WINDOW: the ordinance table and the administration window in which
// the tax rate and the ordinance in force are set, confirmed and saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "town_state/town_data.h"

class GAME_MANAGER;

class ADMIN_WINDOW {
 public:
  std::vector<ORDINANCE_DATA> ordinances;
  int32_t ordinance_count = 0;
  int32_t selected = 0;
  int32_t page = 0;
  int32_t tax = 0;
  int32_t state = 0;  // 0 closed, 1 window, 2 confirmation, 3 save
  SPRITE_DATA window_sprite{};
  SPRITE_DATA ok_button{};
  SPRITE_DATA cancel_button{};

  // Sprites and construction values, then loads admin.data.
  void Construct(GAME_MANAGER* manager);
  bool LoadOrdinances(GAME_MANAGER* manager);

  // The outfit of an ordinance index: its accessory, or -1 for -1 or an
  // index outside the table.
  int OutfitOf(int ordinance_index) const;

  // The GAME_MAIN is the manager's current scene.
  int UpdateAdministration(GAME_MANAGER* manager);
  int UpdateAdminWindow(GAME_MANAGER* manager);
  int ConfirmAdministration(GAME_MANAGER* manager);
};

// What an ordinance does, in one Shift-JIS sentence worded from its factors:
// the figures it raises, then those it lowers ("大きく" for a factor of 1.5
// or more, or 0.7 or less); a factor of 1 is left out.
std::string DescribeOrdinance(const ORDINANCE_DATA& ordinance);

// Program-wide state of the administration window.
struct ADMIN_STATE {
  int32_t up_hold, up_repeat, down_hold, down_repeat;
  int32_t ok_hover, cancel_hover;
};
extern ADMIN_STATE g_admin_state;
void ResetAdminState();
