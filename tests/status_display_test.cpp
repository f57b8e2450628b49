// The idle town view: the circular buttons, the figures and the year, the
// return to the title with its fade-out and the music stop.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "town_fixture.h"

namespace {

using town_fixture::TownPlay;

constexpr uint32_t kBackground = 0x00AF8F;  // the cleared screen (0, 175, 143)

// Only what the test puts in: every picture slot empty.
void EmptyPictures(GRAPHIC_TABLE* graphics) {
  std::fill(std::begin(graphics->graph), std::end(graphics->graph), 0);
}

class IdleViewTest : public ::testing::Test {
 protected:
  // One pass of the idle view with the pointer at (x, y), pressed or not,
  // after a frame with the button up.
  void Pass(int x, int y, bool press) {
    t.Mouse(x, y, 0);
    if (press) t.Mouse(x, y, 1);
    platform::ClearScreen();
    t.game->UpdateIdleView();
  }
  TownPlay t;
};

TEST_F(IdleViewTest, CircularButtonsReachSeventySevenPixels) {
  struct Button {
    const char* name;
    int cx, cy;
  } buttons[] = {{"talk", 185, 101}, {"build", 185, 280}, {"admin", 185, 459}};
  struct Offset {
    int dx, dy;
    bool on;
  } offsets[] = {
      {77, 0, true},  {-77, 0, true},  {0, 77, true},   {47, 61, true},  // 5930
      {78, 0, false}, {0, -78, false}, {48, 61, false},                  // 6025
  };
  for (const Button& b : buttons) {
    for (const Offset& o : offsets) {
      t.game->mode = TownMode::kPlay;
      t.game->build_window->state = BuildState::kIdle;
      t.game->administration->state = AdminState::kClosed;
      Pass(b.cx + o.dx, b.cy + o.dy, true);
      const bool clicked = std::string(b.name) == "talk" ? t.game->mode == TownMode::kAdvice
                           : std::string(b.name) == "build"
                               ? t.game->build_window->state == BuildState::kList
                               : t.game->administration->state == AdminState::kWindow;
      EXPECT_EQ(clicked, o.on) << b.name << " " << o.dx << "," << o.dy;
      // No button reacts to a click meant for another.
      const int others = (t.game->mode == TownMode::kAdvice) +
                         (t.game->build_window->state == BuildState::kList) +
                         (t.game->administration->state == AdminState::kWindow);
      EXPECT_EQ(others, o.on ? 1 : 0) << b.name << " " << o.dx << "," << o.dy;
    }
  }
}

// A hovered button is drawn a little larger, and a little smaller while the
// left button holds it down: pressed looks different from hovered.
TEST_F(IdleViewTest, AHeldButtonLooksPressed) {
  EmptyPictures(t.graphics());
  // The build button's two frames: a 120 x 120 square.
  const int square = town_fixture::SolidPicture(t.dir, 0xFF0000, 120, 120);
  ASSERT_GT(square, 0);
  t.graphics()->graph[7000] = t.graphics()->graph[7001] = square;
  auto ink = [&](bool held) {
    t.game->build_window->state = BuildState::kIdle;
    t.Mouse(185, 280, 0);
    t.Mouse(185, 280, held ? 1 : 0);
    platform::ClearScreen();
    t.game->UpdateIdleView();
    int count = 0;
    for (int y = 180; y < 380; ++y)
      for (int x = 85; x < 285; ++x) count += platform::headless::ReadPixel(x, y) == 0xFF0000;
    return count;
  };
  const int hovered = ink(false), pressed = ink(true);
  EXPECT_GT(hovered, 120 * 120);  // drawn at 1.03
  EXPECT_LT(pressed, 120 * 120);  // drawn at 0.97
}

TEST_F(IdleViewTest, EnteringAButtonAlwaysSoundsOnce) {
  const std::string hover = t.SlotPath(21);
  ASSERT_FALSE(hover.empty());
  Pass(640, 360, false);
  t.sounds()->ready[21] = 0;  // left at 0 by some other button
  platform::headless::ClearSoundEvents();
  Pass(185, 280, false);
  Pass(186, 281, false);
  EXPECT_EQ(TownPlay::Count(hover, "play"), 1);
  Pass(185, 459, false);  // straight onto the next button
  EXPECT_EQ(TownPlay::Count(hover, "play"), 2);
}

TEST_F(IdleViewTest, YearIsDrawnInFourDigitPictures) {
  EmptyPictures(t.graphics());
  const uint32_t colours[10] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
                                0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000};
  for (int d = 0; d < 10; ++d) {
    const int handle = town_fixture::SolidPicture(t.dir, static_cast<int>(colours[d]), 100, 128);
    ASSERT_GT(handle, 0);
    t.graphics()->graph[5600 + d] = handle;
  }
  struct Case {
    int year;
    int digits[4];
  } cases[] = {{1965, {1, 9, 6, 5}}, {2015, {2, 0, 1, 5}}, {2000, {2, 0, 0, 0}}};
  for (const Case& c : cases) {
    t.game->town->year = c.year;
    Pass(640, 360, false);
    for (int k = 0; k < 4; ++k) {
      const int x = 984 + 80 * k;
      EXPECT_EQ(platform::headless::ReadPixel(x, 540), colours[c.digits[k]]) << c.year << " k " << k;
      // Each picture is 100 x 128 centred on (x, 540); the next digit,
      // drawn later, covers its last 20 columns.
      const int right = k == 3 ? x + 49 : x + 29;
      EXPECT_EQ(platform::headless::ReadPixel(x - 50, 476), colours[c.digits[k]]);
      EXPECT_EQ(platform::headless::ReadPixel(right, 603), colours[c.digits[k]]);
      EXPECT_NE(platform::headless::ReadPixel(x, 604), colours[c.digits[k]]);
      EXPECT_NE(platform::headless::ReadPixel(x, 475), colours[c.digits[k]]);
    }
  }
}

TEST_F(IdleViewTest, FiguresAreRightAligned) {
  EmptyPictures(t.graphics());
  // Left- and right-most drawn columns of the band of a figure.
  auto ink = [](int x0, int x1) {
    int lo = 100000, hi = -1;
    for (int y = 656; y < 716; ++y)
      for (int x = x0; x < x1; ++x)
        if (platform::headless::ReadPixel(x, y) != kBackground) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair<int, int>(lo, hi);
  };
  t.game->town->population = 0;
  t.game->town->economy_points = 0;
  t.game->town->money = 2500;
  Pass(640, 360, false);
  const auto positive = ink(0, 440);
  t.game->town->money = -2500;
  Pass(640, 360, false);
  const auto negative = ink(0, 440);

  ASSERT_GE(positive.second, 0) << "no money drawn";
  EXPECT_LE(positive.second, 281);
  EXPECT_GE(positive.second, 266);
  EXPECT_NEAR(negative.second, positive.second, 1);  // both end at 280
  EXPECT_LT(negative.first, positive.first - 5);     // the minus sign in front

  // The other two figures end at 820 and 1200.
  t.game->town->population = 123;
  t.game->town->economy_points = -45;
  Pass(640, 360, false);
  const auto population = ink(600, 880);
  const auto economy = ink(960, 1260);
  EXPECT_LE(population.second, 821);
  EXPECT_GE(population.second, 806);
  EXPECT_LE(economy.second, 1201);
  EXPECT_GE(economy.second, 1186);
}

// The click asks first (the question before leaving); only then is the town left.
TEST_F(IdleViewTest, ReturnButtonWaitsForTheFadeIn) {
  struct Case {
    int x, y;
    int fade;
    int asked;
  } cases[] = {
      {1152, 64, 100, 0}, {1152, 64, 1, 0},  {1152, 64, 0, 1},  {1152, 64, -1, 1},
      {1088, 32, -1, 1},  {1216, 96, -1, 1}, {1087, 64, -1, 0}, {1152, 97, -1, 0},
  };
  for (const Case& c : cases) {
    t.game->idle.asking_leave = 0;
    t.graphics()->fade_level = c.fade;
    Pass(c.x, c.y, true);
    EXPECT_EQ(t.game->idle.asking_leave, c.asked) << c.x << "," << c.y << " fade " << c.fade;
    EXPECT_EQ(t.game->idle.leaving, 0) << "never without the answer";
  }
  t.game->idle.asking_leave = 0;
}

// No and Esc stay in the town; yes starts the fade out. No button of the idle
// view answers a click while the question is up.
TEST_F(IdleViewTest, TheQuestionBeforeLeavingIsAnsweredByItsButtonsOrEsc) {
  t.graphics()->fade_level = -1;
  struct Answer {
    int x, y;
    bool escape;
    int leaving;
  } answers[] = {{740, 250, false, 0}, {640, 640, true, 0}, {540, 250, false, 1}};
  for (const Answer& a : answers) {
    Pass(1152, 64, true);
    ASSERT_EQ(t.game->idle.asking_leave, 1);
    Pass(185, 280, true);  // the build button's place: covered by the question
    EXPECT_EQ(t.game->build_window->state, BuildState::kIdle);
    EXPECT_EQ(t.game->idle.asking_leave, 1);
    if (a.escape) {
      // The mouse up for a whole frame, then the key.
      t.Mouse(a.x, a.y, 0);
      platform::ProcessMessages();
      platform::headless::SetKey(platform::Key::kEscape, true);
      platform::ProcessMessages();
    }
    Pass(a.x, a.y, !a.escape);
    if (a.escape) {
      platform::headless::SetKey(platform::Key::kEscape, false);
      platform::ProcessMessages();
    }
    EXPECT_EQ(t.game->idle.asking_leave, 0) << a.x << "," << a.y;
    EXPECT_EQ(t.game->idle.leaving, a.leaving) << a.x << "," << a.y;
  }
  t.game->idle.leaving = 0;
}

// The whole way back to the title, through the scene's frames.
TEST(ReturnToTitleTest, FadesOutStopsTheEraMusicAndHandsOver) {
  struct Case {
    int year;
    int music_row;
  } cases[] = {{1965, 5}, {1979, 5}, {1980, 6}, {1999, 6}, {2000, 7}, {2015, 7}};
  for (const Case& c : cases) {
    TownPlay t;
    t.game->town->year = c.year;
    t.Frame(640, 360, 0);  // the year starts: its tune plays
    ASSERT_EQ(t.game->build_window->notice, -1);
    ASSERT_GE(t.game->music_variant, 1);
    platform::headless::ClearSoundEvents();

    // The click asks; yes answers, and the fade starts in the frame of the answer.
    t.Frame(1152, 64, 1);
    t.Frame(540, 250, 0);
    ASSERT_EQ(t.game->idle.asking_leave, 1);
    ASSERT_EQ(t.graphics()->fade_level, -1);
    std::vector<int> drawn;
    bool handed_over = false;
    for (int frame = 1; frame <= 70 && !handed_over; ++frame) {
      drawn.push_back(t.graphics()->fade_level);
      t.Frame(540, 250, frame == 1 ? 1 : 0);
      handed_over = t.Asked(SceneId::kTitle);
    }
    std::vector<int> expected;
    for (int level = -1; level <= 259; level += 4) expected.push_back(level);
    EXPECT_EQ(drawn, expected) << c.year;  // the title takes over in frame 66
    EXPECT_TRUE(handed_over);
    EXPECT_EQ(t.game->idle.leaving, 0);

    const auto events = platform::headless::SoundEvents();
    const std::string tune = t.SlotPath(c.music_row * 20 + t.game->music_variant);
    ASSERT_FALSE(tune.empty());
    int stops = 0;
    for (const auto& e : events) stops += e.path == tune && e.what == "stop";
    EXPECT_EQ(stops, 1) << c.year;
    // Nothing was saved on the way out.
    EXPECT_EQ(t.dir.Read("data/savedata/town data"), "");
  }
}

}  // namespace
