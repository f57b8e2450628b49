// The yearly rules over a plain town record: the town figures, suitability,
// effect spreading, growth and its random draws, the calendar events and the
// year step.
#include "rules/simulation.h"
#include "rules/town_random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/game_texts.h"

namespace {

// A zeroed town with the starting figures of the worked examples.
std::unique_ptr<TOWN_DATA> MakeTown() {
  auto town = std::make_unique<TOWN_DATA>();
  std::memset(town.get(), 0, sizeof(TOWN_DATA));
  town->year = 1965;
  town->money = 2000;
  town->economy_points = 500;
  town->tax_rate = 3;
  for (int& t : town->tax_history) t = 3;
  town->ordinance = -1;
  return town;
}

TILE_DATA Building(const char* name, int effect_a, int effect_b, int year, int kind = 0, int residents = 0) {
  TILE_DATA b;
  std::memset(&b, 0, sizeof b);
  std::strncpy(b.name, name, sizeof b.name - 1);
  b.effect_a = effect_a;
  b.effect_b = effect_b;
  b.year = year;
  b.kind = kind;
  b.residents = residents;
  b.sprite.graphic_group = 82;
  return b;
}

ORDINANCE_DATA Ordinance(float a, float b, float economy = 1.0f, float income = 1.0f,
                         float population = 1.0f) {
  ORDINANCE_DATA o;
  std::memset(&o, 0, sizeof o);
  o.effect_a_factor = a;
  o.effect_b_factor = b;
  o.economy_factor = economy;
  o.income_factor = income;
  o.population_factor = population;
  o.accessory = -1;
  return o;
}

// Number of draws from the town's generator `work` makes: the generator's next values are
// matched against a fresh run of the same seed.
template <typename Work>
int CountDraws(uint32_t seed, Work work) {
  TOWN_RANDOM fresh_random(seed);
  std::vector<int> fresh(200);
  for (int& v : fresh) v = fresh_random.Next();
  TOWN_RANDOM random(seed);
  work(random);
  int next[6];
  for (int& v : next) v = random.Next();
  for (int k = 0; k + 6 <= static_cast<int>(fresh.size()); ++k) {
    if (std::equal(next, next + 6, fresh.begin() + k)) return k;
  }
  return -1;
}

}  // namespace

struct FiguresCase {
  const char* what;
  int tax_rate;
  std::vector<int> residents;  // tiles 0, 1, 2 ...; -1: every tile 1000
  int economy;
  int new_year;
  int money;
  int want_population, want_money, want_economy;
};

TEST(TownFigures, WorkedFigures) {
  const FiguresCase cases[] = {
      {"one tile into 1966", 3, {30}, 500, 1966, 2000, 10, 2515, 500},
      {"one tile into 1986 (boom)", 3, {30}, 500, 1986, 2000, 10, 2515, 590},
      {"one tile into 1991 (slump)", 3, {30}, 500, 1991, 2000, 10, 2515, 458},
      {"three tiles at tax 5", 5, {100, 50, 25}, 500, 1966, 2000, 50, 2585, 469},
      {"three tiles at tax 10", 10, {100, 50, 25}, 500, 1966, 2000, 38, 2583, 390},
      {"full town", 3, {-1}, 2000, 1966, 2000, 33300, 53248, 2000},
      // Without the economy points the change is (100h - 99 tax) / 5.
      {"no economy points", 3, {30}, 0, 1966, 2000, 10, 2515, 0},
      {"no economy points in a boom", 3, {30}, 0, 1986, 2000, 10, 2515, 90},
      // E x P beyond 32 bits: k = -266400, inc = 16650 + 266400.
      {"wide product", 3, {-1}, 2000000, 1966, 2000, 33300, 851650, 2000000},
      // Money saturates instead of wrapping around.
      {"money at the top", 3, {30}, 500, 1966, INT_MAX - 100, 10, INT_MAX, 500},
  };
  for (const FiguresCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto town = MakeTown();
    town->tax_rate = c.tax_rate;
    town->economy_points = c.economy;
    town->year = c.new_year;
    town->money = c.money;
    if (c.residents == std::vector<int>{-1}) {
      for (TILE_DATA& t : town->tiles) t.residents = 1000;
    } else {
      for (size_t i = 0; i < c.residents.size(); ++i) town->tiles[i].residents = c.residents[i];
    }
    ComputeTownFigures(*town, nullptr);
    EXPECT_EQ(town->population, c.want_population);
    EXPECT_EQ(town->money, c.want_money);
    EXPECT_EQ(town->economy_points, c.want_economy);
  }
}

// k = truncate(E x P / -250000) in double precision: where the quotient lies
// within a float's rounding of an integer, single precision lands on it.
TEST(TownFigures, MoneyQuotientInDoublePrecision) {
  struct Case {
    int economy, population, want_k;
  } cases[] = {
      {5001, 14997, -299},  // 299.999988: single precision gives -300
      {-5001, 9998, 199},   // -199.999992: single precision gives 200
      {500, 10000, -20},    // exact quotients are unchanged
      {2000000, 33300, -266400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "E " << c.economy << ", P " << c.population);
    auto town = MakeTown();
    // An average tax of exactly 1 makes the population the residents' sum.
    town->tax_rate = 1;
    for (int& t : town->tax_history) t = 1;
    town->year = 1966;
    town->economy_points = c.economy;
    town->tiles[0].residents = c.population;
    ComputeTownFigures(*town, nullptr);
    ASSERT_EQ(town->population, c.population);
    // money + 500 + (P / 2 - k) x 1.0
    EXPECT_EQ(town->money, 2000 + 500 + (c.population / 2 - c.want_k));
  }
}

TEST(TownFigures, OrdinanceFactorsScaleEachFigure) {
  auto town = MakeTown();
  town->tiles[0].residents = 30;
  town->year = 1986;
  // population 30/3 x 2 = 20; inc 10; income 10 x (0.5 x 3) = 15;
  // economy change 90.6 x 0.5 = 45.3.
  const ORDINANCE_DATA o = Ordinance(1.0f, 1.0f, 0.5f, 0.5f, 2.0f);
  ComputeTownFigures(*town, &o);
  EXPECT_EQ(town->population, 20);
  EXPECT_EQ(town->money, 2515);
  EXPECT_EQ(town->economy_points, 545);
}

TEST(Suitability, WithoutOrdinance) {
  struct Case {
    int t, a, want;
  } cases[] = {
      {4, 4, 5},
      {5, 4, 50},
      {6, 4, 95},
      {9, 4, 50},
      {12, 4, 5},
      {40, 4, 5},
      {1, 1, 95},
      {2, 1, 50},
      {3, 1, 5},
      {0, 0, 5},
      {5, 0, 5},
      {100, 0, 5},
      {11, 9, 50},  // slope 22.5 in single precision, not 22
      // Values of a broken file or save: the edges do not overflow.
      {INT_MAX, INT_MAX, 5},
      {INT_MIN, INT_MIN, 5},
      {0, INT_MIN, 5},
      {INT_MIN, INT_MAX, -355},  // 5 - 90 / 2^30 x 2^32
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Suitability(c.t, c.a), c.want) << "t=" << c.t << " a=" << c.a;
  }
}

TEST(Suitability, WithOrdinance) {
  struct Case {
    char which;
    int t, a;
    float g;
    int want;
  } cases[] = {
      {'B', 5, 4, 1.0f, 50}, {'A', 5, 4, 1.0f, 50}, {'B', 6, 5, 1.0f, 50},  // rising edge over a - m = -2
      {'A', 6, 5, 1.0f, 41},                        // rising edge over -0.5 g a = -2.5
      {'B', 4, 4, 2.0f, 65},                        // scaled value 8 on the falling edge
      {'A', 4, 4, 2.0f, 65}, {'B', 7, 4, 2.0f, 5},  // scaled value 14 beyond 3a
  };
  for (const Case& c : cases) {
    const int got = c.which == 'A' ? SuitabilityA(c.t, c.a, c.g) : SuitabilityB(c.t, c.a, c.g);
    EXPECT_EQ(got, c.want) << c.which << " t=" << c.t << " a=" << c.a << " g=" << c.g;
  }
}

TEST(SpreadEffects, VisitingOrderDoublesTheCentreMidway) {
  auto town = MakeTown();
  town->Tile(5, 5).effect_a = 1;
  town->Tile(5, 5).effect_b = 10;
  town->Tile(4, 4).effect_b = 7;  // earlier influence stays and adds up
  SpreadEffects(*town, 5, 5);
  struct Cell {
    int r, c, a, b;
  } cells[] = {
      {4, 4, 1, 17}, {4, 5, 1, 10}, {4, 6, 1, 10}, {5, 4, 1, 10},  // single values
      {5, 5, 2, 20},                                               // the centre doubles
      {5, 6, 2, 20}, {6, 4, 2, 20}, {6, 5, 2, 20}, {6, 6, 2, 20},  // doubled values
      {3, 5, 0, 0},  {7, 5, 0, 0},  {5, 3, 0, 0},  {5, 7, 0, 0},   // outside the block
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(town->Tile(c.r, c.c).effect_a, c.a) << c.r << "," << c.c;
    EXPECT_EQ(town->Tile(c.r, c.c).effect_b, c.b) << c.r << "," << c.c;
  }
}

TEST(SpreadEffects, CornerAndSaturation) {
  auto town = MakeTown();
  town->Tile(0, 0).effect_b = 3;
  SpreadEffects(*town, 0, 0);
  EXPECT_EQ(town->Tile(0, 0).effect_b, 6);
  EXPECT_EQ(town->Tile(0, 1).effect_b, 6);
  EXPECT_EQ(town->Tile(1, 0).effect_b, 6);
  EXPECT_EQ(town->Tile(1, 1).effect_b, 6);

  // Sums past the 32-bit range stay at the top instead of turning negative.
  town->Tile(9, 9).effect_a = 1500000000;
  SpreadEffects(*town, 9, 9);
  EXPECT_EQ(town->Tile(8, 8).effect_a, 1500000000);
  EXPECT_EQ(town->Tile(9, 9).effect_a, INT_MAX);
  EXPECT_EQ(town->Tile(9, 8).effect_a, 1500000000);
}

TEST(GrowBuildings, DrawsPerTileAndAttempt) {
  const ORDINANCE_DATA even = Ordinance(1.0f, 1.0f);    // budget 2.5: five attempts
  const ORDINANCE_DATA strong = Ordinance(1.0f, 2.0f);  // budget 4.0: eight attempts
  struct Case {
    const char* what;
    int kind, price, effect_a, effect_b;
    TILE_DATA auto_building;
    const ORDINANCE_DATA* ordinance;
    int want_draws;
  } cases[] = {
      {"too early: six single draws", 0, 0, 5, 5, Building("x", 1, 1, 1999), nullptr, 6},
      {"too demanding: six single draws", 0, 0, 5, 5, Building("x", 9, 1, 1965), nullptr, 6},
      {"no influence", 0, 0, 0, 0, Building("x", 0, 0, 1965), nullptr, 0},
      {"priced tile", 0, 10, 5, 5, Building("x", 1, 1, 1965), nullptr, 0},
      {"built tile", 1, 0, 5, 5, Building("x", 1, 1, 1965), nullptr, 0},
      {"ordinance budget 2.5", 0, 0, 5, 5, Building("x", 1, 1, 1999), &even, 5},
      {"ordinance budget 4.0", 0, 0, 5, 5, Building("x", 1, 1, 1999), &strong, 8},
      // With an ordinance a success does not end the tile: two draws each.
      {"ordinance, passing tests", 0, 0, 5, 5, Building("x", 5, 5, 1965), &even, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto town = MakeTown();
    TILE_DATA& t = town->Tile(4, 7);
    t.kind = c.kind;
    t.price = c.price;
    t.effect_a = c.effect_a;
    t.effect_b = c.effect_b;
    const std::vector<TILE_DATA> autos{c.auto_building};
    EXPECT_EQ(CountDraws(77, [&](TOWN_RANDOM& random) { GrowBuildings(*town, autos, c.ordinance, random); }),
              c.want_draws);
  }
}

TEST(GrowBuildings, AttemptsFollowTheBudgetUpToTheCap) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float a, b;  // effect_a_factor, effect_b_factor
    int want_attempts;
  } cases[] = {
      {"budget 0.25", 0.1f, 0.1f, 1},
      {"budget 2.8 (greening)", 1.6f, 0.8f, 6},
      {"budget 4.0", 1.0f, 2.0f, 8},
      {"budget 49.5", 1.5f, 32.0f, 99},
      {"budget 50", 2.0f, 32.0f, 100},
      // The counter of half steps would stall at 2^23 and never reach these.
      {"a factor of 1e30", 1e30f, 1.0f, kMaxGrowthAttempts},
      {"b factor of 9e6", 1.0f, 9e6f, kMaxGrowthAttempts},
      {"an infinite factor", inf, 1.0f, kMaxGrowthAttempts},
      {"a factor of -1e30", -1e30f, 1.0f, 0},
      {"budget -0.5", 1.0f, -1.0f, 0},
      {"not a number", nan, 1.0f, 0},
      {"infinities that cancel", inf, -inf, 0},
  };
  EXPECT_EQ(GrowthAttempts(nullptr), 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ORDINANCE_DATA o = Ordinance(c.a, c.b);
    EXPECT_EQ(GrowthAttempts(&o), c.want_attempts);
    // The hostile budgets are played in a child process below.
    if (!(std::fabs(1.5f * c.b + c.a) <= 50.0f)) continue;
    // One building draw per attempt when every candidate is too early.
    auto town = MakeTown();
    town->Tile(6, 1).effect_a = 5;
    town->Tile(6, 1).effect_b = 5;
    const std::vector<TILE_DATA> autos{Building("x", 1, 1, 1999)};
    EXPECT_EQ(CountDraws(31, [&](TOWN_RANDOM& random) { GrowBuildings(*town, autos, &o, random); }),
              c.want_attempts);
  }
}

// Three year ends under `o` on a town with influence everywhere and
// candidates that pass every test; 0 when the town the save file takes back
// is the one played. An alarm ends the process should it hang.
int ThreeHostileYears(const ORDINANCE_DATA& o) {
  alarm(10);
  auto town = MakeTown();
  town->ordinance = 0;
  for (TILE_DATA& t : town->tiles) {
    t.effect_a = 40;
    t.effect_b = 40;
    t.residents = 1000;
  }
  const std::vector<TILE_DATA> autos{Building("p", 1, 1, 1965, 0, 500), Building("q", 2, 3, 1965, 0, 900)};
  TOWN_RANDOM random(3);
  for (int year = 0; year < 3; ++year) {
    RunYearStep(*town, Building("home", 2, 3, 1965, 1, 30), year, year, autos, &o, random);
  }
  auto copy = std::make_unique<TOWN_DATA>();
  const bool taken = LoadTownFromBytes(*copy, reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA));
  const bool same = std::memcmp(copy.get(), town.get(), sizeof(TOWN_DATA)) == 0;
  return taken && same && town->year == 1968 ? 0 : 1;
}

// A year end on an ordinance with a hostile factor finishes at once and
// leaves a town the save file takes back. Each runs in a child process, so
// that a hang fails the test instead of stalling it.
TEST(YearStep, HostileOrdinanceFactorsFinishAndKeepTheTownWhole) {
  const float values[] = {1e30f, std::numeric_limits<float>::infinity(), 9e6f, -1e30f,
                          std::numeric_limits<float>::quiet_NaN()};
  for (int field = 0; field < 5; ++field) {
    for (float v : values) {
      SCOPED_TRACE(testing::Message() << "factor " << field << " = " << v);
      float f[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
      f[field] = v;
      const ORDINANCE_DATA o = Ordinance(f[0], f[1], f[2], f[3], f[4]);
      EXPECT_EXIT(std::exit(ThreeHostileYears(o)), testing::ExitedWithCode(0), "");
    }
  }
}

TEST(GrowBuildings, ChanceAtThresholdsEndsTileOnSuccess) {
  // Values equal to the thresholds (a = 4): pa = pb = 5, a success needs a
  // draw mod 100 of at most 5, and a success ends the tile.
  int grown = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    auto town = MakeTown();
    TILE_DATA& t = town->Tile(2, 2);
    t.effect_a = 4;
    t.effect_b = 4;
    const std::vector<TILE_DATA> autos{Building("grown", 4, 4, 1965, 0, 12)};

    TOWN_RANDOM random(seed);
    int want_draws = 0;
    bool want_grown = false;
    for (int attempt = 0; attempt < 6 && !want_grown; ++attempt) {
      random.Next();  // building pick (one candidate)
      want_grown = random.Next() % 100 <= 5;
      want_draws += 2;
    }
    const int draws =
        CountDraws(seed, [&](TOWN_RANDOM& random) { GrowBuildings(*town, autos, nullptr, random); });
    EXPECT_EQ(draws, want_draws) << "seed " << seed;
    EXPECT_EQ(std::strcmp(town->Tile(2, 2).name, "grown") == 0, want_grown) << "seed " << seed;
    grown += want_grown ? 1 : 0;
    if (want_grown) {
      EXPECT_EQ(town->Tile(2, 2).residents, 12);
    }
  }
  // The seeds cover both outcomes.
  EXPECT_GT(grown, 0);
  EXPECT_LT(grown, 40);
}

// With an ordinance, every attempt of the budget runs: a success replaces the
// building put before, and the next attempt's tests read the values the new
// building brought. The chance is random / 100 (0..327), not random mod 100.
// A small model of the rule replays the draws of each seed.
TEST(GrowBuildings, OrdinanceAttemptsReadTheNewBuildingAndDivideTheDraw) {
  // Factors 1: five attempts on a tile of values 2, 2. "small" leaves values
  // 1, 1 on which "big" fails its thresholds.
  const ORDINANCE_DATA o = Ordinance(1.0f, 1.0f);
  const std::vector<TILE_DATA> autos{Building("small", 1, 1, 1965), Building("big", 2, 2, 1965)};
  int both_grown = 0, blocked_after_small = 0, missed_by_mod = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    auto town = MakeTown();
    town->Tile(7, 3).effect_a = 2;
    town->Tile(7, 3).effect_b = 2;

    TOWN_RANDOM random(seed);
    int a = 2, b = 2, draws = 0;
    std::string name;
    bool small_seen = false, big_after_small = false;
    for (int attempt = 0; attempt < 5; ++attempt) {
      const TILE_DATA& c = autos[random.Next() % 2];
      ++draws;
      if (b < c.effect_b || a < c.effect_a) {
        blocked_after_small += small_seen ? 1 : 0;
        continue;
      }
      const int p = (SuitabilityB(b, c.effect_b, 1.0f) + SuitabilityA(a, c.effect_a, 1.0f)) / 2;
      const int draw = random.Next();
      ++draws;
      if (draw % 100 <= p && draw / 100 > p) ++missed_by_mod;
      if (draw / 100 <= p) {
        big_after_small = big_after_small || (small_seen && c.effect_a == 2);
        small_seen = small_seen || c.effect_a == 1;
        name = c.name;
        a = c.effect_a;
        b = c.effect_b;
      }
    }
    both_grown += big_after_small ? 1 : 0;
    EXPECT_EQ(CountDraws(seed, [&](TOWN_RANDOM& random) { GrowBuildings(*town, autos, &o, random); }), draws)
        << "seed " << seed;
    auto again = MakeTown();
    again->Tile(7, 3).effect_a = 2;
    again->Tile(7, 3).effect_b = 2;
    random.Seed(seed);
    GrowBuildings(*again, autos, &o, random);
    EXPECT_EQ(std::string(again->Tile(7, 3).name), name.empty() ? "" : name) << "seed " << seed;
    EXPECT_EQ(again->Tile(7, 3).effect_a, a) << "seed " << seed;
  }
  // The seeds reach both rules: attempts turned away by the new building's
  // values, and draws that only the mod rule would have taken.
  EXPECT_GT(blocked_after_small, 0);
  EXPECT_GT(missed_by_mod, 0);
  EXPECT_EQ(both_grown, 0);  // "big" can never follow "small"
}

// Without an ordinance, each threshold is compared with the tile value of its
// own kind; tiles whose two values differ show it.
TEST(GrowBuildings, EachThresholdMeetsItsOwnTileValue) {
  struct Case {
    int tile_a, tile_b;
    int auto_a, auto_b;
    bool grows;
  } cases[] = {
      {9, 1, 6, 1, true},                        // pa = pb = 95
      {1, 9, 1, 6, true},  {1, 9, 6, 1, false},  // each threshold exceeds its own value
      {9, 1, 1, 6, false}, {9, 2, 6, 3, false},  // effect_b short by one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tile " << c.tile_a << "/" << c.tile_b << ", auto " << c.auto_a << "/"
                                    << c.auto_b);
    auto town = MakeTown();
    town->Tile(2, 8).effect_a = c.tile_a;
    town->Tile(2, 8).effect_b = c.tile_b;
    const std::vector<TILE_DATA> autos{Building("grown", c.auto_a, c.auto_b, 1965)};
    // A chance of 96 in 100 per attempt: six failures in a row would need
    // draws this seed does not make.
    const int draws =
        CountDraws(4, [&](TOWN_RANDOM& random) { GrowBuildings(*town, autos, nullptr, random); });
    EXPECT_EQ(std::strcmp(town->Tile(2, 8).name, "grown") == 0, c.grows);
    if (!c.grows) EXPECT_EQ(draws, 6);
  }
}

// Growth belongs to the year that ends: a building offered from the next year
// cannot grow at this year end, and can at the next one.
TEST(YearStep, GrowthRunsBeforeTheYearAdvances) {
  const std::vector<TILE_DATA> autos{Building("grown", 2, 2, 1966)};
  struct Case {
    int year;
    bool grows;
  } cases[] = {{1965, false}, {1966, true}};
  for (const Case& c : cases) {
    auto town = MakeTown();
    town->year = c.year;
    TOWN_RANDOM random(8);
    // The player's building at (0, 0) gives (1, 1) values 3, 3: 95 in 100.
    RunYearStep(*town, Building("home", 3, 3, 1965, 1), 0, 0, autos, nullptr, random);
    EXPECT_EQ(std::strcmp(town->Tile(1, 1).name, "grown") == 0, c.grows) << c.year;
    EXPECT_EQ(town->year, c.year + 1);
  }
}

// The economy's small constant 1.0002 shows where the change crosses an
// integer: a fall of 299.98 keeps one point more than a fall of 300, and
// toward zero a negative total truncates up.
TEST(TownFigures, EconomyConstantShowsInTheTruncation) {
  struct Case {
    int economy, tax_rate, history;
    int want_economy;
  } cases[] = {
      {100, 20, 1, -199},  // average 4.8: change -299.98
      {-10, 20, 20, -5},   // average 20: change +4.08
      {500, 3, 3, 500},    // +0.612 truncated away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "E " << c.economy << ", tax " << c.tax_rate);
    auto town = MakeTown();
    town->year = 1970;
    town->economy_points = c.economy;
    town->tax_rate = c.tax_rate;
    for (int& t : town->tax_history) t = c.history;
    ComputeTownFigures(*town, nullptr);
    EXPECT_EQ(town->economy_points, c.want_economy);
  }
}

TEST(GrowBuildings, GrownBuildingSpreadsNothingAndNoAutosMeansNoGrowth) {
  auto town = MakeTown();
  town->Tile(3, 3).effect_a = 3;
  town->Tile(3, 3).effect_b = 3;
  // Thresholds 2 on tile values 3 (= m): 95 of 100 per attempt.
  const std::vector<TILE_DATA> autos{Building("grown", 2, 2, 1965)};
  TOWN_RANDOM random(5);
  GrowBuildings(*town, autos, nullptr, random);
  EXPECT_STREQ(town->Tile(3, 3).name, "grown");
  EXPECT_EQ(town->Tile(3, 3).effect_a, 2);
  EXPECT_EQ(town->Tile(3, 4).effect_a, 0);

  auto empty_town = MakeTown();
  empty_town->Tile(3, 3).effect_a = 100;
  EXPECT_EQ(CountDraws(9, [&](TOWN_RANDOM& random) { GrowBuildings(*empty_town, {}, nullptr, random); }), 0);
  EXPECT_EQ(empty_town->Tile(3, 3).effect_a, 100);
}

TEST(CalendarEvents, RebuildFirstMatchingTileAndRaiseNotice) {
  const std::string station = texts::kStationName.Get();
  const std::string hall = texts::kTownHallName.Get();
  auto town = MakeTown();
  town->year = 1970;
  std::strcpy(town->Tile(1, 2).name, (station.substr(0, 2) + "old").c_str());
  std::strcpy(town->Tile(6, 6).name, (station.substr(0, 2) + "later").c_str());
  std::strcpy(town->Tile(8, 1).name, hall.c_str());
  const std::vector<TILE_DATA> events{
      Building((station + "1").c_str(), 1, 2, 1970, 2),
      Building((station + "2").c_str(), 10, 20, 1970, 3),  // finds the same tile again
      Building((hall + "x").c_str(), 0, 0, 1971, 2),       // not this year
      Building("offer", 0, 0, 1970, 1),                    // offered, not applied
      Building("zz", 0, 0, 1970, 2),                       // matches no tile
  };
  EXPECT_EQ(ApplyCalendarEvents(*town, events), 1);
  EXPECT_STREQ(town->Tile(1, 2).name, (station + "2").c_str());
  EXPECT_EQ(std::strncmp(town->Tile(6, 6).name, (station.substr(0, 2) + "later").c_str(), 7), 0);
  // Spread twice: the first event's values, then the second's doubled in.
  EXPECT_EQ(town->Tile(1, 2).effect_b, 40);
  EXPECT_EQ(town->Tile(0, 1).effect_b, 2 + 20);
  EXPECT_EQ(town->Tile(2, 3).effect_b, 4 + 40);

  town->year = 1971;
  EXPECT_EQ(ApplyCalendarEvents(*town, events), 0);
  EXPECT_STREQ(town->Tile(8, 1).name, (hall + "x").c_str());
  town->year = 1972;
  EXPECT_EQ(ApplyCalendarEvents(*town, events), -1);
}

TEST(CalendarEvents, OfferedEventIsTheLastKindOneOfTheYear) {
  auto town = MakeTown();
  const std::vector<TILE_DATA> events{
      Building("a", 0, 0, 1965, 1), Building("b", 0, 0, 1965, 1), Building("c", 0, 0, 1965, 2),
      Building("d", 0, 0, 0, 1),    Building("e", 0, 0, 1966, 1),
  };
  EXPECT_EQ(FindOfferedEvent(*town, events), 1);
  town->year = 1966;
  EXPECT_EQ(FindOfferedEvent(*town, events), 4);
  town->year = 0;  // year 0 never offers
  EXPECT_EQ(FindOfferedEvent(*town, events), -1);
}

TEST(YearStep, PutsSpreadsAdvancesAndShiftsHistory) {
  struct Case {
    int year, want_year, want_continue;
  } cases[] = {{1965, 1966, 1}, {2014, 2015, 1}, {2015, 2016, 0}};
  for (const Case& c : cases) {
    auto town = MakeTown();
    town->year = c.year;
    town->years_passed = c.year - 1965;
    town->tax_rate = 7;
    town->tax_history[0] = 6;
    town->tax_history[1] = 5;
    town->tax_history[2] = 4;
    town->tax_history[3] = 3;
    town->Tile(5, 5).effect_a = 50;  // influence the new building replaces
    TOWN_RANDOM random;              // no buildings grow by themselves: nothing is drawn
    RunYearStep(*town, Building("home", 2, 3, 1965, 1, 30), 5, 5, {}, nullptr, random);
    EXPECT_EQ(town->year, c.want_year);
    EXPECT_EQ(town->years_passed, c.want_year - 1965);
    EXPECT_EQ(town->can_continue, c.want_continue);
    EXPECT_STREQ(town->Tile(5, 5).name, "home");
    EXPECT_EQ(town->Tile(5, 5).effect_a, 4);
    EXPECT_EQ(town->Tile(4, 4).effect_b, 3);
    EXPECT_EQ(town->Tile(6, 6).effect_b, 6);
    // Average tax (7 + 6 + 5 + 4 + 3) / 5 = 5: 30 residents make 6 people.
    EXPECT_EQ(town->population, 6);
    const int want_history[4] = {7, 6, 5, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(town->tax_history[i], want_history[i]);
  }
}
