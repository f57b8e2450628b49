// The fixture of the platform tests (platform_*_test.cpp): the headless back
// end started on an empty scratch game folder, its screen cleared to the
// game's green with no blend, and pictures written as PNG files below the
// folder.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace platform_fixture {

constexpr uint32_t kGreen = 0x00AF8F;  // background of the game

// Writes a PNG of w x h straight-alpha 0xAARRGGBB pixels below the game folder.
inline void WritePng(const test_support::TempGameDir& dir, const std::string& relative, int w, int h,
                     const std::vector<uint32_t>& argb) {
  const std::filesystem::path path = dir.File(relative);
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    memcpy(static_cast<char*>(s->pixels) + y * s->pitch, argb.data() + y * w, w * 4);
  }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// A picture of w x h filled with one colour.
inline void WriteSolidPng(const test_support::TempGameDir& dir, const std::string& relative, int w, int h,
                          uint32_t argb) {
  WritePng(dir, relative, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

// The lines of the game folder's log.
inline int CountLogLines(const test_support::TempGameDir& dir) {
  const std::string log = dir.Read("log.txt");
  return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

// The headless back end on an empty scratch game folder, for each test.
class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() : session_(dir_.path()) {
    platform::SetBackgroundColour(0, 175, 143);
    platform::ClearScreen();
    platform::SetBlendNone();
  }
  test_support::TempGameDir dir_{false};
  test_support::HeadlessSession session_;
};

}  // namespace platform_fixture
