// Time to make the postcard at the ending: the 100 tiles of a built-up town
// drawn into the off-screen picture, the caption, and the PNG written to the
// pictures folder. Uses the built game's pictures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../tests/town_fixture.h"
#include "presentation/postcard.h"

namespace {

void BM_Postcard(benchmark::State& state) {
  town_fixture::TownPlay t;
  t.graphics()->LoadImages();
  // Every tile holds a building of the build list, as in a finished town.
  const auto& buildings = t.game->build_window->mayor_buildings;
  for (int i = 0; i < 100 && !buildings.empty(); ++i) {
    t.game->town->tiles[i].sprite.graphic_group = buildings[i % buildings.size()].sprite.graphic_group;
    t.game->town->tiles[i].sprite.graphic_frame = buildings[i % buildings.size()].sprite.graphic_frame;
  }
  t.game->town->year = 2016;
  for (auto _ : state) {
    const std::string path = SavePostcard(t.graphics(), *t.game->town, 100);
    if (path.empty()) {
      state.SkipWithError("the postcard was not written");
      break;
    }
    std::filesystem::remove(path);
  }
}
BENCHMARK(BM_Postcard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
