// Keys and the mouse as the game reads them once a frame: a press released
// before the next frame still counts once, on the headless back end and on
// the window back end (SDL's off-screen driver), and a pointer in the bars
// around the letterboxed screen is outside everything.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/platform.h"
#include "platform_fixture.h"
#include "shell/game_manager.h"
#include "support/test_support.h"

namespace {

namespace hl = platform::headless;
using platform_fixture::PlatformTest;

TEST_F(PlatformTest, KeyPressesCountOnceInTheNextFrameEvenWhenReleasedBeforeIt) {
  using platform::Key;
  EXPECT_EQ(platform::ProcessMessages(), 0);
  EXPECT_FALSE(platform::KeyPressed(Key::kEscape));
  hl::SetKey(Key::kEscape, true);
  hl::SetKey(Key::kEscape, false);  // a tap between two frames
  hl::SetKey(Key::kLeft, true);     // held across frames
  platform::ProcessMessages();
  EXPECT_TRUE(platform::KeyPressed(Key::kEscape));
  EXPECT_TRUE(platform::KeyHeld(Key::kEscape));
  EXPECT_TRUE(platform::KeyPressed(Key::kLeft));
  EXPECT_FALSE(platform::KeyPressed(Key::kSpace));
  hl::SetKey(Key::kLeft, true);  // still down: no new press
  platform::ProcessMessages();
  EXPECT_FALSE(platform::KeyPressed(Key::kEscape));
  EXPECT_FALSE(platform::KeyHeld(Key::kEscape));
  EXPECT_FALSE(platform::KeyPressed(Key::kLeft));
  EXPECT_TRUE(platform::KeyHeld(Key::kLeft));
  EXPECT_FALSE(platform::KeyPressed(Key::kCount)) << "no such key";
}

// What the mouse does between two frames, and what the game reads in them.
struct TapCase {
  const char* what;
  std::vector<std::vector<int>> between;  // button states set before each frame, in order
  std::vector<int> left;                  // MOUSE_INPUT::left read in each frame
  int clicks;
};

const std::vector<TapCase> kTapCases = {
    {"a tap inside one frame", {{1, 0}, {}, {}}, {1, 0, 0}, 1},
    {"a held button", {{1}, {}, {}, {0}, {}}, {1, 1, 1, 0, 0}, 1},
    {"a press held into the next frame", {{1}, {0}, {}}, {1, 0, 0}, 1},
    {"two taps two frames apart", {{1, 0}, {}, {1, 0}, {}}, {1, 0, 1, 0}, 2},
    {"tap, press again and hold", {{1, 0, 1}, {}, {0}}, {1, 1, 0}, 1},
    {"no press", {{0}, {0, 0}, {}}, {0, 0, 0}, 0},
};

// Runs the frames as the frame loop does: messages, then the sample.
void RunTapCase(const TapCase& c, const std::function<void(int buttons)>& set_buttons) {
  MOUSE_INPUT input;
  int clicks = 0;
  for (size_t f = 0; f < c.between.size(); ++f) {
    for (int buttons : c.between[f]) set_buttons(buttons);
    ASSERT_EQ(platform::ProcessMessages(), 0);
    input.Sample();
    EXPECT_EQ(input.left, c.left[f]) << c.what << ", frame " << f + 1;
    clicks += input.IsLeftClick();
  }
  EXPECT_EQ(clicks, c.clicks) << c.what;
}

TEST_F(PlatformTest, APressReleasedBetweenTwoFramesIsHeldForExactlyOneFrame) {
  for (const TapCase& c : kTapCases) {
    hl::SetMouse(10, 10, 0);
    platform::ProcessMessages();
    RunTapCase(c, [](int buttons) { hl::SetMouse(10, 10, buttons); });
  }
  // The right button the same way.
  hl::SetMouse(10, 10, 2);
  hl::SetMouse(10, 10, 0);
  platform::ProcessMessages();
  EXPECT_EQ(platform::GetMouseButtons(), 2);
  platform::ProcessMessages();
  EXPECT_EQ(platform::GetMouseButtons(), 0);
}

// The window back end on SDL's off-screen video driver: mouse events pushed
// as the window system would deliver them.
class WindowBackEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::Config config;
    config.backend = platform::Backend::kWindow;
    config.game_dir = dir_.path();
    {
#if defined(__SANITIZE_ADDRESS__)
      // What the system's video driver allocates and keeps for the process
      // is not the game's to free.
      __lsan::ScopedDisabler driver_allocations;
#endif
      started_ = platform::Init(config);
    }
    unsetenv("SDL_VIDEODRIVER");
    if (!started_) GTEST_SKIP() << "SDL's off-screen video driver is not available";
    for (uint32_t id = 1; id < 16 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { platform::Shutdown(); }

  void PushButton(uint32_t type, uint8_t button) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  test_support::TempGameDir dir_{false};
  bool started_ = false;
  SDL_Window* window_ = nullptr;
};

TEST_F(WindowBackEnd, APressReleasedBetweenTwoFramesIsHeldForExactlyOneFrame) {
  for (const TapCase& c : kTapCases) {
    // Pushed events do not move SDL's own button state, so only cases that
    // end each gap released can be told apart from a held button here.
    if (std::string(c.what) != "a tap inside one frame" &&
        std::string(c.what) != "two taps two frames apart" && std::string(c.what) != "no press") {
      continue;
    }
    int down = 0;
    RunTapCase(c, [&](int buttons) {
      if (buttons && !down) PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
      if (!buttons && down) PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
      down = buttons;
    });
  }
}

TEST_F(WindowBackEnd, ThePointerInALetterboxBarIsOutsideEveryButtonAndTile) {
  SDL_SetWindowSize(window_, 1600, 720);  // bars of 160 px left and right
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  ASSERT_EQ(ww, 1600);
  struct Point {
    int wx, wy, x, y;
  };
  constexpr int kOut = platform::kPointerOutside;
  const Point points[] = {
      {100, 360, kOut, kOut}, {159, 0, kOut, kOut},    {160, 0, 0, 0},          {800, 360, 640, 360},
      {1439, 719, 1279, 719}, {1440, 719, kOut, kOut}, {1599, 100, kOut, kOut},
  };
  for (const Point& p : points) {
    SDL_WarpMouseInWindow(window_, p.wx, p.wy);
    platform::ProcessMessages();
    int mx = -1, my = -1;
    SDL_GetMouseState(&mx, &my);
    if (mx != p.wx || my != p.wy) GTEST_SKIP() << "the off-screen driver does not move the pointer";
    MOUSE_INPUT input;
    input.Sample();
    EXPECT_EQ(input.x, p.x) << p.wx << "," << p.wy;
    EXPECT_EQ(input.y, p.y) << p.wx << "," << p.wy;
    if (p.x == kOut) {
      // Not even the circle of a tile hanging over the screen's edge holds it.
      EXPECT_FALSE(input.IsInCircle(-40.0f, 360.0f, 2500.25f));
      EXPECT_FALSE(input.IsInBox(0.0f, 0.0f, 1280.0f, 720.0f));
    }
  }
  SDL_SetWindowSize(window_, 1280, 900);  // bars above and below
  for (const Point& p : {Point{640, 50, kOut, kOut}, Point{640, 90, 640, 0}, Point{640, 809, 640, 719},
                         Point{640, 810, kOut, kOut}}) {
    SDL_WarpMouseInWindow(window_, p.wx, p.wy);
    platform::ProcessMessages();
    int x = 0, y = 0;
    platform::GetMousePosition(&x, &y);
    EXPECT_EQ(x, p.x) << p.wx << "," << p.wy;
    EXPECT_EQ(y, p.y) << p.wx << "," << p.wy;
  }
}

}  // namespace
