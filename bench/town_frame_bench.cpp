// CPU time of the busiest town-play frames on the headless software renderer
// (a full town of tall buildings, the hovered tile, the build list or the
// talk window with a dressed character), and of the year-end work frame.
// Uses the built game's assets when they are there, else fixture pictures of
// the game's sizes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "shell/game_manager.h"
#include "support/png_writer.h"
#include "support/test_support.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "rules/simulation.h"

namespace {

using test_support::Rgba;

// A building-like picture: a ground diamond in the bottom 128 rows and a
// block rising from it, transparent elsewhere.
std::vector<Rgba> TallPicture(int w, int h, Rgba colour) {
  std::vector<Rgba> px(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool ground =
          y >= h - 128 && std::abs(x - w / 2) * 128 + std::abs(y - (h - 64)) * 256 <= 128 * 128;
      const bool block = y >= 96 && y < h - 64 && x >= w / 4 && x < 3 * w / 4;
      if (ground || block) px[static_cast<size_t>(y) * w + x] = colour;
    }
  }
  return px;
}

class TownRig {
 public:
  TownRig() : dir_(true), session_(dir_.path()) {
    platform::SetBackgroundColour(0, 175, 143);
    // Every frame is drawn, though it repeats the last one.
    platform::headless::SetFrameSkip(false);
    manager_ = new GAME_MANAGER(NewScene, std::nullopt);
    manager_->graphics->LoadImages();
    AddMissingPictures();
    game_ = new GAME_MAIN(manager_->Context());
    manager_->scene = game_;
    // A full town of tall buildings.
    for (int n = 0; n < 100; ++n) {
      TILE_DATA& t = game_->town->tiles[n];
      t.sprite.graphic_group = 80;
      t.sprite.graphic_frame = n % 10;
    }
    if (game_->talk->characters.size() < 7) {
      game_->talk->characters.assign(7, CHARACTER_DATA{});
      game_->talk->character_count = 7;
      for (CHARACTER_DATA& c : game_->talk->characters) {
        std::strcpy(c.name, "Name");
        for (auto& line : c.lines) std::strcpy(line, "A line of advice\nover two lines");
      }
    }
    BUILD_WINDOW* bw = game_->build_window;
    // Tables without names come from content whose picture sheets are not built.
    auto unusable = [](const std::vector<TILE_DATA>& table) {
      return table.size() < 5 || table[0].name[0] == '\0';
    };
    if (unusable(bw->mayor_buildings)) {
      TILE_DATA b;
      std::memset(&b, 0, sizeof b);
      std::strcpy(b.name, "Building");
      b.price = 1200;
      b.year = 1965;
      bw->mayor_buildings.assign(8, b);
      bw->mayor_count = 8;
    }
    if (unusable(bw->auto_buildings)) {
      TILE_DATA a;
      std::memset(&a, 0, sizeof a);
      std::strcpy(a.name, "House");
      a.residents = 40;
      a.effect_a = 2;
      a.effect_b = 2;
      a.year = 1965;
      bw->auto_buildings.assign(10, a);
      bw->auto_count = 10;
    }
  }
  ~TownRig() { delete manager_; }

  GAME_MANAGER* manager() { return manager_; }
  GAME_MAIN* game() { return game_; }

  void Frame(int x, int y) {
    platform::headless::SetMouse(x, y, 0);
    manager_->input->Sample();
    platform::ClearScreen();
  }

 private:
  // A fixture picture for an ID the built game does not supply.
  void Add(int id, int w, int h, const std::vector<Rgba>& px) {
    if (manager_->graphics->graph[id] != 0) return;
    ++fixtures_;
    const std::string name = "fixture/pic" + std::to_string(id) + ".data";
    std::filesystem::create_directories(dir_.File("fixture"));
    test_support::WritePng(dir_.File(name), w, h, px);
    manager_->graphics->graph[id] = platform::LoadPicture(name.c_str());
  }
  void AddMissingPictures() {
    for (int f = 0; f < 10; ++f) {
      Add(8000 + f, 256, 512, TallPicture(256, 512, Rgba{uint8_t(40 * f), 120, 200, 255}));
    }
    Add(8800, 256, 512, TallPicture(256, 512, Rgba{60, 200, 60, 255}));
    Add(5501, 400, 160, test_support::Solid(400, 160, Rgba{250, 250, 250, 255}));
    Add(6000, 1280, 720, TallPicture(1280, 720, Rgba{30, 30, 80, 255}));
    for (int f = 0; f < 7; ++f) Add(4000 + f, 400, 600, TallPicture(400, 600, Rgba{200, 150, 120, 255}));
    for (int f = 0; f < 21; ++f) Add(4100 + f, 400, 600, TallPicture(400, 600, Rgba{90, 60, 30, 255}));
    for (int f = 0; f < 3; ++f) Add(4200 + f, 400, 600, TallPicture(400, 600, Rgba{250, 0, 90, 255}));
    Add(8102, 1000, 600, test_support::Solid(1000, 600, Rgba{240, 230, 200, 255}));
    Add(8103, 600, 62, test_support::Solid(600, 62, Rgba{250, 250, 0, 255}));
    Add(8104, 1000, 600, TallPicture(1000, 600, Rgba{0, 0, 0, 255}));
    for (int f = 0; f < 2; ++f) {
      Add(8100 + f, 128, 64, test_support::Solid(128, 64, Rgba{0, 0, 200, 255}));
      Add(8500 + f, 256, 128, test_support::Solid(256, 128, Rgba{0, 200, 0, 255}));
      Add(8600 + f, 256, 128, test_support::Solid(256, 128, Rgba{200, 0, 0, 255}));
    }
    for (int f = 0; f < 4; ++f) Add(8400 + f, 48, 48, test_support::Solid(48, 48, Rgba{255, 255, 255, 255}));
  }

  test_support::TempGameDir dir_;
  test_support::HeadlessSession session_;
  GAME_MANAGER* manager_ = nullptr;
  GAME_MAIN* game_ = nullptr;
  int fixtures_ = 0;

 public:
  int fixtures() const { return fixtures_; }
};

TownRig& Rig() {
  static TownRig* rig = new TownRig();
  return *rig;
}

// Map, hovered tile, scroll arrows and the talk window with a character in
// an accessory: the advice frame.
void BM_TownFrameTalk(benchmark::State& state) {
  TownRig& rig = Rig();
  GAME_MAIN* game = rig.game();
  for (auto _ : state) {
    rig.Frame(512, 360);  // over tile (4, 5)
    game->DrawMap();
    game->DrawTileHover();
    game->DrawScrollArrows();
    game->talk->ShowTalk(3, 20, 0);
    platform::Present();
  }
  state.counters["fixture_pictures"] = rig.fixtures();
}
BENCHMARK(BM_TownFrameTalk)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Map and the build list with five rows.
void BM_TownFrameBuildList(benchmark::State& state) {
  TownRig& rig = Rig();
  GAME_MAIN* game = rig.game();
  BUILD_WINDOW* bw = game->build_window;
  for (auto _ : state) {
    rig.Frame(640, 264);
    bw->state = BuildState::kList;
    game->DrawMap();
    bw->UpdateBuildList(rig.manager()->Context().io, *game->town);
    platform::Present();
  }
}
BENCHMARK(BM_TownFrameBuildList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Map and the history chart of a whole game: 51 years of three series, the
// tax steps, two ordinance periods and the era bands.
void BM_TownFrameHistoryChart(benchmark::State& state) {
  TownRig& rig = Rig();
  GAME_MAIN* game = rig.game();
  std::vector<HISTORY_YEAR> years;
  for (int32_t y = 1966; y <= 2016; ++y) {
    HISTORY_YEAR h;
    std::memset(&h, 0, sizeof h);
    h.year = y;
    h.population = (y - 1965) * 1200 + (y % 3) * 500;
    h.money = 3000 + (y - 1965) * 25000;
    h.economy_points = y >= 1991 && y <= 1993 ? -300 : 500 + (y - 1966) * 40;
    h.tax_rate = 3 + y % 9;
    h.ordinance = y >= 1980 && y < 1995 ? 0 : (y >= 2000 ? 1 : -1);
    h.tile = -1;
    years.push_back(h);
  }
  game->history_window->history.years = years;
  game->history_window->open = true;
  for (auto _ : state) {
    rig.Frame(640, 360);
    game->DrawMap();
    game->history_window->UpdateHistoryWindow(rig.manager()->Context().io, 2016,
                                              game->administration->ordinances);
  }
  game->history_window->open = false;
}
BENCHMARK(BM_TownFrameHistoryChart)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The map alone: the share of the 100 tiles in a frame.
void BM_DrawMap(benchmark::State& state) {
  TownRig& rig = Rig();
  for (auto _ : state) {
    rig.Frame(0, 0);
    rig.game()->DrawMap();
    platform::Present();
  }
}
BENCHMARK(BM_DrawMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The year-end work frame: stop the tune, put and spread, growth, the
// figures, and the save, from a town with influence everywhere.
void BM_EndYearWorkFrame(benchmark::State& state) {
  TownRig& rig = Rig();
  GAME_MAIN* game = rig.game();
  BUILD_WINDOW* bw = game->build_window;
  auto start = std::make_unique<TOWN_DATA>(*game->town);
  start->year = 1990;
  start->years_passed = 25;
  start->tax_rate = 8;
  start->economy_points = 1200;
  start->money = 5000;
  start->ordinance = -1;
  for (TILE_DATA& t : start->tiles) {
    t.kind = 0;
    t.price = 0;
    t.residents = 20;
    t.effect_a = 6;
    t.effect_b = 6;
  }
  bw->selected = 0;
  bw->offered_event = -1;
  bw->target_row = 4;
  bw->target_column = 5;
  rig.manager()->town_random.Seed(1);
  for (auto _ : state) {
    state.PauseTiming();
    *game->town = *start;
    bw->state = BuildState::kYearEnd;
    game->year_end_acknowledged = 1;
    rig.manager()->graphics->fade_level = 256;
    state.ResumeTiming();
    game->EndYear();
  }
}
BENCHMARK(BM_EndYearWorkFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same year's rules without the frame around them and without the save.
void BM_YearStepOnly(benchmark::State& state) {
  TownRig& rig = Rig();
  BUILD_WINDOW* bw = rig.game()->build_window;
  auto start = std::make_unique<TOWN_DATA>(*rig.game()->town);
  start->year = 1990;
  start->tax_rate = 8;
  start->economy_points = 1200;
  start->ordinance = -1;
  for (TILE_DATA& t : start->tiles) {
    t.kind = 0;
    t.price = 0;
    t.residents = 20;
    t.effect_a = 6;
    t.effect_b = 6;
  }
  auto town = std::make_unique<TOWN_DATA>();
  TOWN_RANDOM random(1);
  for (auto _ : state) {
    state.PauseTiming();
    *town = *start;
    state.ResumeTiming();
    RunYearStep(*town, bw->mayor_buildings[0], 4, 5, bw->auto_buildings, nullptr, random);
    benchmark::DoNotOptimize(town->money);
  }
}
BENCHMARK(BM_YearStepOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
