// The built pictures: every file the graphic table names exists, loads in the
// headless back end and has the frame size the table cuts it into; and the
// art keeps the geometry the game's fixed positions rely on (opaque black
// fade, transparent tile tops, lit hover frames, button circles of the hit
// radius, logo parts that line up with the whole, dark boxes under white
// text, light pages under grey text, building art that stays on its own
// tile, title pictures without edge lines, a face of its own for every
// character, an arm under the armband on every body); and the contact sheet
// tool shows all of them at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// Every picture file as the game loads it (the table's and the loading
// picture), from the manifest the game's table is generated from.
const std::vector<test_support::ManifestPicture>& Pictures() {
  static const std::vector<test_support::ManifestPicture> pictures = test_support::PictureManifest();
  return pictures;
}

// The building sheets, as the headers of the three building files name them.
struct BuildingSheet {
  const char* path;
  int total, across, down;
};

const BuildingSheet kBuildingSheets[] = {
    {"qatu\\graphic\\build\\build-mayor.data", 36, 6, 6},
    {"qatu\\graphic\\build\\build-auto.data", 25, 5, 5},
    {"qatu\\graphic\\build\\build-event.data", 10, 5, 2},
};

constexpr uint32_t kBackground = 0x00AF8F;  // the game's background colour

int Luma(uint32_t rgb) {
  const int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  return (299 * r + 587 * g + 114 * b) / 1000;
}

// A headless session on a scratch folder that links the built pictures, with
// every picture of the table loaded by graphic ID once for the whole suite.
class PicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test_support::TempGameDir();
    session_ = new test_support::HeadlessSession(dir_->path());
    handles_.assign(10000, 0);
    for (const test_support::ManifestPicture& p : Pictures()) {
      if (p.total == 1) {
        handles_[p.first_id] = platform::LoadPicture(p.game_path.c_str());
      } else {
        platform::LoadDividedPicture(p.game_path.c_str(), p.total, p.across, p.down, p.w, p.h,
                                     &handles_[p.first_id]);
      }
    }
  }
  static void TearDownTestSuite() {
    delete session_;
    delete dir_;
    session_ = nullptr;
    dir_ = nullptr;
  }
  void SetUp() override {
    platform::SetBackgroundColour(0, 175, 143);
    platform::ClearScreen();
  }

  // Draws picture `id` with its centre on (cx, cy), halves truncated.
  void DrawCentred(int id, int cx, int cy) {
    int w = 0, h = 0;
    platform::GetPictureSize(handles_[id], &w, &h);
    platform::DrawPicture(cx - w / 2, cy - h / 2, handles_[id]);
  }

  // Mean luma of the screen box [x1, x2) x [y1, y2).
  static double MeanLuma(int x1, int y1, int x2, int y2) {
    double sum = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) sum += Luma(platform::headless::ReadPixel(x, y));
    return sum / ((x2 - x1) * (y2 - y1));
  }

  // Pixels of the box that differ from the background.
  static int Covered(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += platform::headless::ReadPixel(x, y) != kBackground;
    return n;
  }

  static std::vector<uint32_t> Screen() {
    std::vector<uint32_t> s;
    s.reserve(1280 * 720);
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) s.push_back(platform::headless::ReadPixel(x, y));
    return s;
  }

  static inline test_support::TempGameDir* dir_ = nullptr;
  static inline test_support::HeadlessSession* session_ = nullptr;
  static inline std::vector<int32_t> handles_;
};

TEST_F(PicturesTest, EveryFileLoadsWithItsFrameSize) {
  ASSERT_FALSE(Pictures().empty());
  for (const test_support::ManifestPicture& p : Pictures()) {
    SCOPED_TRACE(p.game_path);
    for (int k = 0; k < p.total; ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      ASSERT_GT(handles_[p.first_id + k], 0);
      int w = 0, h = 0;
      ASSERT_TRUE(platform::GetPictureSize(handles_[p.first_id + k], &w, &h));
      EXPECT_EQ(w, p.w);
      EXPECT_EQ(h, p.h);
    }
  }
}

TEST_F(PicturesTest, FadePictureCoversTheScreenInOpaqueBlack) {
  platform::DrawPicture(0, 0, handles_[9900]);
  for (int y = 0; y < 720; y += 7)
    for (int x = 0; x < 1280; x += 7) ASSERT_EQ(platform::headless::ReadPixel(x, y), 0u) << x << "," << y;
}

TEST_F(PicturesTest, TitleBackgroundCoversTheScreenWhileItSlides) {
  int w = 0, h = 0;
  platform::GetPictureSize(handles_[5000], &w, &h);
  for (int offset : {118, 60, 0}) {
    platform::ClearScreen();
    platform::DrawPicture(640 - w / 2, 360 - offset - h / 2, handles_[5000]);
    SCOPED_TRACE(offset);
    EXPECT_EQ(Covered(0, 0, 1280, 720), 1280 * 720);
  }
}

// The grass tile: the ground diamond fills the bottom 128 rows, the rest of
// the 256 x 512 frame is transparent, so buildings of the neighbouring tiles
// behind show through.
TEST_F(PicturesTest, GrassIsADiamondInTheBottomRows) {
  platform::DrawPicture(100, 100, handles_[8800]);
  EXPECT_EQ(Covered(100, 100, 356, 484), 0);  // everything above the diamond
  const int cx = 100 + 128, cy = 100 + 448;   // diamond centre
  EXPECT_EQ(Covered(cx - 100, cy - 10, cx + 100, cy + 10), 200 * 20);
  // corners of the frame beside the diamond stay empty
  EXPECT_EQ(Covered(100, 484, 140, 500), 0);
  EXPECT_EQ(Covered(316, 596, 356, 612), 0);
}

// Frame 1 of every two-frame button is its hovered look: its face (the
// middle of the frame, inside the circle or the pill) is clearly lighter.
TEST_F(PicturesTest, HoveredButtonFramesAreLit) {
  for (int id : {5200, 5300, 5400, 6200, 6300, 6500, 7000, 7100, 7200, 8500, 8600}) {
    SCOPED_TRACE(id);
    int w = 0, h = 0;
    platform::GetPictureSize(handles_[id], &w, &h);
    const int hw = w == h ? 55 : 88, hh = w == h ? 55 : 24;  // circle or pill
    platform::ClearScreen();
    DrawCentred(id, 300, 300);
    DrawCentred(id + 1, 800, 300);
    const double normal = MeanLuma(300 - hw, 300 - hh, 300 + hw, 300 + hh);
    const double lit = MeanLuma(800 - hw, 300 - hh, 800 + hw, 300 + hh);
    EXPECT_GT(lit, normal + 12.0);
  }
}

// The circular buttons are hit within 77 px (idle view) or 79 px (yes / no)
// of the frame centre: the drawn circle fills that radius, and the frame's
// corners are empty.
TEST_F(PicturesTest, CircularButtonsFillTheirHitCircle) {
  struct Case {
    int id;
    int radius;
  };
  for (const Case c : {Case{7000, 77}, Case{7100, 77}, Case{7200, 77}, Case{6200, 79}, Case{6300, 79}}) {
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(std::to_string(c.id + frame));
      platform::ClearScreen();
      DrawCentred(c.id + frame, 400, 300);
      int inside = 0, points = 0;
      for (int a = 0; a < 360; a += 10) {
        const double rad = a * 3.14159265358979 / 180.0;
        for (int r = 0; r <= c.radius - 3; r += 6) {
          const int x = 400 + static_cast<int>(r * std::cos(rad));
          const int y = 300 + static_cast<int>(r * std::sin(rad));
          inside += platform::headless::ReadPixel(x, y) != kBackground;
          ++points;
        }
      }
      EXPECT_EQ(inside, points);
      EXPECT_EQ(Covered(272, 172, 292, 192), 0);  // top-left corner of the frame
      EXPECT_EQ(Covered(508, 408, 528, 428), 0);  // bottom-right corner
    }
  }
}

// The three logo parts, drawn at their natural size on the screen centre,
// give the whole logo: they are cut from the same layout.
TEST_F(PicturesTest, LogoPartsLineUpWithTheWholeLogo) {
  DrawCentred(5101, 640, 360);
  DrawCentred(5102, 640, 360);
  DrawCentred(5103, 640, 360);
  const std::vector<uint32_t> parts = Screen();
  platform::ClearScreen();
  DrawCentred(5104, 640, 360);
  const std::vector<uint32_t> whole = Screen();
  int drawn = 0, differing = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == kBackground && whole[i] == kBackground) continue;
    ++drawn;
    // where a later part's outline overlaps an earlier letter the colours
    // may differ a little; a shifted part would differ everywhere
    const int d = std::abs(Luma(parts[i]) - Luma(whole[i]));
    differing += d > 40;
  }
  ASSERT_GT(drawn, 100000);
  EXPECT_LT(differing, drawn / 50);

  // the logo as shown with the menu is the whole logo with the subtitle
  platform::ClearScreen();
  DrawCentred(5104, 640, 360);
  DrawCentred(5105, 640, 360);
  const std::vector<uint32_t> assembled = Screen();
  platform::ClearScreen();
  DrawCentred(5100, 640, 360);
  const std::vector<uint32_t> menu_logo = Screen();
  int menu_differing = 0;
  for (size_t i = 0; i < assembled.size(); ++i)
    menu_differing += std::abs(Luma(assembled[i]) - Luma(menu_logo[i])) > 40;
  EXPECT_LT(menu_differing, 200);
  // and it stays clear of the buttons at y 528 and below
  EXPECT_EQ(Covered(0, 528, 1280, 720), 0);
}

// White text (with a thin black edge) is drawn over these boxes: they must
// be dark. Grey and red text goes on the evaluation pages: light there.
TEST_F(PicturesTest, TextSitsOnBoxesOfTheRightLightness) {
  struct Box {
    int id, cx, cy;      // picture and where the game centres it
    int x1, y1, x2, y2;  // screen box of the text
    bool dark;
    const char* what;
  };
  const Box boxes[] = {
      {6000, 640, 360, 100, 400, 400, 430, true, "talk name"},
      {6000, 640, 360, 50, 500, 1180, 680, true, "talk lines"},
      {8102, 640, 360, 330, 176, 950, 476, true, "build rows"},
      {3100, 640, 360, 582, 179, 886, 479, true, "ordinance rows"},
      {3100, 640, 360, 184, 298, 280, 378, true, "tax value"},
      {5500, 640, 656, 100, 660, 280, 700, true, "money"},
      {5500, 640, 656, 600, 660, 820, 700, true, "population"},
      {5500, 640, 656, 1000, 660, 1200, 700, true, "economy"},
      {5501, 768, 232, 592, 200, 800, 230, true, "tile name"},
      {5700, 640, 360, 450, 50, 850, 95, false, "evaluation title"},
      {5700, 640, 360, 70, 150, 600, 615, false, "economy column"},
      {5700, 640, 360, 670, 150, 1230, 685, false, "population column"},
      {5701, 640, 360, 250, 150, 740, 195, false, "score heading"},
      {5701, 640, 360, 680, 430, 1080, 580, false, "score"},
      {5701, 640, 360, 980, 580, 1100, 625, false, "desu"},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.what);
    platform::ClearScreen();
    DrawCentred(b.id, b.cx, b.cy);
    const double luma = MeanLuma(b.x1, b.y1, b.x2, b.y2);
    if (b.dark) {
      EXPECT_LT(luma, 110.0);
    } else {
      EXPECT_GT(luma, 200.0);
    }
  }
}

// The tile cursor is drawn at (x, y + 128) of a tile: each of its frames
// marks the edges of the 256 x 128 ground diamond in its lower half.
TEST_F(PicturesTest, TileCursorFramesOutlineTheGroundDiamond) {
  for (int k = 0; k < 26; ++k) {
    SCOPED_TRACE(k);
    platform::ClearScreen();
    platform::DrawPicture(200, 100, handles_[8300 + k]);
    // midpoints of the four diamond edges, in frame pixels
    for (const auto& [x, y] : {std::pair{64, 160}, {192, 160}, {64, 224}, {192, 224}}) {
      EXPECT_NE(platform::headless::ReadPixel(200 + x, 100 + y), kBackground) << x << "," << y;
    }
  }
}

// Buildings rise from their ground diamond and their shadows fall on it:
// below the diamond's two lower edges a frame is empty. A shadow that ran
// past them reached the next frame of the sheet and floated as a grey
// fragment over other buildings on the map.
TEST_F(PicturesTest, BuildingArtStaysOnItsOwnTile) {
  for (const BuildingSheet& sheet : kBuildingSheets) {
    SCOPED_TRACE(sheet.path);
    std::vector<int32_t> frames(sheet.total, 0);
    ASSERT_EQ(platform::LoadDividedPicture(sheet.path, sheet.total, sheet.across, sheet.down, 256, 512,
                                           frames.data()),
              0);
    for (int k = 0; k < sheet.total; ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      platform::ClearScreen();
      platform::DrawPicture(100, 100, frames[k]);
      int stray = 0, first_x = -1, first_y = -1;
      for (int y = 448; y < 512; ++y) {
        for (int x = 0; x < 256; ++x) {
          // outside the diamond by more than its anti-aliased edge
          const double reach = std::abs(x - 127.5) / 128.0 + (y - 448) / 64.0;
          if (reach <= 1.0 + 2.0 / 64.0) continue;
          if (platform::headless::ReadPixel(100 + x, 100 + y) != kBackground) {
            if (stray++ == 0) first_x = x, first_y = y;
          }
        }
      }
      EXPECT_EQ(stray, 0) << "first at " << first_x << "," << first_y;
    }
    for (int32_t f : frames) platform::DeletePicture(f);
  }
}

// The near hill of the title background and the loading picture is cut off
// by the picture's sides: no outline may run down them.
TEST_F(PicturesTest, TitlePicturesHaveNoLineDownTheirSides) {
  struct Case {
    int id;
    int top;  // screen row of the picture's first row
  };
  for (const Case c : {Case{5000, -120}, Case{5580, 0}}) {
    SCOPED_TRACE(c.id);
    platform::ClearScreen();
    platform::DrawPicture(0, c.top, handles_[c.id]);
    int dark_edge = 0;
    for (int y = 0; y < 720; ++y) {
      // an edge column much darker than the picture just inside it
      dark_edge += Luma(platform::headless::ReadPixel(0, y)) + 60 < Luma(platform::headless::ReadPixel(8, y));
      dark_edge +=
          Luma(platform::headless::ReadPixel(1279, y)) + 60 < Luma(platform::headless::ReadPixel(1271, y));
    }
    EXPECT_LE(dark_edge, 8);
  }
}

// The seven bodies carry the characters' faces: every two of them differ
// clearly in the eyes, brows and mouth, so a player knows who speaks before
// reading the name.
TEST_F(PicturesTest, EveryCharacterHasAFaceOfItsOwn) {
  std::vector<std::vector<int>> faces;
  for (int body = 0; body < 7; ++body) {
    platform::ClearScreen();
    DrawCentred(4000 + body, 640, 360);
    // the features' box, from the brows to below the mouth
    std::vector<int> f;
    for (int y = 360 - 300 + 130; y < 360 - 300 + 250; ++y)
      for (int x = 640 - 200 + 135; x < 640 - 200 + 265; ++x)
        f.push_back(Luma(platform::headless::ReadPixel(x, y)));
    faces.push_back(f);
  }
  for (int a = 0; a < 7; ++a) {
    for (int b = a + 1; b < 7; ++b) {
      int differing = 0;
      for (size_t i = 0; i < faces[a].size(); ++i) differing += std::abs(faces[a][i] - faces[b][i]) > 48;
      EXPECT_GT(differing, 600) << "bodies " << a << " and " << b;
    }
  }
}

// Each character has shoulders of their own (a child's narrow, a workman's
// broad), but every body keeps an arm under the town-duty armband of
// accessory 0, which is drawn over whichever body wears it: the band never
// hangs in the air beside a narrow sleeve.
TEST_F(PicturesTest, EveryBodyWearsTheArmbandOnItsArm) {
  // the armband's box in a frame drawn centred on (640, 360): frame x 50..106, y 394..454
  const int x1 = 440 + 50, y1 = 60 + 394, x2 = 440 + 106, y2 = 60 + 454;
  DrawCentred(4200, 640, 360);
  std::vector<bool> band;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) band.push_back(platform::headless::ReadPixel(x, y) != kBackground);
  ASSERT_GT(std::count(band.begin(), band.end(), true), 1000);
  for (int body = 0; body < 7; ++body) {
    platform::ClearScreen();
    DrawCentred(4000 + body, 640, 360);
    int bare = 0;  // armband pixels with no body under them
    size_t i = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x, ++i)
        bare += band[i] && platform::headless::ReadPixel(x, y) == kBackground;
    EXPECT_LE(bare, 20) << "body " << body;
  }
}

// The contact sheet shows every built picture when run as documented, with
// no range of IDs (every frame refers to its picture's one inlined copy).
TEST_F(PicturesTest, ContactSheetOfEveryPictureBuilds) {
  const std::string out = dir_->File("contact.png");
  const std::string command = "python3 '" + test_support::SourceDir() +
                              "/tools/contact_sheet/contact_sheet.py' '" + test_support::BuiltGameDir() +
                              "' '" + out + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const int sheet = platform::LoadPicture("contact.png");  // in the scratch game folder
  ASSERT_GT(sheet, 0);
  int w = 0, h = 0;
  ASSERT_TRUE(platform::GetPictureSize(sheet, &w, &h));
  EXPECT_EQ(w, 6 * 240);
  EXPECT_GE(h, 118 / 6 * (180 + 30));  // one cell per frame of the manifest
  platform::DeletePicture(sheet);
}

}  // namespace
