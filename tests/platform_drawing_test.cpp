// Drawing pictures on the headless back end's screen: the colour key, the
// pictures' alpha, the blend level, stretching, clipping at the screen's
// edges, and the screenshot of the logical screen.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

namespace hl = platform::headless;
using platform_fixture::kGreen;
using platform_fixture::PlatformTest;
using platform_fixture::WritePng;
using platform_fixture::WriteSolidPng;

TEST_F(PlatformTest, ColourKeyMakesHolesWhileWhiteAndNearKeyStayOpaque) {
  // Row of four: key colour, pure white, (255, 254, 254), red.
  WritePng(dir_, "qatu/key.data", 4, 1, {0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFEFE, 0xFFFF0000});
  const int h = platform::LoadPicture("qatu\\key.data");
  ASSERT_GT(h, 0);
  platform::DrawPicture(10, 20, h);
  EXPECT_EQ(hl::ReadPixel(10, 20), kGreen);
  EXPECT_EQ(hl::ReadPixel(11, 20), 0xFFFFFFu);
  EXPECT_EQ(hl::ReadPixel(12, 20), 0xFFFEFEu);
  EXPECT_EQ(hl::ReadPixel(13, 20), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(14, 20), kGreen);
}

TEST_F(PlatformTest, PngAlphaBlendsOverTheScreen) {
  // Opaque black, half-transparent black, fully transparent red.
  WritePng(dir_, "qatu/alpha.data", 3, 1, {0xFF000000, 0x80000000, 0x00FF0000});
  const int h = platform::LoadPicture("qatu\\alpha.data");
  ASSERT_GT(h, 0);
  platform::DrawPicture(0, 0, h);
  EXPECT_EQ(hl::ReadPixel(0, 0), 0x000000u);
  const uint32_t half = hl::ReadPixel(1, 0);
  EXPECT_EQ(half >> 16, 0u);
  EXPECT_NEAR(static_cast<int>((half >> 8) & 255), 175 * 127 / 255, 1);
  EXPECT_NEAR(static_cast<int>(half & 255), 143 * 127 / 255, 1);
  EXPECT_EQ(hl::ReadPixel(2, 0), kGreen);
}

TEST_F(PlatformTest, TranslucentPixelsBlendAlikeInEveryColumnAndAtEveryScale) {
  // Wide enough for the blend to run in blocks and in a tail; uneven colours.
  std::vector<uint32_t> row(11, 0x80402010u);
  WritePng(dir_, "qatu/row.data", 11, 1, row);
  const int h = platform::LoadPicture("qatu\\row.data");
  ASSERT_GT(h, 0);
  platform::DrawPicture(0, 0, h);
  platform::DrawPictureStretched(0, 1, 23, 2, h);
  platform::SetBlendAlpha(99);
  platform::DrawPicture(0, 2, h);
  platform::DrawPictureStretched(0, 3, 17, 4, h);
  const uint32_t full = hl::ReadPixel(0, 0), faded = hl::ReadPixel(0, 2);
  EXPECT_NE(full, kGreen);
  EXPECT_NE(faded, kGreen);
  EXPECT_NE(full, faded);
  for (int x = 0; x < 11; ++x) EXPECT_EQ(hl::ReadPixel(x, 0), full) << x;
  for (int x = 0; x < 23; ++x) EXPECT_EQ(hl::ReadPixel(x, 1), full) << x;
  for (int x = 0; x < 11; ++x) EXPECT_EQ(hl::ReadPixel(x, 2), faded) << x;
  for (int x = 0; x < 17; ++x) EXPECT_EQ(hl::ReadPixel(x, 3), faded) << x;
  EXPECT_EQ(hl::ReadPixel(11, 0), kGreen);
  EXPECT_EQ(hl::ReadPixel(23, 1), kGreen);
}

TEST_F(PlatformTest, PicturesClipAtTheScreenEdges) {
  WriteSolidPng(dir_, "qatu/red.data", 8, 8, 0xFFFF0000);
  const int h = platform::LoadPicture("qatu\\red.data");
  ASSERT_GT(h, 0);
  platform::DrawPicture(-4, -4, h);
  platform::DrawPicture(1276, 716, h);
  platform::DrawPicture(5000, -5000, h);
  EXPECT_EQ(hl::ReadPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(3, 3), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(4, 4), kGreen);
  EXPECT_EQ(hl::ReadPixel(1279, 719), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(1275, 715), kGreen);
}

TEST_F(PlatformTest, StretchedPictureFillsExactlyItsRectangle) {
  // 2 x 2: red, blue / key colour, white.
  WritePng(dir_, "qatu/quad.data", 2, 2, {0xFFFF0000, 0xFF0000FF, 0xFFFFFFFE, 0xFFFFFFFF});
  const int h = platform::LoadPicture("qatu\\quad.data");
  ASSERT_GT(h, 0);
  platform::DrawPictureStretched(100, 200, 110, 206, h);  // 10 x 6, exclusive corner
  EXPECT_EQ(hl::ReadPixel(100, 200), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(104, 202), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(105, 200), 0x0000FFu);
  EXPECT_EQ(hl::ReadPixel(109, 202), 0x0000FFu);
  EXPECT_EQ(hl::ReadPixel(100, 203), kGreen) << "the key colour stays a hole when stretched";
  EXPECT_EQ(hl::ReadPixel(109, 205), 0xFFFFFFu);
  EXPECT_EQ(hl::ReadPixel(110, 205), kGreen);
  EXPECT_EQ(hl::ReadPixel(109, 206), kGreen);
  EXPECT_EQ(hl::ReadPixel(99, 199), kGreen);
  // An empty or inverted rectangle draws nothing.
  platform::DrawPictureStretched(300, 300, 300, 310, h);
  platform::DrawPictureStretched(310, 300, 300, 310, h);
  EXPECT_EQ(hl::ReadPixel(300, 300), kGreen);
  EXPECT_EQ(hl::ReadPixel(305, 305), kGreen);
}

TEST_F(PlatformTest, BlendLevelIsClampedAndAppliesToPlainAndStretchedDraws) {
  WriteSolidPng(dir_, "qatu/black.data", 7, 4, 0xFF204080);
  const int h = platform::LoadPicture("qatu\\black.data");
  ASSERT_GT(h, 0);
  struct Case {
    int level;
    uint32_t expected_green;  // green channel of (32, 64, 128) over (0, 175, 143)
  } cases[] = {{-40, 175}, {0, 175}, {128, 120}, {255, 64}, {1000, 64}};
  int x = 0;
  for (const Case& c : cases) {
    platform::SetBlendAlpha(c.level);
    platform::DrawPicture(x, 0, h);
    platform::DrawPictureStretched(x, 10, x + 8, 18, h);
    EXPECT_NEAR(static_cast<int>((hl::ReadPixel(x + 1, 1) >> 8) & 255), static_cast<int>(c.expected_green), 1)
        << "level " << c.level;
    for (int dx = 0; dx < 7; ++dx) {
      EXPECT_EQ(hl::ReadPixel(x + dx, 1), hl::ReadPixel(x + 1, 1)) << "level " << c.level << " column " << dx;
    }
    EXPECT_EQ(hl::ReadPixel(x + 1, 1), hl::ReadPixel(x + 5, 15)) << "level " << c.level;
    x += 20;
  }
  platform::SetBlendNone();
  platform::DrawPicture(200, 0, h);
  EXPECT_EQ(hl::ReadPixel(200, 0), 0x204080u);
}

TEST_F(PlatformTest, ScreenshotSavesTheLogicalScreen) {
  WriteSolidPng(dir_, "qatu/red.data", 2, 2, 0xFFFF0000);
  platform::DrawPicture(5, 6, platform::LoadPicture("qatu\\red.data"));
  const std::string shot = dir_.File("shot.png");
  ASSERT_TRUE(hl::SaveScreenshot(shot.c_str()));
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  const uint32_t* px = static_cast<const uint32_t*>(argb->pixels);
  EXPECT_EQ(px[6 * (argb->pitch / 4) + 5] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[0] & 0xFFFFFF, kGreen);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
}

}  // namespace
