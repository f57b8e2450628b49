// The build window through real clicks at the real coordinates: the build
// list's pages, prices and offered building, the confirmation, the tile
// choice, the placement check, and the start and end of a year.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "presentation/talk_window.h"
#include "resources/game_texts.h"
#include "shell/comforts.h"
#include "presentation/notice.h"
#include "town_fixture.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"

namespace {

constexpr uint32_t kHighlight = 0x00FF00;

TILE_DATA Record(const std::string& name, int price, int year, int kind = 1, int residents = 0) {
  TILE_DATA b;
  std::memset(&b, 0, sizeof b);
  std::strncpy(b.name, name.c_str(), sizeof b.name - 1);
  std::strncpy(b.description, ("about " + name).c_str(), sizeof b.description - 1);
  b.price = price;
  b.year = year;
  b.kind = kind;
  b.residents = residents;
  b.sprite.graphic_group = 99;
  b.sprite.graphic_frame = 99;
  return b;
}

class BuildWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = new GAME_MAIN(rig_.context());
    rig_.manager()->scene = game_;
    bw_ = game_->build_window;
    town_ = game_->town;
    for (TILE_DATA& t : town_->tiles) {
      t.sprite.graphic_group = 99;  // no pictures: only the window's own drawing shows
      t.sprite.graphic_frame = 99;
      t.kind = 0;
      t.price = 0;
      t.residents = 0;
      t.effect_a = 0;
      t.effect_b = 0;
    }
    town_->year = 1965;
    town_->years_passed = 0;
    town_->money = 100;
    town_->economy_points = 500;
    town_->tax_rate = 3;
    for (int& t : town_->tax_history) t = 3;
    town_->ordinance = -1;
    bw_->mayor_buildings.clear();
    bw_->auto_buildings.clear();
    bw_->event_buildings.clear();
    bw_->mayor_count = bw_->auto_count = bw_->event_count = 0;
    bw_->turn_started = true;  // no start-of-year work unless a test wants it
    bw_->offered_event = -1;
    bw_->selected = -1;
    bw_->page = 0;
    rig_.AddPicture(8103, 600, 62, kHighlight);
    for (int slot : {20, 21, 24}) rig_.AddSound(slot);
  }

  // `available` buildings of 1965 at `price`, then two of a later year.
  void SetList(const std::vector<int>& prices) {
    bw_->mayor_buildings.clear();
    for (size_t i = 0; i < prices.size(); ++i) {
      bw_->mayor_buildings.push_back(Record("b" + std::to_string(i), prices[i], 1965));
    }
    bw_->mayor_buildings.push_back(Record("later1", 1, 2030));
    bw_->mayor_buildings.push_back(Record("later2", 1, 2040));
    bw_->mayor_count = static_cast<int>(bw_->mayor_buildings.size());
  }

  // One frame of town play as far as the build window goes.
  void Step(int x, int y, int buttons) {
    rig_.Frame(x, y, buttons);
    game_->DrawMap();
    game_->UpdateBuildWindow();
  }
  // A click: pressed in one frame, released in the next.
  void Click(int x, int y) {
    Step(x, y, 1);
    if (bw_->state == BuildState::kYearEnd) return;  // the year end reacts to the release frame too
    Step(x, y, 0);
  }
  bool Highlighted(int y) { return rig_.Pixel(700, y) == kHighlight; }

  town_fixture::ManagerRig rig_;
  GAME_MAIN* game_ = nullptr;  // owned by the manager
  BUILD_WINDOW* bw_ = nullptr;
  TOWN_DATA* town_ = nullptr;
};

TEST_F(BuildWindowTest, PageArrowsWrap) {
  struct Case {
    int n, start, x, y, want;
  } cases[] = {
      {0, 0, 220, 360, 0},       {0, 0, 1060, 360, 0},          {5, 0, 220, 360, 0},
      {5, 0, 1060, 360, 0},      {6, 0, 220, 360, 1},           {6, 1, 1060, 360, 0},
      {6, 0, 1060, 360, 1},      {6, 1, 220, 360, 0},           {11, 0, 220, 360, 2},
      {11, 2, 1060, 360, 0},     {6, 0, 220 + 64, 360 + 32, 1}, {6, 0, 220 + 65, 360, 0},
      {6, 0, 1060, 360 - 33, 0},
  };
  int turns = 0;
  for (const Case& c : cases) {
    SetList(std::vector<int>(static_cast<size_t>(c.n), 1));
    bw_->page = c.start;
    bw_->state = BuildState::kList;
    Step(c.x, c.y, 1);
    EXPECT_EQ(bw_->page, c.want) << "N=" << c.n << " from " << c.start << " at " << c.x << "," << c.y;
    EXPECT_EQ(bw_->state, BuildState::kList);
    const bool on_arrow = (c.x >= 220 - 64 && c.x <= 220 + 64) || (c.x >= 1060 - 64 && c.x <= 1060 + 64);
    turns += on_arrow && c.y >= 328 && c.y <= 392 ? 1 : 0;
    EXPECT_EQ(rig_.Plays(24), turns);
    Step(c.x, c.y, 0);
  }
}

TEST_F(BuildWindowTest, RowsFollowPriceAgainstMoney) {
  SetList({100, 101, 50});
  bw_->state = BuildState::kList;
  struct Case {
    int x, y, want_selected;
  } clicks[] = {
      {640, 200, 0},                                 // price equal to the money
      {640, 264, 0},                                 // one more than the money: cannot be chosen
      {640, 200, -1},                                // a second click un-chooses
      {640, 328, 2},  {640, 264, 2}, {640, 232, 2},  // between two rows
      {640, 231, 0},  {339, 200, 0}, {940, 200, -1},
  };
  for (const auto& c : clicks) {
    Click(c.x, c.y);
    EXPECT_EQ(bw_->selected, c.want_selected) << c.x << "," << c.y;
  }
  Click(640, 328);
  EXPECT_TRUE(Highlighted(328));
  EXPECT_FALSE(Highlighted(200));
}

TEST_F(BuildWindowTest, OkNeedsASelection) {
  SetList({});
  bw_->state = BuildState::kList;
  Click(640, 200);
  EXPECT_EQ(bw_->selected, -1) << "no rows with N = 0";
  Click(384, 616);
  EXPECT_EQ(bw_->state, BuildState::kList);
  EXPECT_EQ(rig_.Plays(20), 0);
  Click(896 + 128, 616 + 64);  // cancel's corner
  EXPECT_EQ(bw_->state, BuildState::kIdle);
  EXPECT_EQ(rig_.Plays(20), 1);
}

TEST_F(BuildWindowTest, SelectionSurvivesPageTurnsAndCancel) {
  SetList({10, 20, 30, 40, 50, 60});
  bw_->state = BuildState::kList;
  Click(640, 264);
  ASSERT_EQ(bw_->selected, 1);
  Click(1060, 360);
  ASSERT_EQ(bw_->page, 1);
  EXPECT_FALSE(Highlighted(200)) << "row 5 is not the chosen one";
  EXPECT_FALSE(Highlighted(264)) << "the chosen row is not drawn on other pages";
  Click(896, 616);  // cancel keeps page and selection
  EXPECT_EQ(bw_->state, BuildState::kIdle);
  bw_->state = BuildState::kList;  // reopened by the build button
  Step(0, 0, 0);
  EXPECT_EQ(bw_->page, 1);
  EXPECT_EQ(bw_->selected, 1);
  Click(384, 616);
  EXPECT_EQ(bw_->state, BuildState::kConfirm);
  EXPECT_STREQ(bw_->ChosenBuilding().name, "b1");
  // The description is the question; no sends the player back to the list.
  Click(100, 650);  // arms
  Click(740, 250);
  EXPECT_EQ(bw_->state, BuildState::kList);
  EXPECT_EQ(bw_->selected, 1);
}

TEST_F(BuildWindowTest, OfferedEventOnEveryPageIntoNegativeMoney) {
  SetList({10, 10, 10, 10, 10, 10});
  bw_->event_buildings = {Record("festival", 5000, 1965, 1)};
  bw_->event_count = 1;
  bw_->offered_event = 0;
  bw_->page = 1;
  bw_->state = BuildState::kList;
  Click(640, 264);
  EXPECT_EQ(bw_->selected, -1) << "the offered building is the only row";
  Click(640, 200);
  EXPECT_EQ(bw_->selected, 0);
  EXPECT_TRUE(Highlighted(200));
  Click(1060, 360);
  Click(640, 200);
  EXPECT_EQ(bw_->selected, -1) << "a second click un-chooses on any page";
  Click(640, 200);
  Click(384, 616);
  ASSERT_EQ(bw_->state, BuildState::kConfirm);
  Click(540, 250);  // the first click only shows the buttons
  EXPECT_EQ(bw_->state, BuildState::kConfirm);
  Click(540, 250);
  ASSERT_EQ(bw_->state, BuildState::kTile);
  // Tile (4, 5) sits at (512, 168) at the starting origin; its tested point
  // is (512, 360).
  Click(512, 360);
  ASSERT_EQ(bw_->state, BuildState::kPlacement);
  EXPECT_EQ(bw_->target_row, 4);
  EXPECT_EQ(bw_->target_column, 5);
  Click(540, 250);
  EXPECT_EQ(bw_->state, BuildState::kYearEnd);
  EXPECT_EQ(town_->money, 100 - 5000);
  EXPECT_STREQ(bw_->ChosenBuilding().name, "festival");
}

TEST_F(BuildWindowTest, TileChoiceSkipsArrowsAndBuiltTiles) {
  // Tile (0, 0) at (640, -144): its tested point is the up arrow's centre.
  game_->origin_x = 640.0f;
  game_->origin_y = -144.0f;
  struct Case {
    int x, y, kind;
    bool chosen;
  } cases[] = {
      {640, 48, 0, false}, {640, 72, 0, false}, {640, 73, 0, true},  {615, 48, 0, true},
      {640, 80, 1, false}, {640, 80, -1, true}, {640, 99, 0, false},
  };
  for (const Case& c : cases) {
    town_->Tile(0, 0).kind = c.kind;
    bw_->state = BuildState::kTile;
    Step(c.x, c.y, 1);
    EXPECT_EQ(bw_->state, c.chosen ? BuildState::kPlacement : BuildState::kTile)
        << c.x << "," << c.y << " kind " << c.kind;
    EXPECT_EQ(bw_->target_row, c.chosen ? 0 : -1);
    EXPECT_EQ(bw_->target_column, c.chosen ? 0 : -1);
    Step(c.x, c.y, 0);
  }
}

TEST_F(BuildWindowTest, CursorAnimationCarriesOver) {
  rig_.AddPicture(8300, 50, 50, 0xFF0000);
  rig_.AddPicture(8301, 50, 50, 0x0000FF);
  bw_->state = BuildState::kTile;
  const uint32_t want[] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000};
  rig_.AddPicture(8302, 50, 50, 0xFF0000);
  for (uint32_t colour : want) {
    Step(512, 360, 0);  // over tile (4, 5): cursor at (512, 296)
    EXPECT_EQ(rig_.Pixel(512, 296), colour);
  }
  EXPECT_EQ(bw_->cursor_frame, 2);
  EXPECT_EQ(bw_->cursor_tick, 1);
  Click(512, 360);  // a tile is chosen; the phase stays
  ASSERT_EQ(bw_->state, BuildState::kPlacement);
  bw_->state = BuildState::kTile;
  EXPECT_EQ(bw_->cursor_frame, 3);
  for (int f = 0; f < 2 * 23 + 1; ++f) Step(0, 700, 0);
  EXPECT_EQ(bw_->cursor_frame, 0) << "from 25 back to 0";
}

TEST_F(BuildWindowTest, PlacementButtons) {
  SetList({30});
  bw_->selected = 0;
  struct Case {
    int x, y, want_state, want_money;
  } cases[] = {
      {540, 250, 5, 70},
      {540 + 77, 250, 5, 70},
      {540 + 78, 250, 4, 100},
      {740, 250, 3, 100},
      {740, 250 - 77, 3, 100},
      {640, 392, 1, 100},
      {640 + 128, 392 + 64, 1, 100},
      {640 + 129, 392, 4, 100},
  };
  for (const Case& c : cases) {
    town_->money = 100;
    bw_->state = BuildState::kPlacement;
    Step(c.x, c.y, 1);
    EXPECT_EQ(static_cast<int>(bw_->state), c.want_state) << c.x << "," << c.y;
    EXPECT_EQ(town_->money, c.want_money) << c.x << "," << c.y;
    Step(0, 0, 0);
  }
  town_->money = INT_MIN + 10;
  bw_->state = BuildState::kPlacement;
  Step(540, 250, 1);
  EXPECT_EQ(town_->money, INT_MIN) << "paying saturates";
}

TEST_F(BuildWindowTest, HoverSoundReadiness) {
  SetList({30});
  rig_.sounds()->ready[21] = 0;
  bw_->state = BuildState::kList;
  Step(384, 616, 0);  // the list's buttons only test the flag
  EXPECT_EQ(rig_.Plays(21), 0);

  bw_->state = BuildState::kPlacement;
  Step(540, 250, 0);  // the placement panel sets it first
  EXPECT_EQ(rig_.Plays(21), 1);
  EXPECT_EQ(rig_.sounds()->ready[21], 1);
  Step(545, 250, 0);
  EXPECT_EQ(rig_.Plays(21), 1) << "once per entry";
  rig_.sounds()->ready[21] = 0;
  Step(740, 250, 0);
  EXPECT_EQ(rig_.Plays(21), 2);
  rig_.sounds()->ready[21] = 0;
  Step(640, 392, 0);
  EXPECT_EQ(rig_.Plays(21), 3);
}

// ---- The start and the end of a year -----------------------------------------

class YearCycleTest : public BuildWindowTest {
 protected:
  void SetUp() override {
    BuildWindowTest::SetUp();
    for (int base : {100, 120, 140}) {
      for (int v = 1; v <= 3; ++v) rig_.AddSound(base + v);
    }
  }
};

TEST_F(YearCycleTest, StartTurnTuneEventsAndOffer) {
  struct Case {
    int year, base;
  } cases[] = {{1965, 100}, {1979, 100}, {1980, 120}, {1999, 120}, {2000, 140}, {2015, 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    town_->year = c.year;
    // A tile whose name begins with the station's first character.
    std::strcpy(town_->Tile(7, 2).name, std::string(texts::kStationName.Get(), 2).c_str());
    bw_->event_buildings = {Record(texts::kStationName.Get(), 0, c.year, 2), Record("fair", 9, c.year, 1)};
    bw_->event_count = 2;
    bw_->selected = 3;
    bw_->page = 2;
    bw_->turn_started = false;
    bw_->state = BuildState::kIdle;
    TOWN_RANDOM expected(40 + static_cast<uint32_t>(c.year));
    const int variant = expected.Next() % 3 + 1;
    const int after = expected.Next();
    rig_.manager()->town_random.Seed(40 + static_cast<uint32_t>(c.year));
    platform::headless::ClearSoundEvents();
    Step(0, 0, 0);
    EXPECT_TRUE(bw_->turn_started);
    EXPECT_EQ(rig_.manager()->town_random.Next(), after) << "one draw";
    EXPECT_EQ(game_->music_variant, variant);
    EXPECT_EQ(rig_.Plays(c.base + variant), 1);
    EXPECT_EQ(rig_.sounds()->ready[c.base + variant], 0);
    EXPECT_EQ(bw_->notice, 1);
    EXPECT_EQ(bw_->offered_event, 1);
    EXPECT_EQ(bw_->selected, -1);
    EXPECT_EQ(bw_->page, 0);
    // While the era's tunes play (flags 0), a start of year starts none.
    for (int v = 1; v <= 3; ++v) rig_.sounds()->ready[c.base + v] = 0;
    bw_->turn_started = false;
    Step(0, 0, 0);
    int loops = 0;
    for (int v = 1; v <= 3; ++v) loops += rig_.Plays(c.base + v);
    EXPECT_EQ(loops, 1);
    for (int v = 1; v <= 3; ++v) rig_.sounds()->StopSound(c.base / 20, v);
  }
}

TEST_F(YearCycleTest, EndYearTalkFadeThenOneFrameOfWork) {
  SetList({30});
  bw_->mayor_buildings[0].residents = 30;
  bw_->mayor_buildings[0].effect_a = 2;
  bw_->selected = 0;
  bw_->target_row = 4;
  bw_->target_column = 5;
  town_->year = 1979;
  town_->years_passed = 14;
  game_->music_variant = 2;
  rig_.graphics()->fade_level = -4;
  bw_->state = BuildState::kYearEnd;
  platform::headless::ClearSoundEvents();

  Step(0, 0, 0);
  EXPECT_EQ(game_->year_end_acknowledged, 0);
  EXPECT_FALSE(bw_->turn_started);
  EXPECT_EQ(rig_.graphics()->fade_level, -4) << "no fade while the talk is shown";
  Step(0, 0, 1);  // the click that ends the talk
  EXPECT_EQ(game_->year_end_acknowledged, 1);
  int fade_frames = 0;
  while (bw_->state == BuildState::kYearEnd && fade_frames < 100) {
    Step(0, 0, 0);
    if (bw_->state == BuildState::kYearEnd) {
      ++fade_frames;
      EXPECT_EQ(town_->year, 1979);
    }
  }
  EXPECT_EQ(fade_frames, 65) << "from -4 past 255 by 4";
  EXPECT_GT(rig_.graphics()->fade_level, 255);

  // The work frame.
  EXPECT_EQ(bw_->state, BuildState::kIdle);
  EXPECT_EQ(game_->year_end_acknowledged, 0);
  EXPECT_EQ(town_->year, 1980);
  EXPECT_EQ(town_->years_passed, 15);
  EXPECT_STREQ(town_->Tile(4, 5).name, "b0");
  EXPECT_EQ(town_->Tile(4, 5).effect_a, 4);
  EXPECT_EQ(town_->population, 10);
  EXPECT_EQ(town_->money, 100 + 515);
  EXPECT_EQ(town_->tax_history[0], 3);
  int stops = 0;
  for (const auto& e : platform::headless::SoundEvents()) {
    stops += (e.what == "stop" && e.path == "fixture/sound102.data") ? 1 : 0;
  }
  EXPECT_EQ(stops, 1) << "the tune of the ending year's era";
  const std::string saved = rig_.dir.Read("data/savedata/town data");
  ASSERT_EQ(saved.size(), sizeof(TOWN_DATA));
  EXPECT_EQ(std::memcmp(saved.data(), town_, sizeof(TOWN_DATA)), 0);

  // The next frame starts the new year in the new era.
  Step(0, 0, 0);
  EXPECT_TRUE(bw_->turn_started);
  EXPECT_EQ(rig_.Plays(120 + game_->music_variant), 1);
}

// A year end whose save fails tells the player on screen, with where and
// why, for a while; the year goes on in memory and the old file stays.
TEST_F(YearCycleTest, AYearEndThatCannotBeSavedIsToldOnScreen) {
  SetList({30});
  bw_->selected = 0;
  bw_->target_row = 4;
  bw_->target_column = 5;
  town_->year = 1979;
  town_->years_passed = 14;
  rig_.graphics()->fade_level = 256;
  game_->year_end_acknowledged = 1;
  bw_->state = BuildState::kYearEnd;
  // A folder where the save goes: the new file cannot be put in its place.
  std::filesystem::create_directories(rig_.dir.File("data/savedata/town data"));
  Step(0, 0, 0);
  EXPECT_EQ(town_->year, 1980);
  const NOTICE& notice = rig_.manager()->notices.Current();
  ASSERT_TRUE(notice.shown);
  EXPECT_EQ(notice.what, texts::kSaveFailed.Get());
  EXPECT_NE(notice.where.find("town data"), std::string::npos) << notice.where;
  EXPECT_NE(rig_.dir.Read("log.txt").find("the town could not be saved"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(rig_.dir.File("data/savedata/town data")));

  // Drawn over the scene, then gone after its time.
  auto drawn = [&] {
    platform::ClearScreen();
    rig_.manager()->comforts.Update(rig_.graphics(), rig_.manager()->notices);
    int lit = 0;
    for (int y = 140; y < 260; y += 2) {
      for (int x = 200; x < 1080; x += 2) lit += platform::headless::ReadPixel(x, y) == 0xFFFFFF ? 1 : 0;
    }
    return lit;
  };
  EXPECT_GT(drawn(), 100);
  platform::headless::SetClock(platform::Milliseconds() + kFailedSaveNoticeMs);
  EXPECT_EQ(drawn(), 0);
  EXPECT_FALSE(notice.shown);
}

}  // namespace
