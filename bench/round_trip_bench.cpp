// Memory over an evening: the title, then twelve round trips between the title
// and a town, headless, with the built game's pictures. Reports the peak
// resident memory after the title, after the first town and after the last
// trip, the growth of the peak over the twelve trips, and the pictures alive.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/platform.h"
#include "resources/graphic_table.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"
#include "support/test_support.h"
#include "town_play/game_main.h"

namespace {

// A figure of /proc/self/status in KiB ("VmHWM", "VmRSS").
long StatusKib(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      value = std::atol(line + n + 1);
      break;
    }
  }
  std::fclose(f);
  return value;
}

// Runs `frames` frames of the manager's scene as the frame loop does (without
// pacing), with the pointer resting away from every button.
void RunFrames(GAME_MANAGER* manager, int frames) {
  for (int i = 0; i < frames && manager->scene; ++i) {
    platform::headless::SetMouse(640, 300, 0);
    manager->input->Sample();
    platform::ClearScreen();
    manager->scene->Update();
    manager->HandOver();
    platform::Present();
  }
}

void BM_TitleTownRoundTrips(benchmark::State& state) {
  for (auto _ : state) {
    test_support::TempGameDir dir(true);
    test_support::HeadlessSession session(dir.path());
    auto* manager = new GAME_MANAGER(NewScene, SceneId::kTitle);
    manager->graphics->LoadImages();
    RunFrames(manager, 320);  // the logo lands and the menu comes
    const long title_peak = StatusKib("VmHWM");
    long first_town_peak = 0;
    size_t first_pictures = 0;
    for (int trip = 1; trip <= 12; ++trip) {
      // Into a new town and back to the title, through the scenes' own
      // construction and deletion.
      delete manager->scene;
      manager->scene = new GAME_MAIN(manager->Context());
      RunFrames(manager, 60);
      delete manager->scene;
      manager->title_state = TITLE_STATE{};  // the logo plays again
      manager->scene = new GAME_START(manager->Context());
      RunFrames(manager, 30);
      if (trip == 1) {
        first_town_peak = StatusKib("VmHWM");
        first_pictures = platform::headless::LivePictures();
      }
    }
    const long last_peak = StatusKib("VmHWM");
    state.counters["title_peak_kib"] = static_cast<double>(title_peak);
    state.counters["first_trip_peak_kib"] = static_cast<double>(first_town_peak);
    state.counters["trip12_peak_kib"] = static_cast<double>(last_peak);
    state.counters["growth_kib"] = static_cast<double>(last_peak - first_town_peak);
    state.counters["pictures_after_1"] = static_cast<double>(first_pictures);
    state.counters["pictures_after_12"] = static_cast<double>(platform::headless::LivePictures());
    delete manager;
  }
}
BENCHMARK(BM_TitleTownRoundTrips)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
