// The shipped content: the five definition files of the built game and the
// building sheets. They must give the game every line it shows, fit the talk
// window, keep the build list in order of year, keep every frame inside its
// sheet, and let every rebuild event find its tile in a played game.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "definitions/data_reader.h"
#include "definitions/definitions.h"
#include "platform/platform.h"
#include "resources/game_texts.h"
#include "support/test_support.h"
#include "rules/simulation.h"
#include "rules/town_random.h"
#include "town_state/town_data.h"

namespace {

using test_support::Sjis;

// The longest text a talk line (and so a description) can show.
constexpr size_t kMaxText = 499;
// The talk window shows four rows.
constexpr int kMaxRows = 4;

struct SheetHeader {
  int count = 0, width = 0, height = 0, down = 0, across = 0, total = 0;
  std::string image;
};

// A record as it stands in the file, before the loader bounds anything.
struct RawBuilding {
  std::string name, description;
  int year = 0, frame = 0;
};

// Reads a building file with the game's token reader, keeping the header and
// the raw texts that the loader would cut.
SheetHeader ReadBuildingFile(const char* path, std::vector<RawBuilding>* records) {
  DATA_READER reader;
  EXPECT_EQ(reader.Open(path), 0) << path;
  SheetHeader h;
  reader.NextWord();
  h.count = reader.Number();
  h.image = reader.NextWord();
  int* numbers[] = {&h.width, &h.height, &h.down, &h.across, &h.total};
  for (int* n : numbers) {
    reader.NextWord();
    *n = reader.Number();
  }
  for (int i = 0; i < h.count; ++i) {
    RawBuilding r;
    r.name = reader.NextWord();
    for (int field = 0; field < 7; ++field) {
      reader.NextWord();
      if (field == 2) r.year = reader.Number();
      if (field == 6) r.frame = reader.Number();
    }
    r.description = reader.NextText();
    records->push_back(r);
  }
  return h;
}

struct RawCharacter {
  std::string name;
  std::vector<std::string> lines;
};

std::vector<RawCharacter> ReadCharacterFile() {
  DATA_READER reader;
  EXPECT_EQ(reader.Open(kCharactersPath), 0);
  reader.NextWord();
  const int count = reader.Number();
  std::vector<RawCharacter> people;
  while (static_cast<int>(people.size()) < count) {
    const std::string word = reader.NextWord();
    if (word.empty()) break;
    if (word != "Character") continue;
    reader.NextWord();
    RawCharacter c;
    c.name = reader.NextWord();
    reader.NextWord();
    reader.NextWord();
    reader.NextWord();
    const int lines = reader.Number();
    for (int i = 0; i < lines; ++i) c.lines.push_back(reader.NextText());
    people.push_back(c);
  }
  return people;
}

int Rows(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

bool SameFirstCharacter(const char* a, const char* b) { return std::strncmp(a, b, 2) == 0; }

class ShippedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test_support::TempGameDir();
    session_ = new test_support::HeadlessSession(dir_->path());
    LoadBuildingFile(kMayorBuildingsPath, kMayorGroup, &mayor_, nullptr);
    LoadBuildingFile(kAutoBuildingsPath, kAutoGroup, &autos_, nullptr);
    LoadBuildingFile(kEventBuildingsPath, kEventGroup, &events_, nullptr);
    LoadCharacterFile(kCharactersPath, &characters_);
    LoadOrdinanceFile(kOrdinancesPath, &ordinances_, nullptr);
  }
  static void TearDownTestSuite() {
    delete session_;
    delete dir_;
    mayor_.clear();
    autos_.clear();
    events_.clear();
    characters_.clear();
    ordinances_.clear();
  }

  static test_support::TempGameDir* dir_;
  static test_support::HeadlessSession* session_;
  static std::vector<TILE_DATA> mayor_, autos_, events_;
  static std::vector<CHARACTER_DATA> characters_;
  static std::vector<ORDINANCE_DATA> ordinances_;
};

test_support::TempGameDir* ShippedContent::dir_ = nullptr;
test_support::HeadlessSession* ShippedContent::session_ = nullptr;
std::vector<TILE_DATA> ShippedContent::mayor_, ShippedContent::autos_, ShippedContent::events_;
std::vector<CHARACTER_DATA> ShippedContent::characters_;
std::vector<ORDINANCE_DATA> ShippedContent::ordinances_;

TEST_F(ShippedContent, CharactersHoldEveryLineTheGameShows) {
  ASSERT_GE(characters_.size(), 7u);
  struct Need {
    int character;
    std::vector<int> lines;
  };
  std::vector<Need> needs = {{0, {0, 1, 13, 14, 15, 16, 17, 18}}};
  for (int k = 1; k <= 6; ++k) {
    Need n{k, {}};
    for (int line = 0; line <= 72; ++line) n.lines.push_back(line);
    needs.push_back(n);
  }
  for (const Need& need : needs) {
    const CHARACTER_DATA& c = characters_[static_cast<size_t>(need.character)];
    EXPECT_GT(std::strlen(c.name), 0u) << "character " << need.character;
    EXPECT_GE(c.hair, 0);
    EXPECT_LE(c.hair, 20);
    EXPECT_GE(c.body, 0);
    EXPECT_LE(c.body, 6);
    for (int line : need.lines) {
      EXPECT_LT(line, c.line_count) << "character " << need.character << " line " << line;
      EXPECT_GT(std::strlen(c.lines[line]), 0u) << "character " << need.character << " line " << line;
    }
  }
  // The secretary is dressed as the picture set's secretary.
  EXPECT_EQ(characters_[0].body, 0);
  EXPECT_EQ(characters_[0].hair, 0);
}

TEST_F(ShippedContent, EveryTextFitsTheTalkWindow) {
  std::vector<std::pair<std::string, std::string>> texts;  // (what, text)
  const std::vector<RawCharacter> people = ReadCharacterFile();
  ASSERT_EQ(people.size(), characters_.size());
  for (size_t k = 0; k < people.size(); ++k) {
    texts.push_back({"name of character " + std::to_string(k), people[k].name});
    for (size_t i = 0; i < people[k].lines.size(); ++i) {
      texts.push_back({"character " + std::to_string(k) + " line " + std::to_string(i), people[k].lines[i]});
    }
  }
  for (const char* path : {kMayorBuildingsPath, kEventBuildingsPath}) {
    std::vector<RawBuilding> records;
    ReadBuildingFile(path, &records);
    for (const RawBuilding& r : records) texts.push_back({"description of " + r.name, r.description});
  }
  ASSERT_GT(texts.size(), 6u * 73u);
  for (const auto& [what, text] : texts) {
    EXPECT_LE(text.size(), kMaxText) << what;
    EXPECT_LE(Rows(text), kMaxRows) << what;
    EXPECT_FALSE(text.empty()) << what;
  }
}

TEST_F(ShippedContent, BuildingFramesLieInsideTheirSheets) {
  struct Sheet {
    const char* path;
    size_t loaded;
  };
  for (const Sheet& sheet :
       {Sheet{kMayorBuildingsPath, mayor_.size()}, Sheet{kAutoBuildingsPath, autos_.size()},
        Sheet{kEventBuildingsPath, events_.size()}}) {
    SCOPED_TRACE(sheet.path);
    std::vector<RawBuilding> records;
    const SheetHeader h = ReadBuildingFile(sheet.path, &records);
    EXPECT_EQ(static_cast<size_t>(h.count), sheet.loaded);
    EXPECT_EQ(h.width, 256);
    EXPECT_EQ(h.height, 512);
    EXPECT_LE(h.total, 100);
    EXPECT_LE(h.total, h.down * h.across);
    for (const RawBuilding& r : records) {
      EXPECT_GE(r.frame, 0) << r.name;
      EXPECT_LT(r.frame, h.total) << r.name;
      EXPECT_LE(r.name.size(), 255u) << r.name;
    }
    // The sheet itself holds every frame of the grid.
    const int picture = platform::LoadPicture(h.image.c_str());
    ASSERT_GT(picture, 0) << h.image;
    int w = 0, ht = 0;
    ASSERT_TRUE(platform::GetPictureSize(picture, &w, &ht));
    EXPECT_EQ(w, h.across * h.width);
    EXPECT_EQ(ht, h.down * h.height);
    platform::DeletePicture(picture);
  }
}

TEST_F(ShippedContent, BuildListIsInOrderOfYearAndTheFirstYearCanAlwaysBuild) {
  ASSERT_FALSE(mayor_.empty());
  for (size_t i = 1; i < mayor_.size(); ++i) {
    EXPECT_LE(mayor_[i - 1].year, mayor_[i].year) << i;
  }
  int from_the_start = 0;
  int cheapest = INT32_MAX;
  for (const TILE_DATA& b : mayor_) {
    if (b.year <= 1965) {
      ++from_the_start;
      cheapest = std::min(cheapest, b.price);
    }
  }
  EXPECT_GE(from_the_start, 4);
  // Every year brings at least 500, so a building of that price or less can
  // be paid in every year: no town is ever left without a way to end its year.
  EXPECT_LE(cheapest, 500);
  // Growth needs buildings of the first year, free land they may grow on
  // again (price 0, kind 0), and new kinds in later eras.
  ASSERT_FALSE(autos_.empty());
  EXPECT_TRUE(std::any_of(autos_.begin(), autos_.end(), [](const TILE_DATA& a) { return a.year <= 1965; }));
  EXPECT_TRUE(std::any_of(autos_.begin(), autos_.end(), [](const TILE_DATA& a) { return a.year >= 2000; }));
  for (const TILE_DATA& a : autos_) {
    EXPECT_EQ(a.price, 0) << a.name;
    EXPECT_EQ(a.kind, 0) << a.name;
  }
}

TEST_F(ShippedContent, StartingBuildingIsTheStationAndCannotBeBuiltOver) {
  const auto start =
      std::find_if(events_.begin(), events_.end(), [](const TILE_DATA& e) { return e.year == 0; });
  ASSERT_NE(start, events_.end());
  EXPECT_TRUE(SameFirstCharacter(start->name, texts::kStationName));
  EXPECT_GT(start->kind, 0);
  // No other building may be taken for the station or the town hall.
  for (const std::vector<TILE_DATA>* table : {&mayor_, &autos_}) {
    for (const TILE_DATA& b : *table) {
      EXPECT_FALSE(SameFirstCharacter(b.name, texts::kStationName)) << b.name;
      EXPECT_FALSE(SameFirstCharacter(b.name, texts::kTownHallName)) << b.name;
    }
  }
}

TEST_F(ShippedContent, OrdinancesAreInOrderOfYearAndEachIsATradeOff) {
  ASSERT_GE(ordinances_.size(), 5u);
  for (size_t i = 0; i < ordinances_.size(); ++i) {
    const ORDINANCE_DATA& o = ordinances_[i];
    if (i > 0) {
      EXPECT_LE(ordinances_[i - 1].first_year, o.first_year);
    }
    EXPECT_GE(o.accessory, -1) << o.name;
    EXPECT_LE(o.accessory, 2) << o.name;
    const float factors[] = {o.effect_a_factor, o.effect_b_factor, o.economy_factor, o.income_factor,
                             o.population_factor};
    EXPECT_GT(*std::max_element(std::begin(factors), std::end(factors)), 1.0f) << o.name;
    EXPECT_LT(*std::min_element(std::begin(factors), std::end(factors)), 1.0f) << o.name;
  }
}

// How a test town is played: the building, the tile and the administration.
struct PlayRule {
  const char* name;
  bool cheapest;    // else the most residents
  bool tax_plan;    // else tax 3 all along
  bool ordinances;  // the economy ordinance through the boom, then the population one
};

// Plays a new town for 51 years through the game's yearly rules, as the
// balance tool does: at the start of each year `before_events` sees the town,
// then the calendar events, the offer, the tune's draw, the administration,
// the building on the free tile with the most influence (grass first) and the
// year step. Returns the finished town.
template <typename BeforeEvents>
std::unique_ptr<TOWN_DATA> PlayTown(uint32_t seed, const PlayRule& rule, const std::vector<TILE_DATA>& mayor,
                                    const std::vector<TILE_DATA>& autos, const std::vector<TILE_DATA>& events,
                                    const std::vector<ORDINANCE_DATA>& ordinances,
                                    BeforeEvents before_events) {
  TOWN_RANDOM random(seed);
  auto town = std::make_unique<TOWN_DATA>();
  town->MakeBlankTown();
  const auto start =
      std::find_if(events.begin(), events.end(), [](const TILE_DATA& e) { return e.year == 0; });
  EXPECT_NE(start, events.end());
  if (start == events.end()) return town;
  const int column = 3 + random.Next() % 4;
  const int row = 3 + random.Next() % 4;
  town->PutBuilding(row, column, *start);
  auto best_ordinance = [&](float ORDINANCE_DATA::*factor) {
    int best = -1;
    for (size_t i = 0; i < ordinances.size(); ++i) {
      if (ordinances[i].first_year > town->year) continue;
      if (best < 0 || ordinances[i].*factor > ordinances[static_cast<size_t>(best)].*factor)
        best = static_cast<int>(i);
    }
    return best;
  };
  while (town->years_passed <= 50) {
    before_events(*town);
    ApplyCalendarEvents(*town, events);
    const int offered = FindOfferedEvent(*town, events);
    random.Next();  // the tune of the year
    const int y = town->year;
    town->tax_rate = rule.tax_plan ? ((y >= 1980 && y <= 1989) ? 20 : 1) : 3;
    town->ordinance = -1;
    if (rule.ordinances && y >= 1985 && y <= 1993)
      town->ordinance = best_ordinance(&ORDINANCE_DATA::economy_factor);
    if (rule.ordinances && y >= 2005) town->ordinance = best_ordinance(&ORDINANCE_DATA::population_factor);
    const TILE_DATA* chosen = nullptr;
    if (offered >= 0) {
      chosen = &events[static_cast<size_t>(offered)];
    } else {
      for (const TILE_DATA& b : mayor) {
        if (b.year > y || b.price > town->money) continue;
        const bool better =
            chosen == nullptr || (rule.cheapest ? b.price < chosen->price : b.residents > chosen->residents);
        if (better) chosen = &b;
      }
    }
    EXPECT_NE(chosen, nullptr) << "nothing to build in " << y;
    if (chosen == nullptr) return town;
    int target = -1;
    long best = 0;
    for (int i = 0; i < 100; ++i) {
      const TILE_DATA& t = town->tiles[i];
      if (t.kind > 0) continue;
      const bool grass = std::strcmp(t.name, texts::kGrassName) == 0;
      const long score = (grass ? 1000000L : 0L) + t.effect_a + t.effect_b - t.residents;
      if (target < 0 || score > best) {
        target = i;
        best = score;
      }
    }
    EXPECT_GE(target, 0);
    if (target < 0) return town;
    town->money -= chosen->price;
    RunYearStep(*town, *chosen, target / 10, target % 10, autos, OrdinanceInForce(*town, ordinances), random);
  }
  return town;
}

int Score(const TOWN_DATA& town) {
  int score = 0;
  for (const auto& [at, points] : {std::pair{500, 5}, {1000, 5}, {2000, 5}, {3500, 5}, {5000, 10}}) {
    score += town.economy_points >= at ? points : 0;
  }
  for (const auto& [at, points] :
       {std::pair{5000, 10}, {10000, 10}, {20000, 10}, {35000, 10}, {45000, 10}, {60000, 20}}) {
    score += town.population >= at ? points : 0;
  }
  return score;
}

// Every rebuild event of a played town finds its tile and raises the notice
// of its kind (a station or the town hall) in its year.
TEST_F(ShippedContent, EveryRebuildEventFindsItsTileInAPlayedGame) {
  std::vector<const TILE_DATA*> rebuilds;
  for (const TILE_DATA& e : events_) {
    if (e.kind > 1 && e.year != 0) rebuilds.push_back(&e);
  }
  ASSERT_FALSE(rebuilds.empty());
  bool station_seen = false, town_hall_seen = false;
  for (uint32_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    int found = 0;
    const PlayRule rule{"most residents", false, false, false};
    auto town = PlayTown(seed, rule, mayor_, autos_, events_, ordinances_, [&](const TOWN_DATA& t) {
      int expected_notice = -1;
      for (const TILE_DATA* e : rebuilds) {
        if (e->year != t.year) continue;
        const bool has_tile = std::any_of(std::begin(t.tiles), std::end(t.tiles), [&](const TILE_DATA& tile) {
          return SameFirstCharacter(tile.name, e->name);
        });
        EXPECT_TRUE(has_tile) << "no tile for the event of " << e->year;
        found += has_tile ? 1 : 0;
        if (SameFirstCharacter(e->name, texts::kStationName)) expected_notice = 1;
        if (SameFirstCharacter(e->name, texts::kTownHallName) && expected_notice != 1) expected_notice = 0;
      }
      // The notice the year's events will raise, checked on a copy.
      auto copy = std::make_unique<TOWN_DATA>(t);
      const int notice = ApplyCalendarEvents(*copy, events_);
      EXPECT_EQ(notice, expected_notice) << t.year;
      station_seen |= notice == 1;
      town_hall_seen |= notice == 0;
    });
    EXPECT_EQ(found, static_cast<int>(rebuilds.size()));
    EXPECT_EQ(town->year, 2016);
  }
  EXPECT_TRUE(station_seen);
  EXPECT_TRUE(town_hall_seen);
}

// The numbers make a game: a careless mayor ends low, a mayor who builds
// homes, plans the tax around the boom and uses the ordinances can reach full
// marks, and each step of care is worth points.
TEST_F(ShippedContent, CarelessTownsScoreLowAndAPlannedTownCanReachFullMarks) {
  struct Case {
    PlayRule rule;
    int min_score, max_score;  // over the seeds
    bool reaches_full_marks;
  };
  const Case cases[] = {
      {{"cheapest, tax 3", true, false, false}, 0, 20, false},
      {{"most residents, tax 3", false, false, false}, 15, 45, false},
      {{"most residents, tax plan", false, true, false}, 40, 90, false},
      {{"most residents, tax plan, ordinances", false, true, true}, 70, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule.name);
    bool full = false;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      auto town = PlayTown(seed, c.rule, mayor_, autos_, events_, ordinances_, [](const TOWN_DATA&) {});
      const int score = Score(*town);
      EXPECT_GE(score, c.min_score) << "seed " << seed;
      EXPECT_LE(score, c.max_score) << "seed " << seed;
      full |= score == 100;
    }
    EXPECT_EQ(full, c.reaches_full_marks);
  }
}

}  // namespace
