// The graphic table's centred drawing, the text lines, the fade and the
// sound table's ready-flag rules, checked on captured pixels and recorded
// sounds of the headless back end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>
#include <string>

#include "platform/platform.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "support/png_writer.h"
#include "support/test_support.h"

namespace {

using test_support::Rgba;

// ReadPixel returns colours packed as 0xRRGGBB with no alpha. This is the colour SetUp gives the
// screen, so any other value counts as drawn.
constexpr uint32_t kBackground = 0x00AF8F;  // (0, 175, 143)
constexpr Rgba kRedPixel{255, 0, 0, 255};

// Each test gets a temporary game folder, a headless session on it, a freshly created
// GRAPHIC_TABLE and a screen cleared to kBackground.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The colour is set before ClearScreen so that the cleared screen matches kBackground exactly.
    platform::SetBackgroundColour(0, 175, 143);
    graphics_ = new GRAPHIC_TABLE();
    graphics_->Create();
    platform::ClearScreen();
  }
  void TearDown() override { delete graphics_; }

  // Loads a w x h picture of one colour as graphic ID `id`.
  void AddPicture(int id, int w, int h, Rgba colour) {
    // The file is written as PNG under dir_, but LoadPicture is given only the bare name, so it
    // must resolve against the folder the session was opened on.
    const std::string name = "pic" + std::to_string(id) + ".data";
    ASSERT_TRUE(test_support::WritePng(dir_.File(name), w, h, test_support::Solid(w, h, colour)));
    const int handle = platform::LoadPicture(name.c_str());
    // An ASSERT inside this void helper returns only from the helper. A failed load is recorded,
    // but the calling test goes on.
    ASSERT_GT(handle, 0);
    // graph is indexed by the whole ID, while the draw calls take group = id / 100 and frame = id
    // % 100. So ID 1000 is group 10, frame 0.
    graphics_->graph[id] = handle;
  }

  // The bounding box of the pixels that differ from the background.
  struct Box {
    // The start values stay in place when no pixel differs, so a test can check x2 == -1 for
    // "nothing drawn".
    int x1 = 100000, y1 = 100000, x2 = -1, y2 = -1;
  };
  // The ranges are half-open: x runs from x_from to x_to - 1, and the same holds for y.
  Box Drawn(int x_from, int y_from, int x_to, int y_to) {
    Box b;
    for (int y = y_from; y < y_to; ++y)
      for (int x = x_from; x < x_to; ++x)
        if (platform::headless::ReadPixel(x, y) != kBackground) {
          b.x1 = std::min(b.x1, x);
          b.y1 = std::min(b.y1, y);
          b.x2 = std::max(b.x2, x);
          b.y2 = std::max(b.y2, y);
        }
    return b;
  }

  // dir_ is declared before session_, so it is built first and its path exists when the session
  // opens on it.
  test_support::TempGameDir dir_{false};
  test_support::HeadlessSession session_{dir_.path()};
  GRAPHIC_TABLE* graphics_ = nullptr;
};

TEST_F(ResourcesTest, CentredDrawingTruncatesHalfSizes) {
  AddPicture(1000, 3, 5, kRedPixel);  // group 10, frame 0
  graphics_->DrawCentered(10, 0, 100, 100);
  Box b = Drawn(80, 80, 120, 120);
  EXPECT_EQ(b.x1, 99);  // 100 - 3/2
  EXPECT_EQ(b.y1, 98);  // 100 - 5/2
  EXPECT_EQ(b.x2, 101);
  EXPECT_EQ(b.y2, 102);

  platform::ClearScreen();
  graphics_->DrawCenteredScaled(10, 0, 100, 100, 1.0f);
  b = Drawn(80, 80, 120, 120);
  EXPECT_EQ(b.x1, 99);  // rectangle 2 x 4: sizes rounded down to even
  EXPECT_EQ(b.x2, 100);
  EXPECT_EQ(b.y1, 98);
  EXPECT_EQ(b.y2, 101);

  platform::ClearScreen();
  graphics_->DrawCenteredScaled(10, 0, 100, 100, 2.0f);
  b = Drawn(80, 80, 120, 120);
  EXPECT_EQ(b.x1, 97);  // 6 x 10 around the centre
  EXPECT_EQ(b.x2, 102);
  EXPECT_EQ(b.y1, 95);
  EXPECT_EQ(b.y2, 104);
}

// The middle pixel (255, 255, 254) lets the background through, while the pure white pixels on
// either side are drawn.
TEST_F(ResourcesTest, KeyColourMakesHolesAndWhiteStaysOpaque) {
  std::vector<Rgba> pixels = test_support::Solid(4, 1, Rgba{255, 255, 255, 255});
  pixels[1] = Rgba{255, 255, 254, 255};
  ASSERT_TRUE(test_support::WritePng(dir_.File("key.data"), 4, 1, pixels));
  graphics_->graph[1100] = platform::LoadPicture("key.data");
  // The 4 x 1 picture starts at 202 - 4/2 = 200 and 300 - 1/2 = 300.
  graphics_->DrawCentered(11, 0, 202, 300);  // top-left (200, 300)
  EXPECT_EQ(platform::headless::ReadPixel(200, 300), 0xFFFFFFu);
  EXPECT_EQ(platform::headless::ReadPixel(201, 300), kBackground);
  EXPECT_EQ(platform::headless::ReadPixel(202, 300), 0xFFFFFFu);
}

// This covers a group with no picture, a negative group, an unloaded frame and frame 100, which no
// ID of the form group * 100 + frame can reach. The fade picture sits at ID 9900, as the next test
// shows.
TEST_F(ResourcesTest, EmptyOrOutOfRangeIdsDrawNothing) {
  graphics_->DrawCentered(12, 0, 640, 360);
  graphics_->DrawCentered(-1, 0, 640, 360);
  graphics_->DrawCentered(100, 5, 640, 360);
  graphics_->DrawCenteredScaled(7, 100, 640, 360, 1.5f);
  graphics_->DrawFade(255);  // no black picture loaded
  EXPECT_EQ(Drawn(0, 0, 1280, 720).x2, -1);
}

// The fade draws the black picture at ID 9900 over the screen. A level of 0 or below leaves the
// screen as it was, a middle level blends the two, and 259, which is above 255, still covers the
// screen completely.
TEST_F(ResourcesTest, FadeCoversTheScreenByLevel) {
  AddPicture(9900, 1280, 720, Rgba{0, 0, 0, 255});
  struct Case {
    int level;
    bool covered;
    bool untouched;
  };
  for (const Case c :
       {Case{-1, false, true}, Case{0, false, true}, Case{128, false, false}, Case{259, true, false}}) {
    platform::ClearScreen();
    graphics_->DrawFade(c.level);
    const uint32_t p = platform::headless::ReadPixel(640, 360);
    if (c.covered) {
      EXPECT_EQ(p, 0u) << c.level;
    } else if (c.untouched) {
      EXPECT_EQ(p, kBackground) << c.level;
    } else {
      EXPECT_TRUE(p != 0u && p != kBackground) << c.level;
    }
  }
}

TEST_F(ResourcesTest, TextLinesStepByTheFontSizeAndDropEmptyPieces) {
  ASSERT_GT(graphics_->font[1], 0) << "the game's font must be installed";
  EXPECT_EQ(platform::GetFontSize(graphics_->font[1]), 45);
  const int white = graphics_->color[kWhite];

  // Each capture is a 360 x 180 block whose top-left corner is (40, 480). It holds both lines
  // drawn at y 500 and y 545.
  auto capture = [&](auto draw) {
    platform::ClearScreen();
    draw();
    std::vector<uint32_t> shot;
    for (int y = 480; y < 660; ++y)
      for (int x = 40; x < 400; ++x) shot.push_back(platform::headless::ReadPixel(x, y));
    return shot;
  };
  // The second line is drawn 45 pixels lower, which is the font size checked above. Joined text
  // has to produce these same pixels.
  const auto separate = capture([&] {
    graphics_->DrawTextLines(1, white, 50, 500, "AB");
    graphics_->DrawTextLines(1, white, 50, 545, "CD");
  });
  EXPECT_EQ(capture([&] { graphics_->DrawTextLines(1, white, 50, 500, "AB\nCD"); }), separate);
  // Leading, doubled and trailing newlines make empty pieces that take no line, so the text still
  // gives just two lines.
  EXPECT_EQ(capture([&] { graphics_->DrawTextLines(1, white, 50, 500, "\nAB\n\nCD\n"); }), separate);
  // This shows that the capture really sees the second line; otherwise the two comparisons above
  // would prove nothing.
  EXPECT_NE(capture([&] { graphics_->DrawTextLines(1, white, 50, 500, "AB"); }), separate);

  platform::ClearScreen();
  graphics_->DrawTextLines(1, white, 50, 500, "\n\n");
  graphics_->DrawTextLines(1, white, 50, 500, "");
  EXPECT_EQ(Drawn(0, 0, 1280, 720).x2, -1);

  // A text of 499 bytes is drawn whole: its last two bytes make the second
  // line. From the 500th byte on a text is cut.
  const auto short_form = capture([&] { graphics_->DrawTextLines(1, white, 50, 500, "X\nYZ"); });
  // 1 + 496 + 2 = 499 bytes. The 496 newlines only make empty pieces, so the text draws as "X"
  // over "YZ".
  const std::string whole = "X" + std::string(496, '\n') + "YZ";
  ASSERT_EQ(whole.size(), 499u);
  EXPECT_EQ(capture([&] { graphics_->DrawTextLines(1, white, 50, 500, whole.c_str()); }), short_form);
  EXPECT_EQ(capture([&] { graphics_->DrawTextLines(1, white, 50, 500, (whole + "W").c_str()); }), short_form);
  // This shows that the Z is visible in the capture, so a text cut before its last byte would not
  // match.
  EXPECT_NE(capture([&] { graphics_->DrawTextLines(1, white, 50, 500, "X\nY"); }), short_form);

  const std::string long_text(499, 'W');
  platform::ClearScreen();
  // 499 W's in font 0 reach at least x = 1000 within the top 40 rows. That means the long single
  // line is drawn, not dropped.
  graphics_->DrawTextLines(0, white, 0, 0, long_text.c_str());  // no overrun
  EXPECT_GE(Drawn(0, 0, 1280, 40).x2, 1000);
}

// Every picture the game loads before the first frame lands at its graphic
// IDs, frame by frame: the pictures of the manifest the table is generated
// from. Each fixture file is one colour per frame (a single picture is 8 x 8),
// so the colour drawn for an ID tells which file and which frame it holds.
TEST_F(ResourcesTest, LoadImagesPutsEveryFileAndFrameAtItsIds) {
  // total is the number of frames, across and down form the grid of frames in the file, and w and
  // h give the size of one frame.
  struct Sheet {
    int first_id;
    std::string file;  // below the game folder
    int total, across, down, w, h;
  };
  std::vector<Sheet> sheets;
  for (const test_support::ManifestPicture& p : test_support::PictureManifest()) {
    if (!p.in_table) continue;
    // A single picture has no grid in the manifest, so it is written as one 8 x 8 frame.
    if (p.total == 1) {
      sheets.push_back({p.first_id, p.file, 1, 1, 1, 8, 8});
    } else {
      sheets.push_back({p.first_id, p.file, p.total, p.across, p.down, p.w, p.h});
    }
  }
  ASSERT_GT(sheets.size(), 40u);
  // File f, frame k: red 10 + 5f, green 10 + 9k.
  auto colour = [](int f, int k) {
    return Rgba{static_cast<uint8_t>(10 + 5 * f), static_cast<uint8_t>(10 + 9 * k), 77, 255};
  };
  const int n = static_cast<int>(sheets.size());
  for (int f = 0; f < n; ++f) {
    const Sheet& s = sheets[f];
    const int w = s.across * s.w, h = s.down * s.h;
    // Cells of the grid past total stay black. For example, 5 frames on a 3 x 2 grid leave the
    // last cell unused.
    std::vector<Rgba> pixels(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 255});
    for (int k = 0; k < s.total; ++k) {
      // Frames run row by row. With across = 4, frame 5 starts at (1 * w, 1 * h).
      const int x0 = (k % s.across) * s.w, y0 = (k / s.across) * s.h;
      for (int y = y0; y < y0 + s.h; ++y)
        for (int x = x0; x < x0 + s.w; ++x) pixels[static_cast<size_t>(y) * w + x] = colour(f, k);
    }
    // A manifest file may sit in a subfolder, and WritePng needs that folder to exist.
    std::filesystem::create_directories(std::filesystem::path(dir_.File(s.file)).parent_path());
    ASSERT_TRUE(test_support::WritePng(dir_.File(s.file), w, h, pixels)) << s.file;
  }

  graphics_->LoadImages();
  std::vector<bool> expected(10000, false);
  for (int f = 0; f < n; ++f) {
    const Sheet& s = sheets[f];
    for (int k = 0; k < s.total; ++k) {
      const int id = s.first_id + k;
      SCOPED_TRACE(testing::Message() << "ID " << id << " (" << s.file << ", frame " << k << ")");
      expected[id] = true;
      ASSERT_NE(graphics_->graph[id], 0);
      platform::ClearScreen();
      // ID 1203 would be drawn as group 12, frame 3. The centre pixel of the screen then shows the
      // colour of that frame.
      graphics_->DrawCentered(id / 100, id % 100, 640, 360);
      const Rgba c = colour(f, k);
      // The Rgba is packed into the 0xRRGGBB form that ReadPixel returns.
      EXPECT_EQ(platform::headless::ReadPixel(640, 360), (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
    }
  }
  // Nothing else: the loading picture, the building sheets and the
  // ordinance sheet are loaded elsewhere.
  for (int id = 0; id < 10000; ++id) {
    if (!expected[id]) EXPECT_EQ(graphics_->graph[id], 0) << "ID " << id;
  }
}

// The table is zeroed, its 170 ready flags are set, and the recorded sound events are cleared, so
// each test counts only its own plays.
class SoundTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&table_, 0, sizeof(table_));
    for (int s = 0; s < 170; ++s) table_.ready[s] = 1;
    platform::headless::ClearSoundEvents();
  }
  int Count(const std::string& what) {
    int n = 0;
    for (const auto& e : platform::headless::SoundEvents()) n += (e.what == what);
    return n;
  }
  test_support::TempGameDir dir_{true};
  test_support::HeadlessSession session_{dir_.path()};
  SOUND_TABLE table_;
};

// Music 0 plays once over ten frames because starting it clears ready[0], and StopSound sets the
// flag back. Effect n uses ready[20 + n]: with ready[21] cleared, PlaySe(1) returns 0 and plays
// nothing, so one play is counted.
TEST_F(SoundTableTest, ReadyFlagsStartMusicOnceAndGateEffects) {
  table_.LoadSounds();
  // Without the built sound files the slots stay 0 and none of these rules can be seen.
  if (table_.sound[0] == 0 || table_.sound[20] == 0) GTEST_SKIP() << "built sounds are missing";
  for (int frame = 0; frame < 10; ++frame) table_.StartMusic(0);
  EXPECT_EQ(Count("loop"), 1);
  EXPECT_EQ(table_.ready[0], 0);
  table_.StopSound(0, 0);
  EXPECT_EQ(table_.ready[0], 1);
  table_.StartMusic(0);
  EXPECT_EQ(Count("loop"), 2);

  EXPECT_EQ(table_.PlaySe(0), 1);
  EXPECT_EQ(table_.ready[20], 1) << "click effects never clear their flag";
  table_.ready[21] = 0;
  EXPECT_EQ(table_.PlaySe(1), 0);
  EXPECT_EQ(Count("play"), 1);
}

// Slot 24 (effect 4) is empty yet ready, so PlaySe answers 1 without a sound. IsPlaying gives -1
// both for the empty slot 93 and for 500, which lies outside the table.
TEST_F(SoundTableTest, EmptySlotsPlayNothingAndAnswerError) {
  EXPECT_EQ(table_.PlaySe(4), 1);  // flag 1, empty slot: nothing is heard
  table_.StopSound(5, 1);
  EXPECT_EQ(table_.IsPlaying(93), -1);
  EXPECT_EQ(table_.IsPlaying(500), -1);
  EXPECT_EQ(Count("play") + Count("loop"), 0);
}

// Slots 80 to 93 get separate handles on each load. Releasing them zeroes every slot, and a reload
// fills them again with handles that are loaded but silent.
TEST_F(SoundTableTest, EndingSoundsLoadFreshHandlesEachTime) {
  table_.LoadEndingSounds();
  if (table_.sound[80] == 0) GTEST_SKIP() << "built sounds are missing";
  EXPECT_NE(table_.sound[80], table_.sound[81]) << "one handle per evaluation row";
  table_.ReleaseEndingSounds();
  for (int slot = 80; slot <= 93; ++slot) EXPECT_EQ(table_.sound[slot], 0) << slot;
  table_.LoadEndingSounds();
  EXPECT_GT(table_.sound[93], 0);
  EXPECT_EQ(table_.IsPlaying(93), 0) << "a loaded, silent handle";
}

}  // namespace
