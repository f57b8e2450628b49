// Text drawn on the headless back end's screen: where it lies, its black
// edge, its width, redraws from the cache, and bad Shift-JIS or fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"
#include "support/test_support.h"

namespace {

namespace hl = platform::headless;
using platform_fixture::kGreen;
using platform_fixture::PlatformTest;
using test_support::Sjis;

// Starts inverted, with x0 and y0 huge and x1 and y1 at -1, so the first changed pixel sets all
// four bounds; x1 still at -1 after a scan means no pixel differed, which the tests read as
// "nothing drawn".
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive bounds of changed pixels
  int white = 0, black = 0;
};

// Scans the half-open area from (x0, y0) up to but not including (x1, y1), and counts any pixel
// that is not kGreen as changed; the box it returns is inclusive. Only exact white and exact black
// are counted, so a blended or coloured pixel widens the box but adds to neither count.
Box ChangedPixels(int x0, int y0, int x1, int y1) {
  Box box;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = hl::ReadPixel(x, y);
      if (p == kGreen) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
      if (p == 0xFFFFFF) ++box.white;
      if (p == 0x000000) ++box.black;
    }
  }
  return box;
}

TEST_F(PlatformTest, TextIsDrawnFromItsTopLeftWithABlackEdge) {
  const int font = platform::CreateFont(30, 3);
  ASSERT_GT(font, 0) << "the game's font (or its fallback) must be installed";
  EXPECT_EQ(platform::GetFontSize(font), 30);
  const std::string text = Sjis("ポロンガ A1");
  const int width = platform::GetTextWidth(font, text.c_str());
  ASSERT_GT(width, 0);
  platform::DrawText(200, 300, text.c_str(), platform::ColourValue(255, 255, 255), font, 0);
  // The scanned area reaches 50 pixels left of and above the pen at (200, 300), so ink that strays
  // outside the expected bounds is caught by the checks below rather than missed by the scan.
  const Box box = ChangedPixels(150, 250, 600, 400);
  ASSERT_GE(box.x1, 0) << "nothing drawn";
  // The bounds allow for the edge and the glyphs' side bearings: the left may start up to 4 pixels
  // right of x 200, and the top may lie from 3 above to 6 below y 300. For a size of 30 the bottom
  // lies from 324 to 330, and the right lies within the measured width but no more than 6 pixels
  // short of it.
  EXPECT_GE(box.x0, 200);
  EXPECT_LE(box.x0, 204);
  EXPECT_GE(box.y0, 300 - 3);
  EXPECT_LE(box.y0, 300 + 6);
  EXPECT_LE(box.y1, 300 + 30);
  EXPECT_GE(box.y1, 300 + 30 - 6);
  EXPECT_LT(box.x1, 200 + width);
  EXPECT_GE(box.x1, 200 + width - 6);
  EXPECT_GT(box.white, 20);
  EXPECT_GT(box.black, 20) << "the edge is black";
  // Every white glyph pixel touches the edge or other glyph pixels, never the
  // background directly: the outline surrounds it.
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      if (hl::ReadPixel(x, y) != 0xFFFFFF) continue;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        // A neighbour can lie one pixel outside the box; such a pixel is still read from the
        // screen, so a white pixel on the box's border that has bare background beyond it fails
        // too.
        ASSERT_NE(hl::ReadPixel(x + dx, y + dy), kGreen) << x << "," << y;
      }
    }
  }
}

TEST_F(PlatformTest, TextWidthGrowsWithTheTextAndTheFontAndRedrawsAreIdentical) {
  const int small = platform::CreateFont(30, 3);
  const int large = platform::CreateFont(80, 3);
  ASSERT_GT(small, 0);
  ASSERT_GT(large, 0);
  EXPECT_NE(small, large);
  const std::string one = Sjis("町"), two = Sjis("町町"), three = Sjis("町町町");
  const int w1 = platform::GetTextWidth(small, one.c_str());
  const int w2 = platform::GetTextWidth(small, two.c_str());
  const int w3 = platform::GetTextWidth(small, three.c_str());
  EXPECT_GT(w1, 0);
  EXPECT_GT(w2, w1);
  EXPECT_GT(w3, w2);
  EXPECT_GT(platform::GetTextWidth(large, one.c_str()), w1);
  // Each zero case below stands for an empty string or font id 0, which measure and size to 0
  // rather than failing.
  EXPECT_EQ(platform::GetTextWidth(small, ""), 0);
  EXPECT_EQ(platform::GetTextWidth(0, one.c_str()), 0);
  EXPECT_EQ(platform::GetFontSize(0), 0);

  // The cached drawing gives the same pixels as the first one, in any colour.
  platform::DrawText(10, 10, two.c_str(), platform::ColourValue(255, 0, 0), small, 0);
  const Box first = ChangedPixels(0, 0, 200, 60);
  platform::ClearScreen();
  // The white draw between the two red ones means the third draw cannot just reuse the last pixels
  // drawn: a cached "町町" must be coloured red again and land on exactly the same pixels, edge
  // count and spot colour as the first.
  platform::DrawText(10, 10, two.c_str(), platform::ColourValue(255, 255, 255), small, 0);
  // The second scan relies on ClearScreen leaving only kGreen in the area, or leftovers from the
  // white draw would count as changed.
  platform::ClearScreen();
  platform::DrawText(10, 10, two.c_str(), platform::ColourValue(255, 0, 0), small, 0);
  const Box again = ChangedPixels(0, 0, 200, 60);
  EXPECT_EQ(first.x0, again.x0);
  EXPECT_EQ(first.x1, again.x1);
  EXPECT_EQ(first.black, again.black);
  // Row 25 lies inside text drawn at y 10 with a size of 30, so this compares one ink pixel 5 to
  // the right of each drawing's left edge.
  EXPECT_EQ(hl::ReadPixel(first.x0 + 5, 25), hl::ReadPixel(again.x0 + 5, 25));
}

TEST_F(PlatformTest, TextsDrawnAgainAfterManyOthersLookTheSame) {
  const int font = platform::CreateFont(30, 3);
  ASSERT_GT(font, 0);
  const std::string first = Sjis("人口 12345人");
  platform::DrawText(10, 10, first.c_str(), 0xFFFFFF, font, 0);
  std::vector<uint32_t> before;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 300; ++x) before.push_back(hl::ReadPixel(x, y));
  // Draws 530 different strings at y 100, so many other texts pass through between the first
  // drawing and its redraw; they stay below row 50 and cannot touch the saved 300×50 area.
  for (int i = 0; i < 530; ++i) {
    const std::string other = Sjis("資金 " + std::to_string(i) + "円");
    platform::DrawText(10, 100, other.c_str(), 0xFFFFFF, font, 0);
  }
  platform::ClearScreen();
  platform::DrawText(10, 10, first.c_str(), 0xFFFFFF, font, 0);
  size_t i = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(hl::ReadPixel(x, y), before[i++]) << x << "," << y;
}

TEST_F(PlatformTest, InvalidShiftJisAndEmptyFontsNeverCrash) {
  const int font = platform::CreateFont(45, 1);
  ASSERT_GT(font, 0);
  // Each of these byte strings must draw, measure to a width of at least 0, and log without ending
  // the test.
  const char* bad[] = {"\x81", "\xFF\xFE\xFD", "A\x82", "\x82\xA0\x82", "\x85\x40\x86\x9F"};
  for (const char* text : bad) {
    platform::DrawText(0, 0, text, 0xFFFFFF, font, 0);
    EXPECT_GE(platform::GetTextWidth(font, text), 0);
    platform::LogSjis(text);
  }
  platform::DrawText(0, 0, "", 0xFFFFFF, font, 0);
  platform::DrawText(0, 0, nullptr, 0xFFFFFF, font, 0);
  // Font 0 and font 999 were never made by CreateFont, so both calls must leave rows 380 to 459
  // untouched.
  platform::DrawText(0, 400, "abc", 0xFFFFFF, 0, 0);
  platform::DrawText(0, 400, "abc", 0xFFFFFF, 999, 0);
  EXPECT_EQ(ChangedPixels(0, 380, 200, 460).x1, -1) << "an empty font draws nothing";
}

}  // namespace
