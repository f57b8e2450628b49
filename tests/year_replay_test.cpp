// Plays the first years of a new town through real clicks at the real
// coordinates, frame by frame on the headless back end, and checks the save
// file written at each year end against figures computed here from the town
// before the year end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "shell/game_manager.h"
#include "support/test_support.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"

namespace {

TILE_DATA Record(const char* name, int residents, int price, int kind, int a, int b, int year) {
  TILE_DATA r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.name, name);
  std::strcpy(r.description, name);
  r.residents = residents;
  r.price = price;
  r.kind = kind;
  r.effect_a = a;
  r.effect_b = b;
  r.year = year;
  r.sprite.graphic_group = 80;
  return r;
}

// Figures of the year end, computed from the town as it was paid for and the
// tiles as they were saved.
struct Expected {
  int population, money, economy;
};

Expected FiguresFor(const TOWN_DATA& before, const TOWN_DATA& saved) {
  const int tax = before.tax_rate;
  const float average = static_cast<float>(tax + before.tax_history[0] + before.tax_history[1] +
                                           before.tax_history[2] + before.tax_history[3]) /
                        5.0f;
  int population = 0;
  for (const TILE_DATA& t : saved.tiles) {
    const float share = static_cast<float>(t.residents) / average;
    population = static_cast<int>(static_cast<float>(population) + share);
  }
  const int e = before.economy_points;
  const long long product = static_cast<long long>(e) * population;
  const int k = static_cast<int>(static_cast<float>(product) / -250000.0f);
  const int inc = population / 2 - k;
  const int money = before.money + 500 + static_cast<int>(static_cast<float>(inc) * average);
  const int year = before.year + 1;
  float factor = 1.0002f;
  if (year >= 1986 && year <= 1990) factor = 2.5f;
  if (year >= 1991 && year <= 1993) factor = 0.3f;
  const float h = average * factor;
  const float base = 100.0f * h - 99.0f * static_cast<float>(tax);
  const float fe = static_cast<float>(e);
  const float d = e != 0 ? (base * fe / 5.0f) / fe : base / 5.0f;
  return {population, money, static_cast<int>(static_cast<float>(e) + d)};
}

class YearReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetBackgroundColour(0, 175, 143);
    manager_ = new GAME_MANAGER(NewScene, std::nullopt);
    manager_->graphics->LoadImages();
    game_ = new GAME_MAIN(manager_->Context());
    manager_->scene = game_;
    BUILD_WINDOW* bw = game_->build_window;
    auto unusable = [](const std::vector<TILE_DATA>& table) {
      return table.empty() || table[0].name[0] == '\0';  // missing file or picture sheet
    };
    if (unusable(bw->mayor_buildings) || unusable(bw->auto_buildings) || unusable(bw->event_buildings)) {
      // No built content: a small table of our own.
      bw->mayor_buildings = {Record("house", 30, 400, 1, 2, 1, 1965), Record("shop", 10, 900, 1, 1, 3, 1965),
                             Record("school", 0, 1500, 1, 4, 2, 1967)};
      bw->auto_buildings = {Record("cottage", 12, 0, 0, 1, 1, 1965), Record("stall", 4, 0, 0, 2, 1, 1965),
                            Record("villa", 40, 0, 0, 4, 4, 1966)};
      bw->event_buildings = {Record("hall", 0, 0, 2, 0, 0, 0), Record("fair", 0, 2500, 1, 3, 3, 1967)};
      bw->mayor_count = static_cast<int>(bw->mayor_buildings.size());
      bw->auto_count = static_cast<int>(bw->auto_buildings.size());
      bw->event_count = static_cast<int>(bw->event_buildings.size());
    }
    manager_->town_random.Seed(2026);
    platform::SeedRandomInt(2026);
    game_->StartNewTown();
  }
  void TearDown() override { delete manager_; }

  // One frame of the game with the mouse as given.
  void Frame(int x, int y, int buttons) {
    platform::headless::SetMouse(x, y, buttons);
    manager_->input->Sample();
    platform::ClearScreen();
    game_->Update();
    ASSERT_FALSE(manager_->Context().request->Pending()) << "the town-play scene stays";
    ++frames_;
  }
  void Click(int x, int y) {
    Frame(x, y, 1);
    Frame(x, y, 0);
  }
  // Idle frames until `done` holds (at most `limit`).
  void WaitFor(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit && !done(); ++i) Frame(640, 700, 0);
    ASSERT_TRUE(done()) << "waited " << limit << " frames";
  }

  // A free tile whose tested point lies on screen away from the arrows and
  // the buttons; -1 when there is none.
  int FreeTile() const {
    for (int n = 0; n < 100; ++n) {
      const TILE_DATA& t = game_->town->tiles[n];
      const float x = t.sprite.x, y = t.sprite.y + 192.0f;
      if (t.kind > 0 || x < 300 || x > 1100 || y < 120 || y > 500) continue;
      return n;
    }
    return -1;
  }

  test_support::TempGameDir dir_{true};
  test_support::HeadlessSession session_{dir_.path()};
  GAME_MANAGER* manager_ = nullptr;
  GAME_MAIN* game_ = nullptr;
  int frames_ = 0;
};

TEST_F(YearReplayTest, FiveYearsThroughTheMouse) {
  BUILD_WINDOW* bw = game_->build_window;
  TOWN_DATA* town = game_->town;
  ASSERT_EQ(game_->mode, TownMode::kOpening);
  ASSERT_EQ(town->year, 1965);

  // The opening: fade-in, then two lines clicked away.
  WaitFor([&] { return manager_->graphics->fade_level < 0; });
  Click(640, 400);
  EXPECT_EQ(game_->mode, TownMode::kOpening);
  Click(640, 400);
  EXPECT_EQ(game_->mode, TownMode::kPlay);

  int grown = 0;
  int offered = 0;
  for (int year = 0; year < 5; ++year) {
    SCOPED_TRACE("year " + std::to_string(1965 + year));
    // Start of the year; an event notice is clicked away after its fade-in.
    WaitFor([&] {
      if (game_->mode == TownMode::kEventNotice && manager_->graphics->fade_level < 0) Click(640, 400);
      return game_->mode == TownMode::kPlay && bw->turn_started && bw->state == BuildState::kIdle;
    });

    // The build button opens the list.
    Click(185, 280);
    ASSERT_EQ(bw->state, BuildState::kList);
    int row = 0;
    int price = 0;
    if (bw->offered_event != -1) {
      ++offered;
      price = bw->event_buildings[static_cast<size_t>(bw->offered_event)].price;
    } else {
      // The first row on the first page the town can afford.
      row = -1;
      for (int i = 0; i < 5 && i < bw->mayor_count; ++i) {
        const TILE_DATA& b = bw->mayor_buildings[static_cast<size_t>(i)];
        if (b.year <= town->year && b.price <= town->money) {
          row = i;
          price = b.price;
          break;
        }
      }
      ASSERT_GE(row, 0) << "nothing affordable";
    }
    Click(640, 200 + 64 * row);
    Click(384, 616);
    ASSERT_EQ(bw->state, BuildState::kConfirm);
    Click(100, 650);  // shows the buttons
    Click(540, 250);  // yes
    ASSERT_EQ(bw->state, BuildState::kTile);
    const int tile = FreeTile();
    ASSERT_GE(tile, 0);
    const TILE_DATA& target = town->tiles[tile];
    Click(static_cast<int>(target.sprite.x), static_cast<int>(target.sprite.y + 192.0f));
    ASSERT_EQ(bw->state, BuildState::kPlacement);
    ASSERT_EQ(bw->target_row * 10 + bw->target_column, tile);
    const int money_before = town->money;
    Frame(540, 250, 1);  // build
    ASSERT_EQ(bw->state, BuildState::kYearEnd);
    EXPECT_EQ(town->money, money_before - price);
    const TILE_DATA chosen = bw->ChosenBuilding();
    auto before = std::make_unique<TOWN_DATA>(*town);

    // The year-end talk until a click, then the fade and the work frame.
    Frame(540, 250, 0);
    Frame(540, 250, 0);
    EXPECT_EQ(town->year, 1965 + year) << "the talk waits for a click";
    Frame(640, 400, 1);
    WaitFor([&] { return bw->state == BuildState::kIdle; }, 80);
    // Black: the idle view of the same frame has begun the fade-in.
    EXPECT_GE(manager_->graphics->fade_level, 252);

    // The saved file is the town as it is now.
    const std::string saved = dir_.Read("data/savedata/town data");
    ASSERT_EQ(saved.size(), sizeof(TOWN_DATA));
    auto file = std::make_unique<TOWN_DATA>();
    std::memcpy(file.get(), saved.data(), sizeof(TOWN_DATA));
    EXPECT_EQ(std::memcmp(file.get(), town, sizeof(TOWN_DATA)), 0);

    EXPECT_EQ(file->year, before->year + 1);
    EXPECT_EQ(file->years_passed, before->years_passed + 1);
    EXPECT_EQ(file->can_continue, 1);
    EXPECT_EQ(file->tax_history[0], before->tax_rate);
    EXPECT_EQ(file->tax_history[1], before->tax_history[0]);
    EXPECT_EQ(file->tax_history[3], before->tax_history[2]);

    // The chosen building stands in its tile with its effects doubled.
    const TILE_DATA& built = file->tiles[tile];
    EXPECT_STREQ(built.name, chosen.name);
    EXPECT_EQ(built.residents, chosen.residents);
    EXPECT_EQ(built.effect_a, 2 * chosen.effect_a);
    EXPECT_EQ(built.effect_b, 2 * chosen.effect_b);

    // Every other tile either gained the spread or grew a building on free
    // land that had influence.
    std::set<std::string> auto_names;
    for (const TILE_DATA& a : bw->auto_buildings) auto_names.insert(a.name);
    const int tr = tile / 10, tc = tile % 10;
    for (int n = 0; n < 100; ++n) {
      if (n == tile) continue;
      const int r = n / 10, c = n % 10;
      const TILE_DATA& was = before->tiles[n];
      const TILE_DATA& now = file->tiles[n];
      const bool in_block = std::abs(r - tr) <= 1 && std::abs(c - tc) <= 1;
      const bool after_centre = r > tr || (r == tr && c > tc);
      const int share = after_centre ? 2 : 1;
      const int want_a = was.effect_a + (in_block ? share * chosen.effect_a : 0);
      const int want_b = was.effect_b + (in_block ? share * chosen.effect_b : 0);
      if (std::strcmp(was.name, now.name) == 0 && now.effect_a == want_a && now.effect_b == want_b) {
        continue;
      }
      SCOPED_TRACE("tile " + std::to_string(n));
      ++grown;
      EXPECT_EQ(auto_names.count(now.name), 1u) << "only growth changes a tile";
      EXPECT_EQ(was.kind, 0);
      EXPECT_EQ(was.price, 0);
      EXPECT_TRUE(want_a != 0 || want_b != 0) << "growth needs influence";
    }

    const Expected want = FiguresFor(*before, *file);
    EXPECT_EQ(file->population, want.population);
    EXPECT_EQ(file->money, want.money);
    EXPECT_EQ(file->economy_points, want.economy);
  }
  EXPECT_EQ(town->year, 1970);
  EXPECT_EQ(town->years_passed, 5);
  EXPECT_GT(grown, 0) << "the years grew buildings";
  std::printf("replay: %d frames, %d grown tiles, %d offered buildings\n", frames_, grown, offered);
}

}  // namespace
