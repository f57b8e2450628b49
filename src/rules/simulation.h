// The town's yearly rules as plain functions over the town record: the new
// town, the start of a year, effect spreading, growth, the town figures and
// the calendar events. They run headless; the town's play, the balance tool
// and the tests share them. Arithmetic follows the game's single-precision
// rules exactly, and the number and order of draws from the town's generator
// are part of the rules.
#pragma once

#include <cstdint>
#include <vector>

#include "definitions/definitions.h"
#include "rules/town_random.h"
#include "town_state/town_data.h"

// Adds tile (row, column)'s effects to its 3 x 3 block, in the game's order.
void SpreadEffects(TOWN_DATA& town, int row, int column);

// Suitability (5..95) of tile value t for threshold a, without an ordinance.
int Suitability(int t, int a);
// With an ordinance factor g, for effect_b and effect_a.
int SuitabilityB(int t, int a, float g);
int SuitabilityA(int t, int a, float g);

// Growth attempts of one tile in a year: one per half step of the budget
// (3.0 without an ordinance, 1.5 x effect_b_factor + effect_a_factor with
// one), none for a budget that is not positive, and never more than
// kMaxGrowthAttempts, so that no factor can stall the year end.
constexpr int kMaxGrowthAttempts = 100;
int GrowthAttempts(const ORDINANCE_DATA* ordinance);

// Growth on free land with influence. `ordinance` is nullptr without one.
void GrowBuildings(TOWN_DATA& town, const std::vector<TILE_DATA>& autos, const ORDINANCE_DATA* ordinance,
                   TOWN_RANDOM& random);

// Population, money and economy points for the (already advanced) year.
void ComputeTownFigures(TOWN_DATA& town, const ORDINANCE_DATA* ordinance);

// Applies the calendar events (kind > 1) of the town's year. Returns the
// notice: 1 station rebuilt, 0 town hall rebuilt, -1 none.
int ApplyCalendarEvents(TOWN_DATA& town, const std::vector<TILE_DATA>& events);
// Index of the event building offered this year (kind 1, year == town year,
// year != 0; the last wins), or -1.
int FindOfferedEvent(const TOWN_DATA& town, const std::vector<TILE_DATA>& events);

// The year-end work after the fade: put `chosen` into (row, column), spread,
// grow, advance the year, the figures, the tax history and can_continue.
// Does not save and plays nothing.
void RunYearStep(TOWN_DATA& town, const TILE_DATA& chosen, int row, int column,
                 const std::vector<TILE_DATA>& autos, const ORDINANCE_DATA* ordinance, TOWN_RANDOM& random);

// A new town: blank, with the first event building of year 0 on a tile of
// rows and columns 3..6 (the column drawn first, then the row), and
// can_continue 0. False, with the town left blank, when the table has no
// building of year 0.
bool StartNewTownRecord(TOWN_DATA& town, const std::vector<TILE_DATA>& events, TOWN_RANDOM& random);

// What the start of a year decides, in this order: the calendar events (the
// notice they give), the event building offered this year, and which of the
// era's three tunes plays (one draw).
struct YEAR_START {
  int notice;         // as ApplyCalendarEvents
  int offered_event;  // as FindOfferedEvent
  int music_variant;  // 1..3
};
YEAR_START StartYear(TOWN_DATA& town, const std::vector<TILE_DATA>& events, TOWN_RANDOM& random);

// The first sound slot of the era's three tunes for a year (the tune is
// 1..3 above it): 100 before 1980, 120 before 2000, else 140.
int EraMusicBase(int year);

// Pays for the building placed this year: its price off the money, which
// may go below zero (saturating at the 32-bit range).
void PayForBuilding(TOWN_DATA& town, const TILE_DATA& building);

// The ordinance in force (nullptr for -1 or an index outside the table).
const ORDINANCE_DATA* OrdinanceInForce(const TOWN_DATA& town, const std::vector<ORDINANCE_DATA>& ordinances);
