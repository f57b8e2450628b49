// The platform layer through its headless back end: pictures, text, paths,
// sound record, random numbers and the movie decoder.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/platform.h"
#include "shell/game_manager.h"
#include "platform/core/devices.h"
#include "platform/core/picture_coming.h"
#include "platform/core/picture_decode.h"
#include "platform/core/picture_pack.h"
#include "platform/core/picture_waiting.h"
#include "platform/core/process_times.h"
#include "support/test_support.h"

namespace {

namespace hl = platform::headless;
using test_support::HeadlessSession;
using test_support::Sjis;
using test_support::TempGameDir;

// The fixture sets the background to (0, 175, 143); ReadPixel gives 0xRRGGBB without alpha, so any
// pixel nothing was drawn on reads as this value.
constexpr uint32_t kGreen = 0x00AF8F;  // background of the game

// Writes a PNG of w x h straight-alpha 0xAARRGGBB pixels below the game folder.
void WritePng(const TempGameDir& dir, const std::string& relative, int w, int h,
              const std::vector<uint32_t>& argb) {
  const std::filesystem::path path = dir.File(relative);
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    // Rows are copied one at a time because the surface's pitch can be larger than w * 4, while
    // the input holds exactly w pixels per row.
    memcpy(static_cast<char*>(s->pixels) + y * s->pitch, argb.data() + y * w, w * 4);
  }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// A picture of w x h filled with one colour.
void WriteSolidPng(const TempGameDir& dir, const std::string& relative, int w, int h, uint32_t argb) {
  WritePng(dir, relative, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

// Counts newline characters, so each finished log line counts once; tests compare the count before
// and after a call to see how many lines it wrote.
int CountLogLines(const TempGameDir& dir) {
  const std::string log = dir.Read("log.txt");
  return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

// Each test gets a fresh temporary game folder and a headless session over it.
class PlatformTest : public ::testing::Test {
 protected:
  // session_ is built from dir_.path(), which works only because dir_ is declared first and so is
  // constructed first. The screen then starts cleared to kGreen with blending off, so every test
  // reads pixels against a known background.
  PlatformTest() : session_(dir_.path()) {
    platform::SetBackgroundColour(0, 175, 143);
    platform::ClearScreen();
    platform::SetBlendNone();
  }
  TempGameDir dir_{false};
  HeadlessSession session_;
};

// ---- Pictures ------------------------------------------------------------------

TEST_F(PlatformTest, ColourKeyMakesHolesWhileWhiteAndNearKeyStayOpaque) {
  // Row of four: key colour, pure white, (255, 254, 254), red.
  WritePng(dir_, "qatu/key.data", 4, 1, {0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFEFE, 0xFFFF0000});
  const int h = platform::LoadPicture("qatu\\key.data");
  ASSERT_GT(h, 0);
  platform::DrawPicture(10, 20, h);
  // The key pixel leaves the background showing, white and (255, 254, 254) draw as themselves, and
  // x = 14 lies just past the 4-pixel-wide picture.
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
  // Black at alpha 0x80 = 128 keeps about 127/255 of the background: green 175 * 127 / 255 = 87
  // and blue 143 * 127 / 255 = 71, with 1 allowed for rounding.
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
  // The stretched corner is exclusive, so (0, 1) to (23, 2) is a single row 23 pixels wide.
  platform::DrawPictureStretched(0, 1, 23, 2, h);
  // Rows 2 and 3 are drawn at level 99 and rows 0 and 1 at the full level, so the faded pixel must
  // differ from the full one.
  platform::SetBlendAlpha(99);
  platform::DrawPicture(0, 2, h);
  platform::DrawPictureStretched(0, 3, 17, 4, h);
  const uint32_t full = hl::ReadPixel(0, 0), faded = hl::ReadPixel(0, 2);
  EXPECT_NE(full, kGreen);
  EXPECT_NE(faded, kGreen);
  EXPECT_NE(full, faded);
  // Every pixel of a row must equal its first; a difference between columns would show where the
  // blocks and the tail of the blend meet.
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
  // At (-4, -4) only the picture's lower-right 4 x 4 lands on screen, over (0, 0) to (3, 3); at
  // (1276, 716) its upper-left 4 x 4 fills the last four columns and rows of the 1280 x 720
  // screen; (5000, -5000) lies wholly off screen and must draw nothing.
  platform::DrawPicture(-4, -4, h);
  platform::DrawPicture(1276, 716, h);
  platform::DrawPicture(5000, -5000, h);
  EXPECT_EQ(hl::ReadPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(3, 3), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(4, 4), kGreen);
  EXPECT_EQ(hl::ReadPixel(1279, 719), 0xFF0000u);
  EXPECT_EQ(hl::ReadPixel(1275, 715), kGreen);
}

TEST_F(PlatformTest, DividedPictureFramesRunAcrossThenDownWithAnIncompleteLastRow) {
  // A 3 x 2 grid of 2 x 2 frames, each frame filled with its own colour; only
  // five frames are asked for.
  const uint32_t colours[6] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000, 0xFF500000, 0xFF600000};
  std::vector<uint32_t> px(6 * 4);
  for (int y = 0; y < 4; ++y) {
    // Each pixel takes the colour of its frame, numbered (y / 2) * 3 + x / 2; pixel (5, 3), for
    // example, lies in frame 1 * 3 + 2 = 5.
    for (int x = 0; x < 6; ++x) px[y * 6 + x] = colours[(y / 2) * 3 + x / 2];
  }
  WritePng(dir_, "qatu/sheet.data", 6, 4, px);
  int32_t handles[6] = {0, 0, 0, 0, 0, 77};
  // Total 5, 3 across, 2 down, frames of 2 x 2: frames run across then down, so frame 3 starts at
  // (0, 2) and the sixth cell is never made into a picture.
  ASSERT_EQ(platform::LoadDividedPicture("qatu\\sheet.data", 5, 3, 2, 2, 2, handles), 0);
  EXPECT_EQ(handles[5], 77) << "only `total` handles are written";
  std::set<int> distinct(handles, handles + 5);
  EXPECT_EQ(distinct.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    int w = 0, h = 0;
    ASSERT_TRUE(platform::GetPictureSize(handles[i], &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    platform::DrawPicture(i * 10, 0, handles[i]);
    // (i * 10 + 1, 1) lies inside the drawn 2 x 2 frame; the expected colour drops its alpha byte
    // because ReadPixel gives 0xRRGGBB.
    EXPECT_EQ(hl::ReadPixel(i * 10 + 1, 1), colours[i] & 0xFFFFFFu) << "frame " << i;
  }
}

// A back end that brings part of the game folder later (the browser's later
// packs): a picture of a file still on its way gets its handles (and a
// frame's size) at once and draws nothing, which the back end learns so that
// it can hold the frame; once the file is there it is decoded in place under
// the same handles; one that never comes ends as a missing picture.
bool g_files_coming = false;
// A file counts as coming only while the flag is set and it is not yet on disk; clearing the flag
// makes every absent file count as never coming.
bool FileComingForTest(const std::string& path) { return g_files_coming && !std::filesystem::exists(path); }

TEST_F(PlatformTest, PicturesStillComingGetTheirHandlesAtOnceAndArePutInPlaceWhenTheyArrive) {
  namespace in = platform::internal;
  g_files_coming = true;
  // With the hook installed, loads of absent files get handles instead of failing; it is removed
  // at the end so later tests load as usual.
  in::SetFileComing(FileComingForTest);
  int32_t sheet[2] = {0, 0};
  // Two frames of 2 x 2, two across: the frame size comes from the arguments, so GetPictureSize
  // answers before the file exists, w * 10 + h = 22 meaning 2 by 2.
  ASSERT_EQ(platform::LoadDividedPicture("qatu\\late.data", 2, 2, 1, 2, 2, sheet), 0);
  const int one = platform::LoadPicture("qatu\\late-one.data");
  const int never = platform::LoadPicture("qatu\\never.data");
  ASSERT_GT(sheet[0], 0);
  ASSERT_GT(sheet[1], 0);
  ASSERT_GT(one, 0);
  ASSERT_GT(never, 0);
  int w = 0, h = 0;
  ASSERT_TRUE(platform::GetPictureSize(sheet[1], &w, &h));
  EXPECT_EQ(w * 10 + h, 22) << "a frame's size is known before its file";
  // The flag reads false before any draw; reading it also clears it, as the second read after the
  // draws shows.
  EXPECT_FALSE(in::TakeDrewComingPicture());
  platform::DrawPicture(0, 0, sheet[0]);
  platform::DrawPictureStretched(0, 0, 50, 50, one);
  EXPECT_EQ(hl::ReadPixel(1, 1), kGreen);
  EXPECT_TRUE(in::TakeDrewComingPicture());
  EXPECT_FALSE(in::TakeDrewComingPicture()) << "told once per draw";

  // The sheet arrives as 4 x 2 with its left half red and right half blue, so frame 1 drawn at
  // (10, 0) shows blue at (11, 1).
  WritePng(dir_, "qatu/late.data", 4, 2,
           {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
  WriteSolidPng(dir_, "qatu/late-one.data", 1, 1, 0xFFFFFFFF);
  // ArrivedPictures looks again at the pictures still coming and puts those whose files now exist
  // in place under the handles they already have.
  in::ArrivedPictures();
  platform::DrawPicture(10, 0, sheet[1]);
  platform::DrawPicture(20, 0, one);
  EXPECT_EQ(hl::ReadPixel(11, 1), 0x0000FFu);
  EXPECT_EQ(hl::ReadPixel(20, 0), 0xFFFFFFu);
  EXPECT_FALSE(in::TakeDrewComingPicture());
  platform::DrawPicture(30, 0, never);
  EXPECT_TRUE(in::TakeDrewComingPicture()) << "still on its way";

  const int lines = CountLogLines(dir_);
  // With the flag cleared, never.data no longer counts as coming, so the next ArrivedPictures ends
  // it as a missing picture with exactly one log line; it then draws nothing and no longer raises
  // the flag.
  g_files_coming = false;  // nothing more will come
  in::ArrivedPictures();
  EXPECT_EQ(CountLogLines(dir_), lines + 1) << dir_.Read("log.txt");
  platform::DrawPicture(30, 0, never);
  EXPECT_EQ(hl::ReadPixel(30, 0), kGreen);
  EXPECT_FALSE(in::TakeDrewComingPicture());
  platform::DeletePicture(never);
  in::SetFileComing(nullptr);
}

// A back end that decodes pictures when they are needed (the browser's): a
// file that opens well gets its handles at load, draws as if decoded then, and is
// decoded at its first draw, size or save, or between frames a few rows at a
// time;
// a file that cannot be a picture still fails at its load, and one whose
// image data turns out damaged draws nothing, with one log line.
TEST_F(PlatformTest, PicturesDecodedWhenNeededDrawAsIfDecodedAtLoad) {
  namespace in = platform::internal;
  // From here a load only opens a file and checks its frames; its pixels are decoded at its first
  // draw or size, or bit by bit through DecodeSparePicture.
  in::D().decode_when_needed = true;
  WritePng(dir_, "qatu/pair.data", 4, 2,
           {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
  WriteSolidPng(dir_, "qatu/white.data", 3, 2, 0xFFFFFFFF);
  WriteSolidPng(dir_, "qatu/unused.data", 1, 1, 0xFF000000);
  // Declares 8 rows and holds 2: it opens, and its rows run out.
  WriteSolidPng(dir_, "qatu/short.data", 8, 2, 0xFF00FF00);
  std::string bytes = dir_.Read("qatu/short.data");
  // The PNG header's CRC, over the chunk's 4-byte type and 13 bytes of data from offset 12, is
  // computed again and stored big-endian at offsets 29 to 32, so the changed header stays valid
  // and the file still opens while its image data falls short.
  bytes[23] = 8;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  dir_.Write("qatu/short.data", bytes);

  int32_t pair[2] = {0, 0};
  ASSERT_EQ(platform::LoadDividedPicture("qatu\\pair.data", 2, 2, 1, 2, 2, pair), 0);
  const int white = platform::LoadPicture("qatu\\white.data");
  const int unused = platform::LoadPicture("qatu\\unused.data");
  const int damaged = platform::LoadPicture("qatu\\short.data");
  int32_t outside[2] = {0, 0};
  // Counted after the three loads that must succeed, so only the failures below and the later
  // decoding add lines.
  const int lines = CountLogLines(dir_);
  EXPECT_EQ(platform::LoadPicture("qatu\\missing.data"), -1);
  // white.data is 3 x 2, so two frames of 4 x 4 cannot fit; this still fails at the load although
  // decoding is put off.
  EXPECT_EQ(platform::LoadDividedPicture("qatu\\white.data", 2, 2, 1, 4, 4, outside), -1) << "frames outside";
  EXPECT_EQ(CountLogLines(dir_), lines + 2) << "failed at their load, as before";
  ASSERT_GT(white, 0);
  ASSERT_GT(damaged, 0);

  int w = 0, h = 0;
  ASSERT_TRUE(platform::GetPictureSize(white, &w, &h));
  // 32 means 3 wide and 2 high; asking for the size makes the picture decode now.
  EXPECT_EQ(w * 10 + h, 32) << "measured: decoded";
  platform::DeletePicture(unused);
  // The sheet's first frame is deleted before it is decoded; its second frame must still come out
  // of the sheet, as the draw at (10, 0) checks.
  platform::DeletePicture(pair[0]);
  int steps = 0;
  while (in::DecodeSparePicture(1)) ++steps;  // a row at a time
  EXPECT_GE(steps, 3) << "the sheet and the damaged file, a row a step";
  EXPECT_EQ(CountLogLines(dir_), lines + 3) << dir_.Read("log.txt");
  EXPECT_FALSE(in::DecodeSparePicture(1 << 20));
  platform::DrawPicture(20, 0, damaged);
  platform::DrawPicture(10, 0, pair[1]);
  platform::DrawPicture(30, 0, white);
  // The damaged picture draws nothing, and because its decoding is finished it does not count as a
  // picture still coming.
  EXPECT_EQ(hl::ReadPixel(20, 0), kGreen);
  EXPECT_EQ(hl::ReadPixel(11, 1), 0x0000FFu) << "its own frame, though the one before it was deleted";
  EXPECT_EQ(hl::ReadPixel(32, 1), 0xFFFFFFu);
  EXPECT_FALSE(in::TakeDrewComingPicture());
  EXPECT_EQ(CountLogLines(dir_), lines + 3);
}

TEST_F(PlatformTest, DividedPictureFailsWithoutWritingWhenFramesLieOutsideOrTheGridIsBad) {
  WriteSolidPng(dir_, "qatu/small.data", 4, 4, 0xFF0000FF);
  struct Case {
    const char* what;
    int total, across, down, w, h;
  } cases[] = {
      {"frames wider than the picture", 2, 2, 1, 3, 4},
      {"rows below the picture", 3, 1, 3, 4, 2},
      {"more frames than the grid", 5, 2, 2, 2, 2},
      {"no frames", 0, 1, 1, 4, 4},
      {"zero frame size", 1, 1, 1, 0, 4},
  };
  // Every case must return -1 and leave all eight handles at 5, so the check comes before any
  // handle is written. For example, two frames 3 wide side by side need 6 columns of a 4-wide
  // picture, and 5 frames exceed a 2 x 2 grid of 4.
  for (const Case& c : cases) {
    int32_t handles[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(platform::LoadDividedPicture("qatu\\small.data", c.total, c.across, c.down, c.w, c.h, handles),
              -1)
        << c.what;
    for (int32_t v : handles) EXPECT_EQ(v, 5) << c.what;
  }
}

// Plain RGB and RGBA PNGs are read directly, band by band; every picture
// must come out exactly as SDL_image reads it.
TEST_F(PlatformTest, PicturesReadDirectlyEqualThoseReadThroughSdl) {
  namespace in = platform::internal;
  // Every level of alpha, the colour key and white, scattered.
  const int w = 37, h = 23;
  std::vector<uint32_t> mixed(static_cast<size_t>(w) * h);
  uint32_t seed = 12345;
  // The same multiplier and increment as the classic generator scatter the pixels; a seed
  // divisible by 7 gives the key colour, by 11 white, and by 5 clears the alpha byte so the pixel
  // is fully transparent.
  for (uint32_t& p : mixed) {
    seed = seed * 1103515245u + 12345u;
    p = seed ^ (seed >> 13);
    if (seed % 7 == 0) p = 0xFFFFFFFEu;
    if (seed % 11 == 0) p = 0xFFFFFFFFu;
    if (seed % 5 == 0) p &= 0x00FFFFFFu;
  }
  WritePng(dir_, "qatu/mixed.data", w, h, mixed);
  {
    // The same without alpha, and with a palette.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_Surface* argb =
        SDL_CreateRGBSurfaceWithFormatFrom(mixed.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(rgb, nullptr);
    ASSERT_NE(argb, nullptr);
    // The blit gives a copy of the mixed pixels in a format with no alpha channel.
    SDL_BlitSurface(argb, nullptr, rgb, nullptr);
    ASSERT_EQ(IMG_SavePNG(rgb, dir_.File("qatu/rgb.data").c_str()), 0);
    SDL_Surface* indexed = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_INDEX8, 0);
    // The palette conversion may fail; then indexed.data is never written, and both readers must
    // then fail on it alike.
    if (indexed) IMG_SavePNG(indexed, dir_.File("qatu/indexed.data").c_str());
    SDL_FreeSurface(indexed);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(rgb);
  }
  // The first 200 bytes of mixed.data: a picture file that stops part of the way through.
  dir_.Write("qatu/broken.data", dir_.Read("qatu/mixed.data").substr(0, 200));

  struct Case {
    std::string path;
    int total, across, w, h;
  };
  // The cut cases: 3 frames 13 wide need 39 of the file's 37 columns, and 2 frames of 37 x 12
  // stacked need 24 of its 23 rows; both readers must agree on whether such cuts fail.
  std::vector<Case> cases = {
      {"qatu\\mixed.data", 0, 0, 0, 0},   {"qatu\\rgb.data", 0, 0, 0, 0},
      {"qatu\\indexed.data", 0, 0, 0, 0}, {"qatu\\broken.data", 0, 0, 0, 0},
      {"qatu\\mixed.data", 5, 3, 12, 11}, {"qatu\\rgb.data", 4, 2, 18, 11},
      {"qatu\\mixed.data", 4, 4, 10, 23}, {"qatu\\mixed.data", 3, 3, 13, 11},  // wider than the file
      {"qatu\\mixed.data", 2, 1, 37, 12},                                      // taller than the file
      {"qatu\\broken.data", 2, 2, 5, 5},
  };
  // And every picture file the game is built with.
  const std::filesystem::path built = std::filesystem::path(test_support::BuiltGameDir()) / "qatu";
  if (std::filesystem::exists(built)) {
    // The link puts the built pictures below the temporary game folder, so their relative paths
    // resolve there.
    std::filesystem::create_directory_symlink(built, dir_.File("built"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(built)) {
      if (entry.is_regular_file() && entry.path().extension() == ".data")
        cases.push_back({"built/" + std::filesystem::relative(entry.path(), built).string(), 0, 0, 0, 0});
    }
  }
  ASSERT_TRUE(in::D().pictures);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.total) + " frames");
    in::Frames direct, sdl;
    // DecodeFrames reads the file directly and the pictures device reads it through SDL_image;
    // they must agree on success, the number of frames, each frame's size and its pixels after
    // Unpack.
    const bool direct_ok = in::DecodeFrames(c.path.c_str(), c.total, c.across, 1, c.w, c.h, true, &direct);
    const bool sdl_ok = in::D().pictures->Decode(c.path.c_str(), c.total, c.across, c.w, c.h, &sdl);
    ASSERT_EQ(direct_ok, sdl_ok);
    if (!direct_ok) continue;
    ASSERT_EQ(direct.size(), sdl.size());
    for (size_t i = 0; i < direct.size(); ++i) {
      ASSERT_EQ(direct[i]->w, sdl[i]->w);
      ASSERT_EQ(direct[i]->h, sdl[i]->h);
      EXPECT_TRUE(in::Unpack(*direct[i]) == in::Unpack(*sdl[i])) << "frame " << i;
    }
  }
}

TEST_F(PlatformTest, StretchedPictureFillsExactlyItsRectangle) {
  // 2 x 2: red, blue / key colour, white.
  WritePng(dir_, "qatu/quad.data", 2, 2, {0xFFFF0000, 0xFF0000FF, 0xFFFFFFFE, 0xFFFFFFFF});
  const int h = platform::LoadPicture("qatu\\quad.data");
  ASSERT_GT(h, 0);
  // The 10 x 6 rectangle splits the 2 x 2 picture into blocks of 5 x 3: red over x 100 to 104 and
  // y 200 to 202, blue over x 105 to 109, the key's block below red left as a hole, and white over
  // x 105 to 109, y 203 to 205; column 110 and row 206 lie outside.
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
    // A pixel inside the stretched 8 x 8 copy at (x, 10) must equal the plain draw, so both draws
    // take the same level.
    EXPECT_EQ(hl::ReadPixel(x + 1, 1), hl::ReadPixel(x + 5, 15)) << "level " << c.level;
    // Steps of 20 keep each level's 8-wide draws apart from the next.
    x += 20;
  }
  platform::SetBlendNone();
  platform::DrawPicture(200, 0, h);
  // With blending off the picture's own colour shows unchanged.
  EXPECT_EQ(hl::ReadPixel(200, 0), 0x204080u);
}

TEST_F(PlatformTest, MissingOrCorruptPictureFailsWithOneLogLineAndEmptyHandlesDrawNothing) {
  // A short file that cannot be read as a picture must fail at its load just as a missing file
  // does, each adding one log line.
  dir_.Write("qatu/corrupt.data", std::string("\x89PNG\r\n\x1a\nthis is not a picture", 29));
  const int before = CountLogLines(dir_);
  EXPECT_EQ(platform::LoadPicture("qatu\\missing.data"), -1);
  EXPECT_EQ(CountLogLines(dir_), before + 1);
  EXPECT_NE(dir_.Read("log.txt").find("missing.data"), std::string::npos);
  EXPECT_EQ(platform::LoadPicture("qatu\\corrupt.data"), -1);
  EXPECT_EQ(CountLogLines(dir_), before + 2);
  int32_t handles[2] = {0, 0};
  EXPECT_EQ(platform::LoadDividedPicture("qatu\\missing.data", 2, 2, 1, 1, 1, handles), -1);
  // A failed divided load leaves the handles untouched.
  EXPECT_EQ(handles[0], 0);

  int w = 9, h = 9;
  EXPECT_FALSE(platform::GetPictureSize(0, &w, &h));
  // A failing size query on an empty handle also zeroes its outputs, which were 9.
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(platform::GetPictureSize(12345, &w, &h));
  // Handles 0 and -1, an unknown handle and a stretched draw of it must all draw nothing.
  platform::DrawPicture(0, 0, 0);
  platform::DrawPicture(0, 0, -1);
  platform::DrawPicture(0, 0, 12345);
  platform::DrawPictureStretched(0, 0, 100, 100, 12345);
  EXPECT_EQ(hl::ReadPixel(0, 0), kGreen);

  WriteSolidPng(dir_, "qatu/red.data", 2, 2, 0xFFFF0000);
  const int red = platform::LoadPicture("qatu\\red.data");
  platform::DeletePicture(red);
  platform::DrawPicture(0, 0, red);
  EXPECT_EQ(hl::ReadPixel(0, 0), kGreen) << "a deleted handle draws nothing";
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
  // pitch / 4 turns bytes per row into pixels per row, so this index is row 6, column 5, where the
  // red picture's corner was drawn.
  EXPECT_EQ(px[6 * (argb->pitch / 4) + 5] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[0] & 0xFFFFFF, kGreen);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
}

// ---- Frames that equal the one on show -----------------------------------------

// One frame as the game draws it: clear, then draw, then present.
template <typename Draw>
void ShowFrame(Draw draw) {
  platform::ClearScreen();
  draw();
  // Present is where the headless back end compares the frame with the one on show and counts it
  // as drawn or skipped.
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
  // This makes the cleared screen the frame on show, so the first step differs from it and must
  // count as drawn.
  platform::Present();  // the fixture's cleared screen

  struct Step {
    const char* what;
    int x, alpha, picture;
    const char* text;
    uint32_t background;
    bool drawn;
    uint32_t at_10_10;  // the pixel shown afterwards
  };
  // Red at 128 over (0, 175, 143): red 255 * 128 / 255 = 128 = 0x80, green 175 * 127 / 255 = 87 =
  // 0x57, blue 143 * 127 / 255 = 71 = 0x47; over black it is 0x800000.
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
    // The background is set before ShowFrame because its ClearScreen fills with it; a new
    // background alone makes a frame differ.
    platform::SetBackgroundColour(step.background >> 16, (step.background >> 8) & 255, step.background & 255);
    ShowFrame([&] {
      platform::SetBlendAlpha(step.alpha);
      platform::DrawPicture(step.x, 10, step.picture);
      platform::SetBlendNone();
      platform::DrawText(200, 200, step.text, platform::ColourValue(255, 255, 255), font, 0);
    });
    const platform::headless::FrameCounts after = hl::GetFrameCounts();
    // Exactly one of the two counts grows by one per step; a skipped frame leaves the pixels of
    // the equal frame on show.
    EXPECT_EQ(after.drawn - before.drawn, step.drawn ? 1u : 0u);
    EXPECT_EQ(after.skipped - before.skipped, step.drawn ? 0u : 1u);
    EXPECT_EQ(hl::ReadPixel(10, 10), step.at_10_10);
  }
  // Puts back the fixture's background for the rest of the test.
  platform::SetBackgroundColour(0, 175, 143);
}

TEST_F(PlatformTest, FramesAfterADeletedPictureOrAReadAreDrawnInFull) {
  WriteSolidPng(dir_, "qatu/red.data", 2, 2, 0xFFFF0000);
  const int red = platform::LoadPicture("qatu\\red.data");
  // A second handle on the same file, so deleting red leaves kept drawable.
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
  // The same commands as the frame before, but red now draws nothing, so the frame differs and is
  // drawn.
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
  // This frame draws only at 40 and 60, so its clear wiped the earlier picture at 20.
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
      // Alpha is 0 in the first 8 columns, 255 up to column 39, then falls by 10 a column to 255 -
      // 230 = 25 at column 63.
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
    // The 64-bit FNV-1a offset basis and prime, with each 32-bit pixel folded in whole rather than
    // byte by byte.
    uint64_t hash = 1469598103934665603u;
    for (int y = 0; y < 720; ++y) {
      for (int x = 0; x < 1280; ++x) hash = (hash ^ hl::ReadPixel(x, y)) * 1099511628211u;
    }
    return hash;
  };
  // Plays the same 60 frames, and gives each frame's screen.
  auto play = [&] {
    // A fixed seed makes every call of play give the same 60 frames, so the three runs can be
    // compared frame by frame.
    std::mt19937 random(7);
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto make = [&] {
      // Three items in four are opaque (roll(0, 3) nonzero); pictures come only from soft and
      // wall, the veil being kept for the fade, and a text is one to six copies of one capital
      // letter.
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
      // A fading frame changes nothing but the veil; any other frame makes one to three changes.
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
            // The list is kept between 2 and 20 items, so it is never empty when any(0) picks one.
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
            // Of the frames that reach here, one in five swaps the background between green and
            // black.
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
  // In the run with frame skipping, frames equal to the one on show are skipped, so no more than
  // 60 are drawn.
  EXPECT_LE(hl::GetFrameCounts().drawn, drawn + 60);
  // With skipping off, the second run gives the reference screens every other run must match.
  hl::SetFrameSkip(false);
  const std::vector<uint64_t> whole = play();
  // And four pixels at a time where the machine would take eight.
  const bool wide = platform::internal::WideSpans();
  // WideSpans is read and set by reference; its old value is put back so later tests keep the
  // machine's choice.
  platform::internal::WideSpans() = false;
  const std::vector<uint64_t> narrow = play();
  platform::internal::WideSpans() = wide;
  hl::SetFrameSkip(true);
  for (size_t frame = 0; frame < whole.size(); ++frame) {
    EXPECT_EQ(changed_only[frame], whole[frame]) << "frame " << frame;
    EXPECT_EQ(narrow[frame], whole[frame]) << "frame " << frame;
  }
}

TEST_F(PlatformTest, SleepUntilReachesTheDeadlineAcrossTheWrapAndNeverGoesBack) {
  hl::SetClock(0xFFFFFFF8u);
  // 0xFFFFFFF8 + 16 wraps to 8 in 32 bits; sleeping must reach that time although it is
  // numerically smaller than the clock's start.
  platform::SleepUntil(0xFFFFFFF8u + 16u);
  EXPECT_EQ(platform::Milliseconds(), 8u);
  // A deadline of 4 is already behind the clock at 8, and one of 8 is now: neither moves the
  // clock.
  platform::SleepUntil(4u);  // passed
  EXPECT_EQ(platform::Milliseconds(), 8u);
  platform::SleepUntil(8u);
  EXPECT_EQ(platform::Milliseconds(), 8u);
}

// The start-up figures of the log: the process's age, read from the system,
// covers the time since the statics were made and no more than a moment
// before, and the CPU time moves on while the process works.
TEST(ProcessTimesTest, TheAgeCoversTheStaticsAndTheCpuTimeMovesOn) {
  const long long statics = platform::internal::MsSinceStaticsMade();
  const long long age = platform::MsSinceProcessStart();
  // The process began before its statics were made, so its age is at least their age; 60 s bounds
  // it from above.
  EXPECT_GE(age, statics);
  EXPECT_LT(age, statics + 60000);
  const long long cpu = platform::ProcessCpuMs();
  ASSERT_GE(cpu, 0);
  long long later = cpu;
  while (later == cpu && platform::MsSinceProcessStart() < age + 10000) later = platform::ProcessCpuMs();
  EXPECT_GT(later, cpu);
}

// ---- Text ------------------------------------------------------------------------

struct Box {
  // The bounds start inverted, so x1 stays -1 when nothing changed, which tests read as nothing
  // drawn.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive bounds of changed pixels
  int white = 0, black = 0;
};

// Scans the half-open area [x0, x1) by [y0, y1) for pixels that are not the background, counting
// exact white and exact black among them.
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
  const Box box = ChangedPixels(150, 250, 600, 400);
  ASSERT_GE(box.x1, 0) << "nothing drawn";
  // The drawn text may start up to 4 pixels right of x = 200, its top between 3 above and 6 below
  // y = 300, its bottom within the 30-pixel font height, and its right edge within the measured
  // width.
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
      // Each white pixel's four neighbours must not be background.
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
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
  EXPECT_EQ(platform::GetTextWidth(small, ""), 0);
  // Handle 0 is an empty font: width and size both read 0.
  EXPECT_EQ(platform::GetTextWidth(0, one.c_str()), 0);
  EXPECT_EQ(platform::GetFontSize(0), 0);

  // The cached drawing gives the same pixels as the first one, in any colour.
  platform::DrawText(10, 10, two.c_str(), platform::ColourValue(255, 0, 0), small, 0);
  const Box first = ChangedPixels(0, 0, 200, 60);
  platform::ClearScreen();
  // A white draw in between must not change how the next red draw of the same text looks.
  platform::DrawText(10, 10, two.c_str(), platform::ColourValue(255, 255, 255), small, 0);
  platform::ClearScreen();
  platform::DrawText(10, 10, two.c_str(), platform::ColourValue(255, 0, 0), small, 0);
  const Box again = ChangedPixels(0, 0, 200, 60);
  EXPECT_EQ(first.x0, again.x0);
  EXPECT_EQ(first.x1, again.x1);
  EXPECT_EQ(first.black, again.black);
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
  // 530 different texts, each naming its own number, are drawn in between; the first text drawn
  // again at the same place must match pixel for pixel.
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
  const char* bad[] = {"\x81", "\xFF\xFE\xFD", "A\x82", "\x82\xA0\x82", "\x85\x40\x86\x9F"};
  for (const char* text : bad) {
    // Each broken string must draw, measure to a width of at least 0 and be logged without
    // crashing.
    platform::DrawText(0, 0, text, 0xFFFFFF, font, 0);
    EXPECT_GE(platform::GetTextWidth(font, text), 0);
    platform::LogSjis(text);
  }
  platform::DrawText(0, 0, "", 0xFFFFFF, font, 0);
  platform::DrawText(0, 0, nullptr, 0xFFFFFF, font, 0);
  // Fonts 0 and 999 are empty; nothing may appear in the area around y = 400.
  platform::DrawText(0, 400, "abc", 0xFFFFFF, 0, 0);
  platform::DrawText(0, 400, "abc", 0xFFFFFF, 999, 0);
  EXPECT_EQ(ChangedPixels(0, 380, 200, 460).x1, -1) << "an empty font draws nothing";
}

TEST(LogTest, BeforeInitTheLogGoesToStandardError) {
  // Shutdown first, so the call runs as before the platform starts; the captured line ends with a
  // newline.
  platform::Shutdown();
  ::testing::internal::CaptureStderr();
  platform::Log("early %s", "line");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "early line\n");
}

TEST_F(PlatformTest, LogSjisWritesOneUtf8Line) {
  const std::string before = dir_.Read("log.txt");
  platform::LogSjis(Sjis("エラー発生\nメモリ確保に失敗しました").c_str());
  platform::Log("plain %d\nsecond", 7);
  const std::string added = dir_.Read("log.txt").substr(before.size());
  // Each call gives one line: a newline inside a message becomes a space, and the Shift-JIS text
  // arrives as UTF-8.
  EXPECT_EQ(added, "エラー発生 メモリ確保に失敗しました\nplain 7 second\n");
}

// ---- Paths -------------------------------------------------------------------------

TEST_F(PlatformTest, PathsResolveCaseInsensitivelyAndFindFilesCreatedLater) {
  dir_.Write("qatu/graphic/chara/Hair.data", "h");
  dir_.Write("qatu/UI/button/fukidashi.data", "f");
  struct Case {
    const char* game_path;
    const char* expected;  // relative to the game folder
  } cases[] = {
      {"qatu\\graphic\\chara\\Hair.data", "qatu/graphic/chara/Hair.data"},
      {"QATU\\GRAPHIC\\CHARA\\hair.DATA", "qatu/graphic/chara/Hair.data"},
      {"QATU\\UI\\button\\fukidashi.data", "qatu/UI/button/fukidashi.data"},
      {"qatu\\ui\\BUTTON\\Fukidashi.data", "qatu/UI/button/fukidashi.data"},
      {"Qatu\\missing\\Folder\\new.data", "qatu/missing/Folder/new.data"},
      {"qatu\\graphic\\\\chara\\Hair.data", "qatu/graphic/chara/Hair.data"},
      {"qatu\\..\\qatu\\UI", "qatu/../qatu/UI"},
  };
  for (const Case& c : cases) {
    // Existing folders and files are found in any case and take the spelling on disk; a missing
    // part keeps the spelling given; an empty part between two backslashes is dropped, and ".." is
    // kept as written.
    EXPECT_EQ(platform::ResolvePath(c.game_path), dir_.File(c.expected)) << c.game_path;
  }
  FILE* f = platform::OpenFile("QATU\\graphic\\chara\\HAIR.data", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fgetc(f), 'h');
  fclose(f);

  // A file written through the game's own spelling after the first look-up.
  EXPECT_EQ(platform::OpenFile("data\\savedata\\town data", "rb"), nullptr);
  // Opening for reading fails, then for writing creates the file; a different case spelling finds
  // it afterwards, so the first failed look-up is not kept.
  f = platform::OpenFile("data\\savedata\\town data", "wb");
  ASSERT_NE(f, nullptr);
  fputs("saved", f);
  fclose(f);
  EXPECT_EQ(dir_.Read("data/savedata/town data"), "saved");
  f = platform::OpenFile("DATA\\SaveData\\Town Data", "rb");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

// ---- Random numbers ------------------------------------------------------------------

TEST(RandomTest, SimRandIsTheClassicGeneratorAndDeterministic) {
  // Seed 1: 1 * 1103515245 + 12345 = 1103527590, and 1103527590 / 65536 = 16838, below 32768, so
  // the first value is 16838.
  platform::SeedSimRand(1);
  // The first values of next = next * 1103515245 + 12345, (next / 65536) % 32768.
  EXPECT_EQ(platform::SimRand(), 16838);
  EXPECT_EQ(platform::SimRand(), 5758);
  EXPECT_EQ(platform::SimRand(), 10113);
  platform::SeedSimRand(12345);
  std::vector<int> a;
  for (int i = 0; i < 1000; ++i) a.push_back(platform::SimRand());
  platform::SeedSimRand(12345);
  int low = 1 << 30, high = -1;
  for (int i = 0; i < 1000; ++i) {
    const int v = platform::SimRand();
    EXPECT_EQ(v, a[i]);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, 0);
  EXPECT_LE(high, 32767);
  // 1000 draws must spread over most of 0 to 32767.
  EXPECT_GT(high - low, 30000);
}

TEST(RandomTest, RandomIntCoversZeroToMaxInclusiveIndependentlyOfSimRand) {
  platform::SeedRandomInt(7);
  std::vector<int> first;
  int counts[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4000; ++i) {
    const int v = platform::RandomInt(3);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    ++counts[v];
    first.push_back(v);
  }
  // 4000 draws over four values give about 1000 each; every value must come more than 800 times.
  for (int c : counts) EXPECT_GT(c, 800);
  platform::SeedRandomInt(7);
  // Reseeding and drawing SimRand between the draws must not shift the RandomInt sequence.
  platform::SeedSimRand(99);
  for (int i = 0; i < 4000; ++i) {
    platform::SimRand();  // draws from the other generator do not disturb this one
    ASSERT_EQ(platform::RandomInt(3), first[i]);
  }
  // A maximum of 0 or below gives 0.
  EXPECT_EQ(platform::RandomInt(0), 0);
  EXPECT_EQ(platform::RandomInt(-5), 0);
}

// ---- Clock and quit -----------------------------------------------------------------

TEST_F(PlatformTest, SimulatedClockMouseAndQuit) {
  hl::SetClock(0xFFFFFFF8u);
  const uint32_t t0 = platform::Milliseconds();
  for (int i = 0; i < 16; ++i) platform::Sleep1ms();
  // Unsigned subtraction: the clock goes from 0xFFFFFFF8 to 8, and 8 - 0xFFFFFFF8 = 16 modulo
  // 2^32.
  EXPECT_EQ(platform::Milliseconds() - t0, 16u) << "the wrap does no harm";
  hl::SetMouse(640, 360, 3);
  int x = 0, y = 0;
  platform::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 360);
  EXPECT_EQ(platform::GetMouseButtons(), 3);
  EXPECT_EQ(platform::ProcessMessages(), 0);
  hl::RequestQuit();
  // A quit request stays: every later call returns -1 too.
  EXPECT_EQ(platform::ProcessMessages(), -1);
  EXPECT_EQ(platform::ProcessMessages(), -1);
}

TEST_F(PlatformTest, KeyPressesCountOnceInTheNextFrameEvenWhenReleasedBeforeIt) {
  using platform::Key;
  EXPECT_EQ(platform::ProcessMessages(), 0);
  EXPECT_FALSE(platform::KeyPressed(Key::kEscape));
  hl::SetKey(Key::kEscape, true);
  // A press and release between two frames counts as pressed and held in the next frame and as
  // neither in the one after; a key still down counts as pressed only once.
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
  // kCount names no key and reads false.
  EXPECT_FALSE(platform::KeyPressed(Key::kCount)) << "no such key";
}

// ---- Mouse taps -------------------------------------------------------------------

// What the mouse does between two frames, and what the game reads in them.
struct TapCase {
  const char* what;
  std::vector<std::vector<int>> between;  // button states set before each frame, in order
  std::vector<int> left;                  // MOUSE_INPUT::left read in each frame
  int clicks;
};

// For example, "tap, press again and hold" sets 1, 0, 1 before frame 1, so left reads 1; the
// button stays down through frame 2, reads 1 again, and its release before frame 3 reads 0, one
// click in all.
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
    // Each gap's states are set in order before the messages of that frame are processed.
    for (int buttons : c.between[f]) set_buttons(buttons);
    ASSERT_EQ(platform::ProcessMessages(), 0);
    input.Sample();
    EXPECT_EQ(input.left, c.left[f]) << c.what << ", frame " << f + 1;
    // A click adds 1, so the sum counts the frames that saw one.
    clicks += input.IsLeftClick();
  }
  EXPECT_EQ(clicks, c.clicks) << c.what;
}

TEST_F(PlatformTest, APressReleasedBetweenTwoFramesIsHeldForExactlyOneFrame) {
  for (const TapCase& c : kTapCases) {
    // Each case starts released with its messages processed, so nothing carries over from the case
    // before.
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
    // The driver is chosen only for Init and unset afterwards.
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
    // Looks through window ids 1 to 15 for the window Init made.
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
    // down holds the last state, so only changes push an event.
    RunTapCase(c, [&](int buttons) {
      if (buttons && !down) PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
      if (!buttons && down) PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
      down = buttons;
    });
  }
}

TEST_F(WindowBackEnd, ThePointerInALetterboxBarIsOutsideEveryButtonAndTile) {
  // 1600 x 720 against the 1280 x 720 screen keeps the scale at 1 and leaves bars of 160: window x
  // 160 to 1439 maps to 0 to 1279, so 800 gives 640 and 1440 is outside.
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
    // The test means nothing unless the pointer really moved there.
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
  // 1280 x 900 leaves bars of 90 above and below: window y 90 to 809 maps to 0 to 719.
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

// ---- Sound and movie (built test media) -------------------------------------------------

class MediaTest : public PlatformTest {
 protected:
  // The test media must be built beforehand; without them the test is skipped before anything is
  // linked, and the link makes them appear as qatu/test in the temporary game folder.
  void SetUp() override {
    const std::string built = test_support::BuiltGameDir() + "/qatu/test";
    if (!std::filesystem::exists(built + "/testmovie.data") ||
        !std::filesystem::exists(built + "/testsound.data")) {
      GTEST_SKIP() << "test media missing: run assets/build.sh build/game first";
    }
    std::filesystem::create_directories(dir_.File("qatu"));
    std::filesystem::create_directory_symlink(built, dir_.File("qatu/test"));
  }
};

TEST_F(MediaTest, SoundRequestsAreRecordedAndAnsweredFromTheRecord) {
  const int once = platform::LoadSound("QATU\\test\\testsound.data");
  const int music = platform::LoadMusic("qatu\\TEST\\testsound.data");
  ASSERT_GT(once, 0);
  ASSERT_GT(music, 0);
  EXPECT_NE(once, music);
  EXPECT_EQ(platform::IsSoundPlaying(once), 0);
  // A known time so the recorded play and loop events carry 1000.
  hl::SetClock(1000);
  platform::PlaySound(once, false);
  platform::PlaySound(music, true);
  EXPECT_EQ(platform::IsSoundPlaying(once), 1);
  EXPECT_EQ(platform::IsSoundPlaying(music), 1);
  // The effect is 500 ms long: it still plays at 1499 and has ended at 1500.
  hl::SetClock(1499);
  EXPECT_EQ(platform::IsSoundPlaying(once), 1);
  // One simulated millisecond, from 1499 to 1500, the first at which the 500 ms effect counts as
  // ended.
  platform::Sleep1ms();
  EXPECT_EQ(platform::IsSoundPlaying(once), 0);
  hl::SetClock(60000);
  EXPECT_EQ(platform::IsSoundPlaying(music), 1) << "a looped sound plays until stopped";
  platform::StopSound(music);
  EXPECT_EQ(platform::IsSoundPlaying(music), 0);
  // Playing again restarts from the start.
  platform::PlaySound(once, false);
  // The replay began at 60000, so at 60499 it is still inside its 500 ms only because playing
  // again restarted it.
  hl::SetClock(60499);
  EXPECT_EQ(platform::IsSoundPlaying(once), 1);

  const auto& events = hl::SoundEvents();
  // Four events: play and loop at 1000, stop at 60000 and the replay; queries add none, and the
  // path keeps the spelling given to LoadSound.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].ms, 1000u);
  EXPECT_EQ(events[0].path, "QATU\\test\\testsound.data");
  EXPECT_EQ(events[0].what, "play");
  EXPECT_EQ(events[1].what, "loop");
  EXPECT_EQ(events[2].what, "stop");
  EXPECT_EQ(events[2].ms, 60000u);
  EXPECT_EQ(events[3].what, "play");
  hl::ClearSoundEvents();
  EXPECT_TRUE(hl::SoundEvents().empty());

  // Empty, unknown and deleted handles.
  EXPECT_EQ(platform::IsSoundPlaying(0), -1);
  EXPECT_EQ(platform::IsSoundPlaying(4711), -1);
  // After clearing, calls on empty, unknown and deleted handles must record nothing.
  platform::PlaySound(0, false);
  platform::StopSound(4711);
  platform::DeleteSound(once);
  EXPECT_EQ(platform::IsSoundPlaying(once), -1);
  EXPECT_TRUE(hl::SoundEvents().empty());
}

TEST_F(MediaTest, MissingOrUndecodableSoundFailsWithALogLine) {
  dir_.Write("sound/SE/bad.data", "OggS but not really a sound");
  const int before = CountLogLines(dir_);
  EXPECT_EQ(platform::LoadSound("sound\\SE\\missing.data"), -1);
  EXPECT_EQ(platform::LoadMusic("sound\\SE\\bad.data"), -1);
  // Each failure, missing or undecodable, adds exactly one log line.
  EXPECT_EQ(CountLogLines(dir_), before + 2);
}

TEST_F(MediaTest, MovieDecodesEveryFrameOrStopsAtASimulatedPress) {
  // All 50 frames with no press; a press after 10 stops at 10, 0 stops before the first frame, and
  // -1 removes the press.
  EXPECT_EQ(platform::PlayMovie("qatu\\test\\testmovie.data"), 50);
  hl::SetMoviePressAfterFrames(10);
  EXPECT_EQ(platform::PlayMovie("QATU\\Test\\testmovie.data"), 10);
  hl::SetMoviePressAfterFrames(0);
  EXPECT_EQ(platform::PlayMovie("qatu\\test\\testmovie.data"), 0);
  hl::SetMoviePressAfterFrames(-1);
  EXPECT_EQ(platform::PlayMovie("qatu\\test\\testmovie.data"), 50);
}

TEST_F(MediaTest, MovieCutOffHalfWayPlaysWhatItHas) {
  const std::string whole = dir_.Read("qatu/test/testmovie.data");
  ASSERT_GT(whole.size(), 1000u);
  dir_.Write("qatu/half.data", whole.substr(0, whole.size() / 2));
  std::string damaged = whole;
  // The overwritten 600 bytes follow the index, so the damage is the same on every run.
  for (size_t i = whole.size() / 3; i < whole.size() / 3 + 600; ++i) damaged[i] = static_cast<char>(i * 7);
  dir_.Write("qatu/damaged.data", damaged);
  const int half = platform::PlayMovie("qatu\\half.data");
  EXPECT_GT(half, 5);
  EXPECT_LT(half, 50);
  const int hurt = platform::PlayMovie("qatu\\damaged.data");
  EXPECT_GT(hurt, 5);
  EXPECT_LE(hurt, 50);
}

TEST_F(MediaTest, MissingOrUndecodableMovieReturnsMinusOneWithALogLine) {
  dir_.Write("qatu/broken.data", std::string("\x1a\x45\xdf\xa3 garbage that is no movie", 30));
  const std::string movie = test_support::BuiltGameDir() + "/qatu/test/testmovie.data";
  std::string truncated = std::filesystem::exists(movie) ? dir_.Read("qatu/test/testmovie.data") : "";
  dir_.Write("qatu/truncated.data", truncated.substr(0, 200));
  const int before = CountLogLines(dir_);
  // A file that does not exist, a few garbage bytes and the movie cut to 200 bytes: each returns
  // -1 with one log line.
  EXPECT_EQ(platform::PlayMovie("qatu\\endingmovie-eng.data"), -1);
  EXPECT_EQ(platform::PlayMovie("qatu\\broken.data"), -1);
  EXPECT_EQ(platform::PlayMovie("qatu\\truncated.data"), -1);
  EXPECT_EQ(CountLogLines(dir_), before + 3);
}

}  // namespace
