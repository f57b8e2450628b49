// The town's yearly rules. Every formula keeps the game's single-precision
// arithmetic and its truncations toward zero; every conversion to an integer
// saturates at the 32-bit range instead of overflowing.
#include "rules/simulation.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "resources/game_texts.h"

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// Truncates toward zero, saturating at the int32 range (NaN gives 0).
int32_t TruncSat(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return kIntMax;
  if (v <= -2147483648.0) return kIntMin;
  return static_cast<int32_t>(v);
}

int32_t Clamp32(int64_t v) {
  if (v > kIntMax) return kIntMax;
  if (v < kIntMin) return kIntMin;
  return static_cast<int32_t>(v);
}

// 5 + slope x distance, truncated; a rising edge without width gives 5.
int Ramp(float divisor, float distance) {
  if (divisor == 0.0f) return 5;
  return TruncSat(5.0f + (-90.0f / divisor) * distance);
}

}  // namespace

void SpreadEffects(TOWN_DATA& town, int row, int column) {
  if (row < 0 || row > 9 || column < 0 || column > 9) return;
  for (int r = row - 1; r <= row + 1; ++r) {
    if (r < 0 || r > 9) continue;
    for (int c = column - 1; c <= column + 1; ++c) {
      if (c < 0 || c > 9) continue;
      TILE_DATA& cell = town.Tile(r, c);
      // The centre is read afresh for every cell: once it has doubled, the
      // cells after it receive the doubled values.
      cell.effect_b = Clamp32(int64_t{cell.effect_b} + town.Tile(row, column).effect_b);
      cell.effect_a = Clamp32(int64_t{cell.effect_a} + town.Tile(row, column).effect_a);
    }
  }
}

// The thresholds and tile values come from the definition files and the save:
// the rising and falling edges are formed in 64 bits, so that no value can
// overflow them; for the game's own values they are exact.
int Suitability(int t, int a) {
  const int64_t m = int64_t{a} + a / 2;
  const int64_t three_a = 3 * int64_t{a};
  if (t < m) return Ramp(static_cast<float>(a - m), static_cast<float>(int64_t{t} - a));
  if (t < three_a) return Ramp(static_cast<float>(three_a - m), static_cast<float>(t - three_a));
  return 5;
}

int SuitabilityB(int t, int a, float g) {
  const int64_t m = int64_t{a} + a / 2;
  const int64_t three_a = 3 * int64_t{a};
  const float scaled = static_cast<float>(t) * g;
  if (static_cast<float>(m) > scaled) {
    return Ramp(static_cast<float>(a - m), static_cast<float>(int64_t{t} - a));
  }
  if (static_cast<float>(three_a) > scaled) {
    return Ramp(static_cast<float>(three_a - m), scaled - static_cast<float>(three_a));
  }
  return 5;
}

int SuitabilityA(int t, int a, float g) {
  const int64_t m = int64_t{a} + a / 2;
  const int64_t three_a = 3 * int64_t{a};
  const float scaled = static_cast<float>(t) * g;
  const float ga = g * static_cast<float>(a);
  if (static_cast<float>(m) > scaled) {
    return Ramp(ga - 1.5f * g * static_cast<float>(a), scaled - ga);
  }
  if (static_cast<float>(three_a) > scaled) {
    return Ramp(static_cast<float>(three_a - m), scaled - static_cast<float>(three_a));
  }
  return 5;
}

int GrowthAttempts(const ORDINANCE_DATA* ordinance) {
  const float budget =
      ordinance == nullptr ? 3.0f : 1.5f * ordinance->effect_b_factor + ordinance->effect_a_factor;
  // One attempt per half step below the budget: the count a counter rising
  // by 0.5 from 0 makes, exact in double for every budget under the cap.
  // A budget that is not positive (or not a number) makes none.
  if (!(budget > 0.0f)) return 0;
  if (static_cast<double>(budget) * 2.0 >= kMaxGrowthAttempts) return kMaxGrowthAttempts;
  return static_cast<int>(std::ceil(static_cast<double>(budget) * 2.0));
}

void GrowBuildings(TOWN_DATA& town, const std::vector<TILE_DATA>& autos, const ORDINANCE_DATA* ordinance,
                   TOWN_RANDOM& random) {
  // Without buildings that grow by themselves nothing can grow.
  if (autos.empty()) return;
  const int count = static_cast<int>(autos.size());
  const int attempts = GrowthAttempts(ordinance);
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 10; ++column) {
      const TILE_DATA& tile = town.Tile(row, column);
      if (tile.kind != 0 || tile.price != 0) continue;
      if (tile.effect_a == 0 && tile.effect_b == 0) continue;

      for (int attempt = 0; attempt < attempts; ++attempt) {
        const TILE_DATA& candidate = autos[random.Next() % count];
        const TILE_DATA& t = town.Tile(row, column);  // may hold a grown building
        if (candidate.year > town.year) continue;
        if (ordinance == nullptr) {
          if (candidate.effect_b > t.effect_b || candidate.effect_a > t.effect_a) continue;
          const int pb = Suitability(t.effect_b, candidate.effect_b);
          const int pa = Suitability(t.effect_a, candidate.effect_a);
          if (random.Next() % 100 <= (int64_t{pa} + pb) / 2) {
            town.PutBuilding(row, column, candidate);
            break;  // the tile is done
          }
          continue;
        }
        // With an ordinance a success does not end the tile: a later success
        // replaces the building, and later tests read the new building's values.
        const float gb = ordinance->effect_b_factor;
        const float ga = ordinance->effect_a_factor;
        if (static_cast<float>(t.effect_b) * gb < static_cast<float>(candidate.effect_b) ||
            static_cast<float>(t.effect_a) * ga < static_cast<float>(candidate.effect_a)) {
          continue;
        }
        const int pb = SuitabilityB(t.effect_b, candidate.effect_b, gb);
        const int pa = SuitabilityA(t.effect_a, candidate.effect_a, ga);
        if (random.Next() / 100 <= (int64_t{pa} + pb) / 2) {
          town.PutBuilding(row, column, candidate);
        }
      }
    }
  }
}

void ComputeTownFigures(TOWN_DATA& town, const ORDINANCE_DATA* ordinance) {
  const int64_t tax_sum = int64_t{town.tax_rate} + town.tax_history[0] + town.tax_history[1] +
                          town.tax_history[2] + town.tax_history[3];
  const float average_tax = static_cast<float>(tax_sum) / 5.0f;

  // Population: truncated after every tile.
  int32_t acc = 0;
  for (const TILE_DATA& tile : town.tiles) {
    float share = static_cast<float>(tile.residents) / average_tax;
    if (ordinance != nullptr) share *= ordinance->population_factor;
    acc = TruncSat(static_cast<float>(acc) + share);
  }
  const int32_t economy = town.economy_points;  // E, before this year's change
  town.population = acc;

  // Money. E x P is formed wide and divided in double precision (a float
  // quotient can round onto the next integer); k saturates at the int32 range.
  const int64_t product = int64_t{economy} * int64_t{acc};
  const int32_t k = TruncSat(static_cast<double>(product) / -250000.0);
  const int32_t inc = Clamp32(int64_t{acc / 2} - k);
  const float income_factor = ordinance != nullptr ? ordinance->income_factor : 1.0f;
  const int32_t income = TruncSat(static_cast<float>(inc) * (income_factor * average_tax));
  town.money = Clamp32(int64_t{town.money} + 500 + income);

  // Economy points.
  const int32_t year = town.year;
  float h;
  if (year >= 1986 && year <= 1990) {
    h = average_tax * 2.5f;
  } else if (year >= 1991 && year <= 1993) {
    h = average_tax * 0.3f;
  } else {
    h = average_tax * 1.0002f;
  }
  const float base = 100.0f * h - 99.0f * static_cast<float>(town.tax_rate);
  const float e = static_cast<float>(economy);
  // With E at 0 the game's form has no value; the change is then base / 5.
  float d = economy != 0 ? (base * e / 5.0f) / e : base / 5.0f;
  if (ordinance != nullptr) d *= ordinance->economy_factor;
  town.economy_points = TruncSat(e + d);
}

int ApplyCalendarEvents(TOWN_DATA& town, const std::vector<TILE_DATA>& events) {
  int notice = -1;
  for (const TILE_DATA& event : events) {
    if (event.kind <= 1 || event.year != town.year) continue;
    for (int n = 0; n < 100; ++n) {
      // A tile of the event table goes by its record's name in this edition,
      // so that a town saved in the other edition rebuilds as well.
      if (std::strncmp(NameInTable(town.tiles[n], events), event.name, 2) != 0) continue;
      const int row = n / 10;
      const int column = n % 10;
      town.PutBuilding(row, column, event);
      SpreadEffects(town, row, column);
      const char* name = town.tiles[n].name;
      if (std::strncmp(name, texts::kStationName, 2) == 0) {
        notice = 1;
      } else if (std::strncmp(name, texts::kTownHallName, 2) == 0) {
        notice = 0;
      }
      break;
    }
  }
  return notice;
}

int FindOfferedEvent(const TOWN_DATA& town, const std::vector<TILE_DATA>& events) {
  int offered = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    const TILE_DATA& event = events[i];
    if (event.year == town.year && event.year != 0 && event.kind == 1) {
      offered = static_cast<int>(i);
    }
  }
  return offered;
}

void RunYearStep(TOWN_DATA& town, const TILE_DATA& chosen, int row, int column,
                 const std::vector<TILE_DATA>& autos, const ORDINANCE_DATA* ordinance, TOWN_RANDOM& random) {
  if (row >= 0 && row <= 9 && column >= 0 && column <= 9) {
    town.PutBuilding(row, column, chosen);
    SpreadEffects(town, row, column);
  }
  GrowBuildings(town, autos, ordinance, random);
  town.year += 1;
  town.years_passed += 1;
  ComputeTownFigures(town, ordinance);
  town.tax_history[3] = town.tax_history[2];
  town.tax_history[2] = town.tax_history[1];
  town.tax_history[1] = town.tax_history[0];
  town.tax_history[0] = town.tax_rate;
  town.can_continue = town.year <= 2015 ? 1 : 0;
}

const ORDINANCE_DATA* OrdinanceInForce(const TOWN_DATA& town, const std::vector<ORDINANCE_DATA>& ordinances) {
  if (town.ordinance < 0 || static_cast<size_t>(town.ordinance) >= ordinances.size()) {
    return nullptr;
  }
  return &ordinances[static_cast<size_t>(town.ordinance)];
}

bool StartNewTownRecord(TOWN_DATA& town, const std::vector<TILE_DATA>& events, TOWN_RANDOM& random) {
  town.MakeBlankTown();
  const TILE_DATA* start = nullptr;
  for (const TILE_DATA& record : events) {
    if (record.year == 0) {
      start = &record;
      break;
    }
  }
  if (start != nullptr) {
    const int column = 3 + random.Next() % 4;
    const int row = 3 + random.Next() % 4;
    town.PutBuilding(row, column, *start);
  }
  town.can_continue = 0;
  return start != nullptr;
}

YEAR_START StartYear(TOWN_DATA& town, const std::vector<TILE_DATA>& events, TOWN_RANDOM& random) {
  YEAR_START start{};
  start.notice = ApplyCalendarEvents(town, events);
  start.offered_event = FindOfferedEvent(town, events);
  start.music_variant = random.Next() % 3 + 1;
  return start;
}

int EraMusicBase(int year) {
  if (year < 1980) return 100;
  if (year < 2000) return 120;
  return 140;
}

void PayForBuilding(TOWN_DATA& town, const TILE_DATA& building) {
  town.money = Clamp32(int64_t{town.money} - building.price);
}
