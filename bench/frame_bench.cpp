// CPU time of the headless drawing of busy frames: full-screen pictures, a
// town of tile pictures with alpha, and text.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

void SavePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) memcpy(static_cast<char*>(s->pixels) + y * s->pitch, &argb[y * w], w * 4);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

// A full-screen opaque picture with a pattern.
std::vector<uint32_t> Background() {
  std::vector<uint32_t> px(1280 * 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      px[y * 1280 + x] = 0xFF000000u | ((x & 255) << 16) | ((y & 255) << 8) | 0x40;
  return px;
}

// A 256 x 512 tile: the ground diamond in the bottom 128 rows with soft edges,
// a building rising from it with translucent windows, the rest key colour or
// transparent.
std::vector<uint32_t> Tile(int variant) {
  std::vector<uint32_t> px(256 * 512, 0x00000000u);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 256; ++x) {
      uint32_t& p = px[y * 256 + x];
      if (y < 200 && (x + y) % 2 == 0) p = 0xFFFFFFFEu;  // key colour in the sky
      const float dx = std::abs(x - 127.5f) / 128.0f, dy = std::abs(y - 447.5f) / 64.0f;
      const float d = dx + dy;
      if (y >= 384 && d <= 1.0f) {
        const float edge = (1.0f - d) * 64.0f;
        const uint32_t a = edge >= 1.0f ? 255u : static_cast<uint32_t>(edge * 255);
        p = (a << 24) | 0x3C9A3Cu;
      }
      const int top = 140 + variant * 20;
      if (x >= 56 && x < 200 && y >= top && y < 440) {
        p = 0xFFB0A080u;
        if ((x / 12) % 2 == 1 && (y / 16) % 2 == 1) p = 0x9040A0E0u;  // windows
        if (x == 56 || x == 199) p = 0x80202020u;                     // soft sides
      }
    }
  }
  return px;
}

struct Scene {
  test_support::TempGameDir dir{false};
  std::unique_ptr<test_support::HeadlessSession> session;
  std::vector<int> backgrounds;
  std::vector<int> tiles;
  int window = 0;
  int kuro = 0;
  int font30 = 0, font45 = 0;

  Scene() {
    SavePng(dir.File("qatu/bg.data"), 1280, 720, Background());
    for (int v = 0; v < 4; ++v)
      SavePng(dir.File("qatu/tile" + std::to_string(v) + ".data"), 256, 512, Tile(v));
    std::vector<uint32_t> win(1000 * 300, 0xC0202040u);
    SavePng(dir.File("qatu/kuro.data"), 1280, 720, std::vector<uint32_t>(1280 * 720, 0xFF000000u));
    SavePng(dir.File("qatu/window.data"), 1000, 300, win);
    session = std::make_unique<test_support::HeadlessSession>(dir.path());
    platform::headless::SetFrameSkip(false);  // every frame is drawn, though it repeats the last
    for (int i = 0; i < 10; ++i) backgrounds.push_back(platform::LoadPicture("qatu\\bg.data"));
    for (int v = 0; v < 4; ++v)
      tiles.push_back(platform::LoadPicture(("qatu\\tile" + std::to_string(v) + ".data").c_str()));
    window = platform::LoadPicture("qatu\\window.data");
    kuro = platform::LoadPicture("qatu\\kuro.data");
    font30 = platform::CreateFont(30, 3);
    font45 = platform::CreateFont(45, 1);
  }

  // The 10 x 10 map: tiles (+-128, +64) apart, back to front.
  void DrawTown() {
    for (int i = 0; i < 100; ++i) {
      const int row = i / 10, col = i % 10;
      const int cx = 640 + (col - row) * 128, cy = 40 + (col + row) * 64;
      platform::DrawPicture(cx - 128, cy - 256, tiles[i % 4]);
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_TenFullScreenPictures(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    platform::ClearScreen();
    for (int h : s.backgrounds) platform::DrawPicture(0, 0, h);
    benchmark::DoNotOptimize(platform::headless::ReadPixel(0, 0));
  }
}
BENCHMARK(BM_TenFullScreenPictures)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_HundredTilePictures(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    platform::ClearScreen();
    s.DrawTown();
    benchmark::DoNotOptimize(platform::headless::ReadPixel(640, 360));
  }
}
BENCHMARK(BM_HundredTilePictures)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The fade: the black full-screen picture over the screen at an alpha level.
void BM_FadeFrame(benchmark::State& state) {
  Scene& s = TheScene();
  int level = 0;
  for (auto _ : state) {
    platform::SetBlendAlpha(level = (level + 4) % 256);
    platform::DrawPicture(0, 0, s.kuro);
    platform::SetBlendNone();
    benchmark::DoNotOptimize(platform::headless::ReadPixel(640, 360));
  }
}
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The busiest town frame: the map, a translucent window, texts and the fade
// (the black full-screen picture at an alpha level).
void BM_BusiestFrame(benchmark::State& state) {
  Scene& s = TheScene();
  const std::string name = test_support::Sjis("市長秘書");
  const std::string line = test_support::Sjis("今年は何を建てましょうか？");
  for (auto _ : state) {
    platform::ClearScreen();
    s.DrawTown();
    platform::DrawPicture(140, 400, s.window);
    platform::DrawText(100, 400, name.c_str(), 0xFFFFFF, s.font30, 0);
    for (int i = 0; i < 4; ++i) platform::DrawText(50, 500 + 45 * i, line.c_str(), 0xFFFFFF, s.font45, 0);
    platform::DrawPictureStretched(130, 390, 1150, 710, s.window);
    platform::SetBlendAlpha(100);
    platform::DrawPicture(0, 0, s.kuro);
    platform::SetBlendNone();
    benchmark::DoNotOptimize(platform::headless::ReadPixel(640, 360));
  }
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
