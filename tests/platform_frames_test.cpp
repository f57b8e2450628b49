// Frames that equal the one on show are not drawn again, and frames that
// change a little are drawn again only where they changed, showing what
// drawing them whole shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/pixels.h"
#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

namespace hl = platform::headless;
using platform_fixture::kGreen;
using platform_fixture::PlatformTest;
using platform_fixture::WritePng;
using platform_fixture::WriteSolidPng;

// One frame as the game draws it: clear, then draw, then present.
template <typename Draw>
void ShowFrame(Draw draw) {
  platform::ClearScreen();
  draw();
  platform::Present();
}

TEST_F(PlatformTest, AFrameEqualToTheOneOnShowIsNotDrawnAndEveryChangeIs) {
  WriteSolidPng(dir_, "qatu/red.data", 2, 2, 0xFFFF0000);
  WriteSolidPng(dir_, "qatu/blue.data", 2, 2, 0xFF0000FF);
  const int red = platform::LoadPicture("qatu\\red.data");
  const int blue = platform::LoadPicture("qatu\\blue.data");
  const int font = platform::CreateFont(30, 3);
  ASSERT_GT(red, 0);
  ASSERT_GT(blue, 0);
  ASSERT_GT(font, 0) << "the game's font (or its fallback) must be installed";
  platform::Present();  // the fixture's cleared screen

  struct Step {
    const char* what;
    int x, alpha, picture;
    const char* text;
    uint32_t background;
    bool drawn;
    uint32_t at_10_10;  // the pixel shown afterwards
  };
  const uint32_t half_red = 0x805747u;  // red at 128 over the green background
  const Step steps[] = {
      {"first frame", 10, 255, red, "A", 0x00AF8F, true, 0xFF0000},
      {"the same again", 10, 255, red, "A", 0x00AF8F, false, 0xFF0000},
      {"and again", 10, 255, red, "A", 0x00AF8F, false, 0xFF0000},
      {"moved", 11, 255, red, "A", 0x00AF8F, true, kGreen},
      {"moved back", 10, 255, red, "A", 0x00AF8F, true, 0xFF0000},
      {"another picture", 10, 255, blue, "A", 0x00AF8F, true, 0x0000FF},
      {"the first again", 10, 255, red, "A", 0x00AF8F, true, 0xFF0000},
      {"faded", 10, 128, red, "A", 0x00AF8F, true, half_red},
      {"faded the same", 10, 128, red, "A", 0x00AF8F, false, half_red},
      {"other text", 10, 128, red, "B", 0x00AF8F, true, half_red},
      {"other background", 10, 128, red, "B", 0x000000, true, 0x800000},
      {"the same again", 10, 128, red, "B", 0x000000, false, 0x800000},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const platform::headless::FrameCounts before = hl::GetFrameCounts();
    platform::SetBackgroundColour(step.background >> 16, (step.background >> 8) & 255, step.background & 255);
    ShowFrame([&] {
      platform::SetBlendAlpha(step.alpha);
      platform::DrawPicture(step.x, 10, step.picture);
      platform::SetBlendNone();
      platform::DrawText(200, 200, step.text, platform::ColourValue(255, 255, 255), font, 0);
    });
    const platform::headless::FrameCounts after = hl::GetFrameCounts();
    EXPECT_EQ(after.drawn - before.drawn, step.drawn ? 1u : 0u);
    EXPECT_EQ(after.skipped - before.skipped, step.drawn ? 0u : 1u);
    EXPECT_EQ(hl::ReadPixel(10, 10), step.at_10_10);
  }
  platform::SetBackgroundColour(0, 175, 143);
}

TEST_F(PlatformTest, FramesAfterADeletedPictureOrAReadAreDrawnInFull) {
  WriteSolidPng(dir_, "qatu/red.data", 2, 2, 0xFFFF0000);
  const int red = platform::LoadPicture("qatu\\red.data");
  const int kept = platform::LoadPicture("qatu\\red.data");
  ShowFrame([&] {
    platform::DrawPicture(0, 0, red);
    platform::DrawPicture(20, 0, kept);
  });
  // Deleted after it was drawn: the frame already drawn shows it, and the
  // same commands again draw without it.
  ShowFrame([&] {
    platform::DrawPicture(0, 0, red);
    platform::DrawPicture(20, 0, kept);
    platform::DeletePicture(red);
  });
  EXPECT_EQ(hl::ReadPixel(0, 0), 0xFF0000u);
  const uint64_t drawn = hl::GetFrameCounts().drawn;
  ShowFrame([&] {
    platform::DrawPicture(0, 0, red);
    platform::DrawPicture(20, 0, kept);
  });
  EXPECT_EQ(hl::GetFrameCounts().drawn, drawn + 1);
  EXPECT_EQ(hl::ReadPixel(0, 0), kGreen);
  EXPECT_EQ(hl::ReadPixel(20, 0), 0xFF0000u);

  // A frame read half-way and finished later shows everything it drew, and
  // the same frame whole afterwards is drawn again (the screen held a part).
  platform::ClearScreen();
  platform::DrawPicture(40, 0, kept);
  EXPECT_EQ(hl::ReadPixel(40, 0), 0xFF0000u);
  platform::DrawPicture(60, 0, kept);
  platform::Present();
  EXPECT_EQ(hl::ReadPixel(60, 0), 0xFF0000u);
  ShowFrame([&] {
    platform::DrawPicture(40, 0, kept);
    platform::DrawPicture(60, 0, kept);
  });
  EXPECT_EQ(hl::ReadPixel(40, 0), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(60, 0), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(20, 0), kGreen);
}

// Frames that change a little from one to the next (a picture moved, faded,
// swapped in order, added or removed, a text changed, the background, a fade
// over everything), each drawn again only where it changed, must show
// exactly what drawing them whole shows, whether the pixels are worked eight
// or four at a time.
TEST_F(PlatformTest, FramesDrawnAgainOnlyWhereTheyChangedEqualFramesDrawnWhole) {
  std::vector<uint32_t> soft(64 * 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint32_t a = x < 8 ? 0 : (x < 40 ? 255 : static_cast<uint32_t>(255 - (x - 40) * 10));
      soft[static_cast<size_t>(y) * 64 + x] =
          (a << 24) | (static_cast<uint32_t>(y * 5) << 16) | (static_cast<uint32_t>(x * 4) << 8) | 0x80u;
    }
  }
  WritePng(dir_, "qatu/soft.data", 64, 48, soft);
  WriteSolidPng(dir_, "qatu/wall.data", 300, 200, 0xFF4060A0);
  WriteSolidPng(dir_, "qatu/veil.data", 1280, 720, 0xFF000000);
  const int pictures[] = {platform::LoadPicture("qatu\\soft.data"), platform::LoadPicture("qatu\\wall.data"),
                          platform::LoadPicture("qatu\\veil.data")};
  const int font = platform::CreateFont(24, 3);
  ASSERT_GT(font, 0);
  for (int p : pictures) ASSERT_GT(p, 0);

  struct Item {
    int kind;  // 0 picture, 1 stretched picture, 2 text
    int x, y, w, h, alpha, picture;
    std::string text;
  };
  // One screen as a number (FNV-1a of its pixels).
  auto screen = [] {
    uint64_t hash = 1469598103934665603u;
    for (int y = 0; y < 720; ++y) {
      for (int x = 0; x < 1280; ++x) hash = (hash ^ hl::ReadPixel(x, y)) * 1099511628211u;
    }
    return hash;
  };
  // Plays the same 60 frames, and gives each frame's screen.
  auto play = [&] {
    std::mt19937 random(7);
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto make = [&] {
      Item item{roll(0, 2),
                roll(-100, 1250),
                roll(-80, 700),
                roll(1, 500),
                roll(1, 300),
                roll(0, 3) ? 255 : roll(0, 254),
                pictures[roll(0, 1)],
                std::string(static_cast<size_t>(roll(1, 6)), static_cast<char>('A' + roll(0, 25)))};
      return item;
    };
    std::vector<Item> items;
    for (int i = 0; i < 12; ++i) items.push_back(make());
    int veil = -1;  // the level of a fade over everything, or none
    uint32_t background = kGreen;
    std::vector<uint64_t> screens;
    for (int frame = 0; frame < 60; ++frame) {
      // A third of the frames change only the fade over everything, so that
      // runs of them come up, as when the game fades a still scene.
      const bool fading = roll(0, 2) == 0;
      if (fading) veil = roll(0, 255);
      for (int changes = fading ? 0 : roll(1, 3); changes > 0; --changes) {
        // One of the items, or a place among them.
        auto any = [&](int beyond) { return roll(0, static_cast<int>(items.size()) - 1 + beyond); };
        Item& item = items[static_cast<size_t>(any(0))];
        switch (roll(0, 8)) {
          case 0:
            item.x += roll(-3, 3);
            item.y += roll(-3, 3);
            break;
          case 1:
            item.x = roll(-100, 1250);
            item.y = roll(-80, 700);
            break;
          case 2:
            item.alpha = roll(0, 255);
            break;
          case 3:
            std::swap(item, items[static_cast<size_t>(any(0))]);
            break;
          case 4:
            if (items.size() < 20) items.insert(items.begin() + any(1), make());
            break;
          case 5:
            if (items.size() > 2) items.erase(items.begin() + any(0));
            break;
          case 6:
            item.text += static_cast<char>('a' + roll(0, 25));
            break;
          case 7:
            veil = roll(0, 2) ? -1 : roll(0, 255);
            break;
          default:
            if (roll(0, 4) == 0) background = background == kGreen ? 0x000000u : kGreen;
            break;
        }
      }
      platform::SetBackgroundColour(background >> 16, (background >> 8) & 255, background & 255);
      ShowFrame([&] {
        for (const Item& item : items) {
          platform::SetBlendAlpha(item.alpha);
          if (item.kind == 0) platform::DrawPicture(item.x, item.y, item.picture);
          if (item.kind == 1)
            platform::DrawPictureStretched(item.x, item.y, item.x + item.w, item.y + item.h, item.picture);
          if (item.kind == 2)
            platform::DrawText(item.x, item.y, item.text.c_str(), 0xFFEE00u, font, 0x102030u);
        }
        if (veil >= 0) {
          platform::SetBlendAlpha(veil);
          platform::DrawPicture(0, 0, pictures[2]);
        }
        platform::SetBlendNone();
      });
      screens.push_back(screen());
    }
    return screens;
  };
  const uint64_t drawn = hl::GetFrameCounts().drawn;
  const std::vector<uint64_t> changed_only = play();
  EXPECT_LE(hl::GetFrameCounts().drawn, drawn + 60);
  hl::SetFrameSkip(false);
  const std::vector<uint64_t> whole = play();
  // And four pixels at a time where the machine would take eight.
  const bool wide = platform::internal::WideSpans();
  platform::internal::WideSpans() = false;
  const std::vector<uint64_t> narrow = play();
  platform::internal::WideSpans() = wide;
  hl::SetFrameSkip(true);
  for (size_t frame = 0; frame < whole.size(); ++frame) {
    EXPECT_EQ(changed_only[frame], whole[frame]) << "frame " << frame;
    EXPECT_EQ(narrow[frame], whole[frame]) << "frame " << frame;
  }
}

}  // namespace
