// balance: plays many seeded games of the shipped content through the game's
// own yearly rules and prints, for a few simple ways of playing, how the towns
// are rated at the end.
//
//   balance [--game-dir DIR] [--games N] [--seed S] [--strategy NAME] [--show]
//           [--save YEAR FILE]
//
// --show prints the final map of the first game of each way of playing;
// --save writes the first game's town at the start of YEAR as a save file
// (2016: the finished town, which the game continues straight into the ending).
//
// DIR is a built game folder (default build/game). Each game starts as a new
// town does (the first event record of year 0 on a random tile near the
// centre) and plays 51 years: the calendar events, the offered building, the
// tune's random draw, the player's choice, then the year step. A way of
// playing is a rule for the building, a rule for the tile and a plan for the
// tax rate and the ordinance. The tool also reports every year in which a
// player had nothing to build (no affordable building and no offer: the game
// could not go on) and which station and town-hall rebuilds took place.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "platform/platform.h"
#include "resources/game_texts.h"
#include "rules/score.h"
#include "rules/simulation.h"
#include "town_state/town_data.h"

namespace {

struct Content {
  std::vector<TILE_DATA> mayor, autos, events;
  std::vector<CHARACTER_DATA> characters;
  std::vector<ORDINANCE_DATA> ordinances;
};

enum class Pick { kCheapest, kResidents, kRandom, kAlternate };
enum class Place { kInfluence, kRandom, kNeighbours };
enum class TaxPlan { kThree, kLow, kBubble };
enum class OrdinancePlan { kNone, kBoomThenPeople };

struct Strategy {
  const char* name;
  Pick pick;
  Place place;
  TaxPlan tax;
  OrdinancePlan ordinance;
};

// The ways of playing, from careless to thoughtful.
const Strategy kStrategies[] = {
    {"cheapest, tax 3", Pick::kCheapest, Place::kInfluence, TaxPlan::kThree, OrdinancePlan::kNone},
    {"random, tax 3", Pick::kRandom, Place::kRandom, TaxPlan::kThree, OrdinancePlan::kNone},
    {"most residents, tax 3", Pick::kResidents, Place::kInfluence, TaxPlan::kThree, OrdinancePlan::kNone},
    {"most residents, tax 1", Pick::kResidents, Place::kInfluence, TaxPlan::kLow, OrdinancePlan::kNone},
    {"most residents, tax plan", Pick::kResidents, Place::kInfluence, TaxPlan::kBubble, OrdinancePlan::kNone},
    {"most residents, tax plan, ordinances", Pick::kResidents, Place::kInfluence, TaxPlan::kBubble,
     OrdinancePlan::kBoomThenPeople},
    {"residents and effects, tax plan, ordinances", Pick::kAlternate, Place::kNeighbours, TaxPlan::kBubble,
     OrdinancePlan::kBoomThenPeople},
    {"most residents by neighbours, tax plan, ordinances", Pick::kResidents, Place::kNeighbours,
     TaxPlan::kBubble, OrdinancePlan::kBoomThenPeople},
};

bool IsGrass(const TILE_DATA& t) { return std::strcmp(t.name, texts::kGrassName) == 0; }
bool GrowsItself(const TILE_DATA& t) { return t.kind == 0 && t.price == 0; }

// The ordinance with the largest factor of one kind among those offered.
int BestOrdinance(const Content& c, int year, float ORDINANCE_DATA::*factor) {
  int best = -1;
  for (size_t i = 0; i < c.ordinances.size(); ++i) {
    const ORDINANCE_DATA& o = c.ordinances[i];
    if (o.first_year > year) continue;
    if (best < 0 || o.*factor > c.ordinances[static_cast<size_t>(best)].*factor) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The administration window's settings before the year's building.
void Administer(const Content& c, const Strategy& s, TOWN_DATA& town) {
  const int y = town.year;
  switch (s.tax) {
    case TaxPlan::kThree:
      town.tax_rate = 3;
      break;
    case TaxPlan::kLow:
      town.tax_rate = 1;
      break;
    case TaxPlan::kBubble:
      // The year end of a turn computes the figures of the next year: high
      // before and during the boom (new years 1986-1990), low from the burst on.
      town.tax_rate = (y >= 1980 && y <= 1989) ? 20 : 1;
      break;
  }
  town.ordinance = -1;
  if (s.ordinance == OrdinancePlan::kBoomThenPeople) {
    if (y >= 1985 && y <= 1993) {
      town.ordinance = BestOrdinance(c, y, &ORDINANCE_DATA::economy_factor);
    } else if (y >= 2005) {
      town.ordinance = BestOrdinance(c, y, &ORDINANCE_DATA::population_factor);
    }
  }
}

const TILE_DATA* ChooseBuilding(const Content& c, const Strategy& s, const TOWN_DATA& town) {
  std::vector<const TILE_DATA*> affordable;
  for (const TILE_DATA& b : c.mayor) {
    if (b.year <= town.year && b.price <= town.money) affordable.push_back(&b);
  }
  if (affordable.empty()) return nullptr;
  auto by = [&](auto key) {
    return *std::max_element(affordable.begin(), affordable.end(),
                             [&](const TILE_DATA* a, const TILE_DATA* b) { return key(a) < key(b); });
  };
  auto most_residents = [&] {
    return by([](const TILE_DATA* b) { return int64_t{b->residents} * 1000000 - b->price; });
  };
  switch (s.pick) {
    case Pick::kCheapest:
      return by([](const TILE_DATA* b) { return -int64_t{b->price}; });
    case Pick::kResidents:
      return most_residents();
    case Pick::kRandom:
      return affordable[static_cast<size_t>(platform::RandomInt(static_cast<int>(affordable.size()) - 1))];
    case Pick::kAlternate:
      if (town.year % 2 == 0) return most_residents();
      return by(
          [](const TILE_DATA* b) { return int64_t{b->effect_a + b->effect_b} * 1000000 + b->residents; });
  }
  return affordable.front();
}

// The tile for building b: a free tile (kind 0 or less).
int ChooseTile(const Strategy& s, const TOWN_DATA& town, const TILE_DATA& b) {
  std::vector<int> free_tiles;
  for (int i = 0; i < 100; ++i) {
    if (town.tiles[i].kind <= 0) free_tiles.push_back(i);
  }
  if (free_tiles.empty()) return -1;
  if (s.place == Place::kRandom) {
    std::vector<int> grass;
    for (int i : free_tiles) {
      if (IsGrass(town.tiles[i])) grass.push_back(i);
    }
    const std::vector<int>& from = grass.empty() ? free_tiles : grass;
    return from[static_cast<size_t>(platform::RandomInt(static_cast<int>(from.size()) - 1))];
  }
  int best = -1;
  int64_t best_score = 0;
  for (int i : free_tiles) {
    const TILE_DATA& t = town.tiles[i];
    int64_t score;
    if (s.place == Place::kInfluence) {
      // Grass with the most influence first, then grown buildings, then the
      // mayor's own buildings that house fewer people.
      if (IsGrass(t)) {
        score = 100000 + t.effect_a + t.effect_b;
      } else if (GrowsItself(t)) {
        score = 50000 - t.residents + t.effect_a + t.effect_b;
      } else {
        if (t.residents >= b.residents) continue;
        score = -int64_t{t.residents} * 10 - t.price / 100;
      }
    } else {
      // Where the building's effects reach the most land that can grow.
      int growing = 0;
      const int row = i / 10, column = i % 10;
      for (int r = row - 1; r <= row + 1; ++r) {
        for (int cc = column - 1; cc <= column + 1; ++cc) {
          if (r < 0 || r > 9 || cc < 0 || cc > 9 || (r == row && cc == column)) continue;
          if (GrowsItself(town.Tile(r, cc))) ++growing;
        }
      }
      const int64_t reach = int64_t{growing} * (b.effect_a + b.effect_b) * 10;
      if (GrowsItself(t)) {
        score = reach - t.residents + 1;
      } else {
        if (t.residents >= b.residents) continue;
        score = reach - int64_t{t.residents} * 3;
      }
    }
    if (best < 0 || score > best_score) {
      best = i;
      best_score = score;
    }
  }
  if (best < 0)
    best = free_tiles[static_cast<size_t>(platform::RandomInt(static_cast<int>(free_tiles.size()) - 1))];
  return best;
}

struct GameResult {
  TOWN_DATA town;
  int score = 0, population = 0, economy = 0;
  std::vector<int> stuck_years;
  std::vector<std::pair<int, int>> notices;  // (year, notice)
};

// With a save path, the town as it stands at the start of `save_year` is
// written there as a save file that the game can continue (to look at it).
std::string g_save_path;
int g_save_year = 2010;

GameResult PlayGame(const Content& c, const Strategy& s, uint32_t seed) {
  TOWN_RANDOM random(seed);
  platform::SeedRandomInt(seed);
  GameResult result;
  TOWN_DATA& town = result.town;
  StartNewTownRecord(town, c.events, random);
  // The town of the save year (the finished town for the last year).
  auto save_if_asked = [&town] {
    if (!g_save_path.empty() && town.year == g_save_year) {
      town.can_continue = 1;
      if (FILE* f = std::fopen(g_save_path.c_str(), "wb")) {
        std::fwrite(&town, sizeof town, 1, f);
        std::fclose(f);
      }
      g_save_path.clear();
    }
  };
  while (town.years_passed <= 50) {
    save_if_asked();
    // The start of the year.
    const YEAR_START start = StartYear(town, c.events, random);
    if (start.notice != -1) result.notices.push_back({town.year, start.notice});
    const int offered = start.offered_event;
    Administer(c, s, town);
    const TILE_DATA* chosen =
        offered >= 0 ? &c.events[static_cast<size_t>(offered)] : ChooseBuilding(c, s, town);
    if (chosen == nullptr) {
      // Nothing can be built: in the game the year cannot pass.
      result.stuck_years.push_back(town.year);
      break;
    }
    const int tile = ChooseTile(s, town, *chosen);
    if (tile < 0) {
      result.stuck_years.push_back(town.year);
      break;
    }
    PayForBuilding(town, *chosen);
    RunYearStep(town, *chosen, tile / 10, tile % 10, c.autos, OrdinanceInForce(town, c.ordinances), random);
  }
  if (town.years_passed > 50) save_if_asked();
  result.population = town.population;
  result.economy = town.economy_points;
  result.score = EvaluationScore(town.economy_points, town.population);
  return result;
}

// The residents of every tile of a finished town, with how many tiles are
// grass, grown by themselves and built by the mayor.
void ShowTown(const TOWN_DATA& town) {
  int grass = 0, grown = 0, built = 0;
  int64_t grown_residents = 0, built_residents = 0;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      const TILE_DATA& t = town.Tile(r, c);
      std::printf("%5d%c", t.residents, IsGrass(t) ? '.' : GrowsItself(t) ? '*' : ' ');
      if (IsGrass(t)) {
        ++grass;
      } else if (GrowsItself(t)) {
        ++grown;
        grown_residents += t.residents;
      } else {
        ++built;
        built_residents += t.residents;
      }
    }
    std::printf("\n");
  }
  std::printf("grass %d, grown %d (residents %lld), built %d (residents %lld)\n", grass, grown,
              static_cast<long long>(grown_residents), built, static_cast<long long>(built_residents));
}

bool LoadContent(Content* c) {
  bool ok = LoadBuildingFile(kMayorBuildingsPath, kMayorGroup, &c->mayor, nullptr);
  ok = LoadBuildingFile(kAutoBuildingsPath, kAutoGroup, &c->autos, nullptr) && ok;
  ok = LoadBuildingFile(kEventBuildingsPath, kEventGroup, &c->events, nullptr) && ok;
  ok = LoadCharacterFile(kCharactersPath, &c->characters) && ok;
  ok = LoadOrdinanceFile(kOrdinancesPath, &c->ordinances, nullptr) && ok;
  return ok && !c->mayor.empty() && !c->autos.empty() && !c->events.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string game_dir = "build/game";
  int games = 200;
  uint32_t first_seed = 1;
  std::string only;
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--game-dir" && i + 1 < argc) {
      game_dir = argv[++i];
    } else if (arg == "--games" && i + 1 < argc) {
      games = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--seed" && i + 1 < argc) {
      first_seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--save" && i + 2 < argc) {
      g_save_year = std::atoi(argv[++i]);
      g_save_path = argv[++i];
    } else if (arg == "--show") {
      show = true;
    } else if (arg == "--strategy" && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: balance [--game-dir DIR] [--games N] [--seed S] [--strategy NAME] [--show]\n"
                   "               [--save YEAR FILE]\n");
      return 2;
    }
  }
  platform::Config config;
  config.backend = platform::Backend::kHeadless;
  config.game_dir = game_dir;
  if (!platform::Init(config)) {
    std::fprintf(stderr, "balance: the headless platform did not start\n");
    return 1;
  }
  Content content;
  if (!LoadContent(&content)) {
    std::fprintf(stderr, "balance: the definition files in %s did not load\n", game_dir.c_str());
    platform::Shutdown();
    return 1;
  }
  std::printf("%d games per way of playing, seeds %u..%u, content of %s\n", games, first_seed,
              first_seed + static_cast<uint32_t>(games) - 1, game_dir.c_str());
  std::printf("%-52s %5s %4s %4s %4s %6s %6s %8s %7s %5s\n", "way of playing", "mean", "min", "med", "max",
              ">=50", "=100", "pop", "economy", "stuck");
  bool any_stuck = false;
  std::map<int, int> notice_years;  // year -> games in which a notice came
  for (const Strategy& s : kStrategies) {
    if (!only.empty() && only != s.name) continue;
    std::vector<int> scores;
    int64_t population = 0, economy = 0;
    int stuck = 0, first_stuck_year = 0;
    for (int g = 0; g < games; ++g) {
      const GameResult r = PlayGame(content, s, first_seed + static_cast<uint32_t>(g));
      scores.push_back(r.score);
      population += r.population;
      economy += r.economy;
      if (!r.stuck_years.empty()) {
        if (stuck == 0) first_stuck_year = r.stuck_years.front();
        ++stuck;
      }
      for (const auto& n : r.notices) notice_years[n.first * 2 + n.second]++;
      if (show && g == 0) ShowTown(r.town);
    }
    std::sort(scores.begin(), scores.end());
    double mean = 0;
    for (int v : scores) mean += v;
    mean /= games;
    const auto share = [&](int at_least) {
      return 100.0 *
             static_cast<double>(
                 std::count_if(scores.begin(), scores.end(), [&](int v) { return v >= at_least; })) /
             games;
    };
    std::printf("%-52s %5.1f %4d %4d %4d %5.0f%% %5.0f%% %8lld %7lld %5d", s.name, mean, scores.front(),
                scores[scores.size() / 2], scores.back(), share(50), share(100),
                static_cast<long long>(population / games), static_cast<long long>(economy / games), stuck);
    if (stuck > 0) {
      any_stuck = true;
      std::printf("  (first in %d)", first_stuck_year);
    }
    std::printf("\n");
  }
  std::printf("rebuild notices (year: station/town hall, games):");
  for (const auto& [key, count] : notice_years) {
    std::printf(" %d:%s %d", key / 2, key % 2 == 1 ? "station" : "town hall", count);
  }
  std::printf("\n%s\n", any_stuck ? "some games were stuck without a building to build"
                                  : "no game was stuck: every year had an affordable building or an offer");
  platform::Shutdown();
  return any_stuck ? 3 : 0;
}
