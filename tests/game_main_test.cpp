// The town-play frame: the hand-over to the ending, the opening reveal, the
// event notice and which of the idle view, the scroll arrows and the advice
// runs in each mode and window state.
#include <algorithm>
#include <iterator>
#include <vector>

#include "scenes/game_end.h"
#include "town_fixture.h"

namespace {

using town_fixture::TownPlay;

constexpr uint32_t kBackground = 0x00AF8F;

TEST(GameMainTest, FirstNewTownRevealsIn64FramesBeforeTheOpeningTalk) {
  TownPlay t;
  t.game->mode = TownMode::kOpening;
  t.graphics()->fade_level = 255;
  std::vector<int> drawn;
  // A click in every second frame of the reveal: none reaches the talk.
  for (int frame = 1; frame <= 64; ++frame) {
    drawn.push_back(t.graphics()->fade_level);
    t.Frame(640, 360, frame % 2 == 0 ? 1 : 0);
    ASSERT_EQ(t.manager()->talk_state.opening_page, 0) << "frame " << frame;
  }
  std::vector<int> expected;
  for (int level = 255; level >= 3; level -= 4) expected.push_back(level);
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(t.graphics()->fade_level, -1);
  EXPECT_EQ(t.game->mode, TownMode::kOpening);
  EXPECT_FALSE(t.game->build_window->turn_started);  // no year work while opening

  t.Frame(640, 360, 0);  // frame 65: the first line shows
  t.Frame(640, 360, 1);  // first click: the second line
  EXPECT_EQ(t.manager()->talk_state.opening_page, 1);
  EXPECT_EQ(t.game->mode, TownMode::kOpening);
  t.Frame(640, 360, 0);
  t.Frame(640, 360, 1);  // second click: play
  EXPECT_EQ(t.game->mode, TownMode::kPlay);
  EXPECT_EQ(t.manager()->talk_state.opening_page, 0);
  EXPECT_EQ(t.graphics()->fade_level, -1);
}

TEST(GameMainTest, AfterFiftyYearsTheEndingTakesOverWithoutDrawing) {
  struct Case {
    int years_passed;
    bool hands_over;
  } cases[] = {{50, false}, {51, true}, {60, true}};
  for (const Case& c : cases) {
    TownPlay t;
    std::fill(std::begin(t.graphics()->graph), std::end(t.graphics()->graph), 0);
    t.graphics()->graph[8800] = town_fixture::SolidPicture(t.dir, 0x402010, 256, 512);
    ASSERT_GT(t.graphics()->graph[8800], 0);
    t.game->town->years_passed = c.years_passed;
    t.Frame(640, 360, 0);
    // Tile (4, 4) lies on (640, 104) at the starting origin.
    const bool drawn = platform::headless::ReadPixel(640, 104) != kBackground;
    EXPECT_EQ(drawn, !c.hands_over) << c.years_passed;
    EXPECT_EQ(t.Asked(SceneId::kEnding), c.hands_over) << c.years_passed;
  }
}

TEST(GameMainTest, EventNoticeIsDismissedByTheFirstClickAfterTheReveal) {
  struct Case {
    int notice;
    int fade;
    std::vector<int> presses;  // buttons, one per frame
    std::vector<int> modes;    // mode after each frame
  } cases[] = {
      // The click in the frame the notice first shows dismisses it.
      {1, -1, {1}, {5}},
      {0, -1, {1}, {5}},
      // A click during the reveal does nothing; the next one dismisses.
      {1, 3, {1, 0, 1}, {3, 3, 5}},
      {1, 7, {1, 0, 0, 1}, {3, 3, 3, 5}},
  };
  for (const Case& c : cases) {
    TownPlay t;
    t.game->mode = TownMode::kPlay;
    t.game->build_window->notice = c.notice;
    t.graphics()->fade_level = c.fade;
    std::vector<int> modes;
    t.Mouse(640, 360, 0);
    for (int buttons : c.presses) {
      t.Frame(640, 360, buttons);
      modes.push_back(static_cast<int>(t.game->mode));
    }
    EXPECT_EQ(modes, c.modes) << "notice " << c.notice << " fade " << c.fade;
    EXPECT_EQ(t.game->build_window->notice, -1);
    // The build window did not run while the notice was up.
    EXPECT_FALSE(t.game->build_window->turn_started);
  }
}

TEST(GameMainTest, IdleViewRunsOnlyInPlayWithBothWindowsClosed) {
  struct Case {
    int mode;
    int admin_state;
    int build_state_after;  // a click on the build button opens the list
    int fade_after;         // the idle view's fade-in moves the level
    int mode_after;
  } cases[] = {
      {5, 0, 1, 96, 5},
      {4, 0, 0, 100, 5},  // the advice: the click only ends it
      {5, 1, 0, 100, 5},  // the administration window is open
      {7, 0, 0, 100, 7},  // any other mode plays without the idle view
  };
  for (const Case& c : cases) {
    TownPlay t;
    t.Frame(640, 360, 0);  // the year starts
    t.game->mode = static_cast<TownMode>(c.mode);
    t.game->administration->state = static_cast<AdminState>(c.admin_state);
    t.graphics()->fade_level = 100;
    t.Frame(185, 280, 1);
    EXPECT_EQ(static_cast<int>(t.game->build_window->state), c.build_state_after) << "mode " << c.mode;
    EXPECT_EQ(t.graphics()->fade_level, c.fade_after) << "mode " << c.mode;
    EXPECT_EQ(static_cast<int>(t.game->mode), c.mode_after) << "mode " << c.mode;
  }
}

TEST(GameMainTest, ScrollArrowsRunDuringTheTileChoice) {
  struct Case {
    int build_state;
    bool scrolls;
  } cases[] = {{3, true}, {1, false}, {0, true}};
  for (const Case& c : cases) {
    TownPlay t;
    t.Frame(640, 360, 0);  // the year starts
    t.game->build_window->state = static_cast<BuildState>(c.build_state);
    const float before = t.game->origin_y;
    t.Frame(640, 48, 1);
    t.Frame(640, 48, 1);
    EXPECT_EQ(t.game->origin_y != before, c.scrolls) << "state " << c.build_state;
  }
}

}  // namespace
