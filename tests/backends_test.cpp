// Behaviour every back end shares, run on each desktop back end: the window
// (on SDL's off-screen video driver) and headless. The browser build runs the
// same game through web/test/browser_test.mjs, whose frames are compared with
// the headless back end's pixel for pixel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/files.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace {

namespace hl = platform::headless;
using test_support::Sjis;

class EveryBackEnd : public ::testing::TestWithParam<platform::Backend> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::Config config;
    config.backend = GetParam();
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
    hl::UseFontFile((test_support::BuiltGameDir() + "/font/MPLUSRounded1c-Medium.ttf").c_str());
    platform::SetBackgroundColour(0, 175, 143);
  }
  void TearDown() override { platform::Shutdown(); }

  // A press and release between two frames, as each back end receives it.
  void Tap() {
    if (GetParam() == platform::Backend::kHeadless) {
      hl::SetMouse(10, 10, 1);
      hl::SetMouse(10, 10, 0);
      return;
    }
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(SDL_GetWindowFromID(1));
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
  }

  // The screen's pixels in a rectangle after drawing `sjis` at (x, y).
  std::vector<uint32_t> TextPixels(const std::string& sjis, int font) {
    platform::ClearScreen();
    platform::DrawText(20, 20, sjis.c_str(), 0xFFFFFF, font, 0x000000);
    std::vector<uint32_t> px;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 400; ++x) px.push_back(hl::ReadPixel(x, y));
    return px;
  }

  test_support::TempGameDir dir_{false};
  bool started_ = false;
};

TEST_P(EveryBackEnd, ATapInsideOneFrameIsHeldForThatFrameOnly) {
  platform::ProcessMessages();
  EXPECT_EQ(platform::GetMouseButtons() & 1, 0);
  Tap();
  platform::ProcessMessages();
  EXPECT_EQ(platform::GetMouseButtons() & 1, 1) << "the frame after the tap";
  platform::ProcessMessages();
  EXPECT_EQ(platform::GetMouseButtons() & 1, 0) << "the frame after that";
}

TEST_P(EveryBackEnd, TextFillsItsCellWithAnEdgeAndBytesThatAreNotShiftJisDrawAsQuestionMarks) {
  const int font = platform::CreateFont(30, 1);
  ASSERT_GT(font, 0);
  // The edge starts at the text's x; the ink stays inside the cell's rows.
  const std::vector<uint32_t> px = TextPixels(Sjis("町"), font);
  int left = 400, top = 80, bottom = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 400; ++x)
      if (px[static_cast<size_t>(y) * 400 + x] != 0x00AF8F) {
        left = std::min(left, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GE(left, 20);
  EXPECT_LE(left, 30);
  EXPECT_GE(top, 20);
  EXPECT_LE(bottom, 20 + 30);
  const struct {
    const char* bytes;
    const char* same_as;
  } cases[] = {{"\x85\x40", "?@"}, {"A\x82", "A?"}, {"\xFF\xFE", "??"}, {"\x81\x20x", "? x"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TextPixels(c.bytes, font), TextPixels(c.same_as, font)) << c.same_as;
    EXPECT_EQ(platform::GetTextWidth(font, c.bytes), platform::GetTextWidth(font, c.same_as)) << c.same_as;
  }
}

TEST_P(EveryBackEnd, VolumeStepsAreClampedAndKeptWithTheMute) {
  const struct { int asked, volume; } steps[] = {{4, 4}, {-3, 0}, {11, platform::kMaxVolume}, {7, 7}};
  for (const auto& s : steps) {
    platform::SetVolume(s.asked);
    EXPECT_EQ(platform::Volume(), s.volume) << s.asked;
  }
  platform::SetMuted(true);
  EXPECT_TRUE(platform::IsMuted());
  EXPECT_EQ(platform::Volume(), 7) << "the mute keeps the volume";
  const platform::Settings kept = platform::LoadSettings();
  EXPECT_EQ(kept.volume, 7);
  EXPECT_TRUE(kept.mute);
}

TEST_P(EveryBackEnd, FilesAreWrittenWholeOrNotAtAll) {
  const std::string path = dir_.File("shot.png");
  platform::ClearScreen();
  ASSERT_TRUE(platform::SavePicturePng(0, path));
  const auto first = std::filesystem::file_size(path);
  EXPECT_GT(first, 0u);
  // A file cannot be made inside a file: the write fails and leaves nothing.
  EXPECT_FALSE(platform::SavePicturePng(0, path + "/inside.png"));
  EXPECT_EQ(std::filesystem::file_size(path), first) << "the old file stays whole";
  const std::string bytes = "whole";
  ASSERT_TRUE(platform::WriteFileWhole(dir_.File("a/b/c.txt"), bytes.data(), bytes.size()));
  EXPECT_EQ(dir_.Read("a/b/c.txt"), bytes);
  ASSERT_TRUE(platform::WriteFileWhole(dir_.File("a/b/c.txt"), "x", 1));
  EXPECT_EQ(dir_.Read("a/b/c.txt"), "x");
  // Nothing but the files written and the log is left behind (and the lock
  // by which the window's game holds its save folder).
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
    if (entry.is_regular_file())
      files.push_back(std::filesystem::relative(entry.path(), dir_.path()).string());
  std::sort(files.begin(), files.end());
  std::vector<std::string> expected{"a/b/c.txt", "log.txt", "shot.png"};
  if (GetParam() == platform::Backend::kWindow)
    expected.insert(expected.begin() + 1, "data/savedata/polonga.lock");
  EXPECT_EQ(files, expected);
}

INSTANTIATE_TEST_SUITE_P(Platform, EveryBackEnd,
                         ::testing::Values(platform::Backend::kHeadless, platform::Backend::kWindow),
                         [](const auto& info) {
                           return info.param == platform::Backend::kWindow ? std::string("Window")
                                                                           : std::string("Headless");
                         });

}  // namespace
