// Plays year ends on fuzzed input: a fuzzed save record, taken or refused by
// the save file's own checks, over fuzzed building and ordinance tables of a
// few records each, through the year's rules (calendar events, the offered
// building, placement, spread, growth, the town figures) for a few years.
// Whatever the input, every year ends in bounded time (run it with -timeout,
// so that a hang is a finding), the year and the tax history move as they
// must, and the town left after the last year is one the save file takes
// back whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/platform.h"
#include "rules/simulation.h"
#include "rules/town_random.h"
#include "town_state/town_data.h"

// The loader's messages are not part of this target.
namespace platform {
__attribute__((weak)) void Log(const char*, ...) {}
__attribute__((weak)) void LogSjis(const char*) {}
}  // namespace platform

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Mostly values of the game's own size, sometimes any int32.
int32_t Int(FuzzedDataProvider& in, int32_t low, int32_t high) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(low, high) : in.ConsumeIntegral<int32_t>();
}

// An ordinance factor: a plain one, or one of the values that break sums.
float Factor(FuzzedDataProvider& in) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float hostile[] = {1e30f, -1e30f, kInf,  -kInf,      std::numeric_limits<float>::quiet_NaN(),
                           9e6f,  0.0f,   -0.5f, 8388608.0f, std::numeric_limits<float>::max()};
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return hostile[in.ConsumeIntegralInRange<size_t>(0, sizeof hostile / sizeof hostile[0] - 1)];
    case 1:
      return in.ConsumeFloatingPoint<float>();
    default:
      return in.ConsumeFloatingPointInRange<float>(0.0f, 4.0f);
  }
}

// A building record; its first name bytes are one of a few, so that events
// find tiles to rebuild.
TILE_DATA Building(FuzzedDataProvider& in, int group) {
  TILE_DATA r;
  std::memset(&r, 0, sizeof r);
  r.Construct();
  r.sprite.graphic_group = group;
  r.sprite.graphic_frame = in.ConsumeIntegralInRange<int32_t>(0, 99);
  r.category = group;
  const char names[][3] = {"\x91\x90", "\x89\x77", "\x96\xf0", "AB"};  // grass, station, hall
  std::memcpy(r.name, names[in.ConsumeIntegralInRange<int>(0, 3)], 2);
  r.name[2] = static_cast<char>(in.ConsumeIntegralInRange<int>('a', 'z'));
  r.residents = Int(in, 0, 3000);
  r.price = in.ConsumeBool() ? 0 : Int(in, 0, 5000);
  r.kind = Int(in, -1, 3);
  r.effect_a = Int(in, -5, 60);
  r.effect_b = Int(in, -5, 60);
  r.year = Int(in, 1960, 2020);
  return r;
}

// Refills `table` (kept between runs, so that no run allocates afresh).
void Table(FuzzedDataProvider& in, int group, int most, std::vector<TILE_DATA>* table) {
  table->resize(in.ConsumeIntegralInRange<size_t>(0, static_cast<size_t>(most)));
  for (TILE_DATA& r : *table) r = Building(in, group);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The records and tables are kept between runs: no run allocates, and none
  // copies more than the save file's own checks do.
  static TOWN_DATA* const blank = [] {
    auto* t = new TOWN_DATA();
    t->MakeBlankTown();
    return t;
  }();
  static TOWN_DATA* const record = new TOWN_DATA();
  static TOWN_DATA* const town = new TOWN_DATA();
  static TOWN_DATA* const reloaded = new TOWN_DATA();

  static std::vector<TILE_DATA>& mayor = *new std::vector<TILE_DATA>();
  static std::vector<TILE_DATA>& autos = *new std::vector<TILE_DATA>();
  static std::vector<TILE_DATA>& events = *new std::vector<TILE_DATA>();
  static std::vector<ORDINANCE_DATA>& ordinances = *new std::vector<ORDINANCE_DATA>();

  FuzzedDataProvider in(data, size);
  Table(in, 80, 4, &mayor);
  Table(in, 82, 6, &autos);
  Table(in, 87, 4, &events);
  ordinances.resize(in.ConsumeIntegralInRange<size_t>(0, 3));
  for (ORDINANCE_DATA& o : ordinances) {
    std::memset(&o, 0, sizeof o);
    o.first_year = Int(in, 1960, 2020);
    o.effect_a_factor = Factor(in);
    o.effect_b_factor = Factor(in);
    o.economy_factor = Factor(in);
    o.income_factor = Factor(in);
    o.population_factor = Factor(in);
    o.accessory = Int(in, -1, 2);
  }

  // The save record: a blank town with fuzzed figures and buildings.
  std::memcpy(static_cast<void*>(record), blank, sizeof *record);
  record->years_passed = Int(in, 0, 51);
  record->year = Int(in, 1965, 2016);
  record->money = Int(in, -100000, 100000);
  record->population = Int(in, 0, 100000);
  record->economy_points = Int(in, -1000, 10000);
  record->tax_rate = Int(in, 1, 20);
  for (int32_t& rate : record->tax_history) rate = Int(in, 1, 20);
  record->ordinance = Int(in, -1, 3);
  record->can_continue = Int(in, 0, 1);
  for (int n = in.ConsumeIntegralInRange<int>(0, 30); n > 0; --n) {
    TILE_DATA& tile = record->tiles[in.ConsumeIntegralInRange<int>(0, 99)];
    const TILE_DATA b = Building(in, 80);
    tile.residents = b.residents;
    tile.price = b.price;
    tile.kind = b.kind;
    tile.effect_a = b.effect_a;
    tile.effect_b = b.effect_b;
    tile.year = b.year;
    std::memcpy(tile.name, b.name, 4);
  }
  LoadTownFromBytes(*town, reinterpret_cast<const char*>(record), sizeof *record);

  TOWN_RANDOM random(in.ConsumeIntegral<uint32_t>());
  bool played = false;
  for (int years = in.ConsumeIntegralInRange<int>(1, 4); years > 0; --years) {
    if (town->years_passed > 50 || town->year > 2015) break;  // the ending takes over

    // The start of the year.
    const YEAR_START start = StartYear(*town, events, random);
    Check(start.notice >= -1 && start.notice <= 1);
    const int offered = start.offered_event;
    Check(offered >= -1 && offered < static_cast<int>(events.size()));
    Check(start.music_variant >= 1 && start.music_variant <= 3);

    // The player builds the offer or a building of the list on a free tile.
    const TILE_DATA* chosen = nullptr;
    if (offered >= 0) {
      chosen = &events[static_cast<size_t>(offered)];
    } else if (!mayor.empty()) {
      chosen = &mayor[in.ConsumeIntegralInRange<size_t>(0, mayor.size() - 1)];
    }
    if (chosen == nullptr) break;
    int target = in.ConsumeIntegralInRange<int>(0, 99);
    int tried = 0;
    while (town->tiles[target].kind > 0 && tried < 100) {
      target = (target + 1) % 100;
      ++tried;
    }
    if (tried == 100) break;  // nowhere to build
    PayForBuilding(*town, *chosen);

    // The year end.
    const int32_t year = town->year;
    const int32_t rate = town->tax_rate;
    int32_t history[4];
    std::memcpy(history, town->tax_history, sizeof history);
    const ORDINANCE_DATA* ordinance = OrdinanceInForce(*town, ordinances);
    RunYearStep(*town, *chosen, target / 10, target % 10, autos, ordinance, random);
    Check(town->year == year + 1);
    Check(town->tax_history[0] == rate && town->tax_history[1] == history[0] &&
          town->tax_history[2] == history[1] && town->tax_history[3] == history[2]);
    Check(town->can_continue == (town->year <= 2015 ? 1 : 0));
    played = true;
  }
  if (played) {
    // The save: a continuable town comes back byte for byte.
    const bool taken = LoadTownFromBytes(*reloaded, reinterpret_cast<const char*>(town), sizeof *town);
    Check(taken == (town->can_continue == 1));
    if (taken) Check(std::memcmp(reloaded, town, sizeof *town) == 0);
  }
  return 0;
}
