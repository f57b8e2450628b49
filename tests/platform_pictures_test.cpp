// Loading pictures: frames divided from a sheet, pictures still on their way
// or decoded when needed, PNGs read directly as SDL_image reads them, and the
// files that are missing, damaged or divided wrongly.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/devices.h"
#include "platform/core/picture_coming.h"
#include "platform/core/picture_decode.h"
#include "platform/core/picture_pack.h"
#include "platform/core/picture_waiting.h"
#include "platform/platform.h"
#include "platform_fixture.h"
#include "support/test_support.h"

namespace {

namespace hl = platform::headless;
using platform_fixture::CountLogLines;
using platform_fixture::kGreen;
using platform_fixture::PlatformTest;
using platform_fixture::WritePng;
using platform_fixture::WriteSolidPng;

TEST_F(PlatformTest, DividedPictureFramesRunAcrossThenDownWithAnIncompleteLastRow) {
  // A 3 x 2 grid of 2 x 2 frames, each frame filled with its own colour; only
  // five frames are asked for.
  const uint32_t colours[6] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000, 0xFF500000, 0xFF600000};
  std::vector<uint32_t> px(6 * 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) px[y * 6 + x] = colours[(y / 2) * 3 + x / 2];
  }
  WritePng(dir_, "qatu/sheet.data", 6, 4, px);
  int32_t handles[6] = {0, 0, 0, 0, 0, 77};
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
    EXPECT_EQ(hl::ReadPixel(i * 10 + 1, 1), colours[i] & 0xFFFFFFu) << "frame " << i;
  }
}

// A back end that brings part of the game folder later (the browser's later
// packs): a picture of a file still on its way gets its handles (and a
// frame's size) at once and draws nothing, which the back end learns so that
// it can hold the frame; once the file is there it is decoded in place under
// the same handles; one that never comes ends as a missing picture.
bool g_files_coming = false;
bool FileComingForTest(const std::string& path) { return g_files_coming && !std::filesystem::exists(path); }

TEST_F(PlatformTest, PicturesStillComingGetTheirHandlesAtOnceAndArePutInPlaceWhenTheyArrive) {
  namespace in = platform::internal;
  g_files_coming = true;
  in::SetFileComing(FileComingForTest);
  int32_t sheet[2] = {0, 0};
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
  EXPECT_FALSE(in::TakeDrewComingPicture());
  platform::DrawPicture(0, 0, sheet[0]);
  platform::DrawPictureStretched(0, 0, 50, 50, one);
  EXPECT_EQ(hl::ReadPixel(1, 1), kGreen);
  EXPECT_TRUE(in::TakeDrewComingPicture());
  EXPECT_FALSE(in::TakeDrewComingPicture()) << "told once per draw";

  WritePng(dir_, "qatu/late.data", 4, 2,
           {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
  WriteSolidPng(dir_, "qatu/late-one.data", 1, 1, 0xFFFFFFFF);
  in::ArrivedPictures();
  platform::DrawPicture(10, 0, sheet[1]);
  platform::DrawPicture(20, 0, one);
  EXPECT_EQ(hl::ReadPixel(11, 1), 0x0000FFu);
  EXPECT_EQ(hl::ReadPixel(20, 0), 0xFFFFFFu);
  EXPECT_FALSE(in::TakeDrewComingPicture());
  platform::DrawPicture(30, 0, never);
  EXPECT_TRUE(in::TakeDrewComingPicture()) << "still on its way";

  const int lines = CountLogLines(dir_);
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
  in::D().decode_when_needed = true;
  WritePng(dir_, "qatu/pair.data", 4, 2,
           {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
  WriteSolidPng(dir_, "qatu/white.data", 3, 2, 0xFFFFFFFF);
  WriteSolidPng(dir_, "qatu/unused.data", 1, 1, 0xFF000000);
  // Declares 8 rows and holds 2: it opens, and its rows run out.
  WriteSolidPng(dir_, "qatu/short.data", 8, 2, 0xFF00FF00);
  std::string bytes = dir_.Read("qatu/short.data");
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
  const int lines = CountLogLines(dir_);
  EXPECT_EQ(platform::LoadPicture("qatu\\missing.data"), -1);
  EXPECT_EQ(platform::LoadDividedPicture("qatu\\white.data", 2, 2, 1, 4, 4, outside), -1) << "frames outside";
  EXPECT_EQ(CountLogLines(dir_), lines + 2) << "failed at their load, as before";
  ASSERT_GT(white, 0);
  ASSERT_GT(damaged, 0);

  int w = 0, h = 0;
  ASSERT_TRUE(platform::GetPictureSize(white, &w, &h));
  EXPECT_EQ(w * 10 + h, 32) << "measured: decoded";
  platform::DeletePicture(unused);
  platform::DeletePicture(pair[0]);
  int steps = 0;
  while (in::DecodeSparePicture(1)) ++steps;  // a row at a time
  EXPECT_GE(steps, 3) << "the sheet and the damaged file, a row a step";
  EXPECT_EQ(CountLogLines(dir_), lines + 3) << dir_.Read("log.txt");
  EXPECT_FALSE(in::DecodeSparePicture(1 << 20));
  platform::DrawPicture(20, 0, damaged);
  platform::DrawPicture(10, 0, pair[1]);
  platform::DrawPicture(30, 0, white);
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
    SDL_BlitSurface(argb, nullptr, rgb, nullptr);
    ASSERT_EQ(IMG_SavePNG(rgb, dir_.File("qatu/rgb.data").c_str()), 0);
    SDL_Surface* indexed = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_INDEX8, 0);
    if (indexed) IMG_SavePNG(indexed, dir_.File("qatu/indexed.data").c_str());
    SDL_FreeSurface(indexed);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(rgb);
  }
  dir_.Write("qatu/broken.data", dir_.Read("qatu/mixed.data").substr(0, 200));

  struct Case {
    std::string path;
    int total, across, w, h;
  };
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

TEST_F(PlatformTest, MissingOrCorruptPictureFailsWithOneLogLineAndEmptyHandlesDrawNothing) {
  dir_.Write("qatu/corrupt.data", std::string("\x89PNG\r\n\x1a\nthis is not a picture", 29));
  const int before = CountLogLines(dir_);
  EXPECT_EQ(platform::LoadPicture("qatu\\missing.data"), -1);
  EXPECT_EQ(CountLogLines(dir_), before + 1);
  EXPECT_NE(dir_.Read("log.txt").find("missing.data"), std::string::npos);
  EXPECT_EQ(platform::LoadPicture("qatu\\corrupt.data"), -1);
  EXPECT_EQ(CountLogLines(dir_), before + 2);
  int32_t handles[2] = {0, 0};
  EXPECT_EQ(platform::LoadDividedPicture("qatu\\missing.data", 2, 2, 1, 1, 1, handles), -1);
  EXPECT_EQ(handles[0], 0);

  int w = 9, h = 9;
  EXPECT_FALSE(platform::GetPictureSize(0, &w, &h));
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(platform::GetPictureSize(12345, &w, &h));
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

}  // namespace
