// Time to construct the town-play data: the five definition files with their
// three picture sheets and the ordinance sheet, and the save file. Uses the
// built game's data when it exists with its sheets, else fixture files of a
// similar size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/data_fixtures.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "shell/game_manager.h"
#include "support/test_support.h"
#include "town_play/game_main.h"

namespace {

using data_fixtures::Building;

// True only when both the mayor definition file and its picture sheet exist under the built game;
// with the error_code overload a filesystem error counts as absent rather than throwing.
bool BuiltGameHasData() {
  std::error_code error;
  const std::string game = test_support::BuiltGameDir();
  return std::filesystem::exists(game + "/data/build data/build-mayor.data", error) &&
         std::filesystem::exists(game + "/qatu/graphic/build/build-mayor.data", error);
}

// Definition files shaped like the game's: 256 x 512 frames, 10 across.
void WriteFixtures(const test_support::TempGameDir& dir) {
  // Writes one building definition file of `count` records and a blank sheet large enough for all
  // its frames; record 0 differs from the rest in the seventh field (3 instead of 0).
  auto table = [&](const char* file, const char* sheet, int count, int first_year) {
    std::vector<Building> records;
    for (int i = 0; i < count; ++i) {
      records.push_back({"建物" + std::to_string(i), i % 5, i % 3, first_year + i, 100 * i, 10 * i,
                         i == 0 ? 3 : 0, i, "この建物を建てますか?\n説明の二行目です。"});
    }
    std::string bytes = data_fixtures::BuildingFile(count, sheet, count, records);
    // The header of BuildingFile uses 4 x 4 frames in one row; the game's are larger.
    const std::string small = std::string(sheet) + ",4,4,1," + std::to_string(count);
    // Rows of frames at ten across, rounded up: 30 records give 3 rows, 20 give 2, 10 give 1.
    const int down = (count + 9) / 10;
    // Swaps the header's 4 x 4 single-row frame line for 256 x 512 frames, so the sheet written
    // below is 2560 wide and 512 per row tall, e.g. 2560 x 1536 for 30 records.
    bytes.replace(bytes.find(small), small.size(),
                  std::string(sheet) + ",256,512," + std::to_string(down) + ",10");
    dir.Write(std::string("data/build data/") + file, bytes);
    // The sheet name's fifth character, the backslash after "pics", becomes a slash for the file
    // path, e.g. "pics/mayor.png".
    data_fixtures::WriteSheet(dir, std::string(sheet).replace(4, 1, "/"), 2560, 512 * down);
  };
  table("build-mayor.data", "pics\\mayor.png", 30, 1965);
  table("build-auto.data", "pics\\auto.png", 20, 1965);
  table("build-event.data", "pics\\event.png", 10, 0);

  // Seven character blocks; the 73 written before the quoted lines matches the number of lines
  // that follow it.
  std::string chars = "7\n";
  for (int c = 0; c < 7; ++c) {
    chars += "Character\n{\n" + test_support::Sjis("住民" + std::to_string(c)) + "\n1\n2\n73\n";
    for (int l = 0; l < 73; ++l)
      chars += "\"" + test_support::Sjis("町のことを話します。\n二行目です。") + "\"\n";
    chars += "}\n";
  }
  dir.Write("data/char data/char.data", chars);
  // Ten ordinances over one row of ten 512 x 128 frames, hence the 5120 x 128 sheet.
  std::string admin = "10\npics\\admin.png,512,128,1,10,10\n";
  for (int i = 0; i < 10; ++i)
    admin += test_support::Sjis("条例") + std::to_string(i) + ",1970,1.2,0.8,1,1,1,1\n";
  dir.Write("data/admin data/admin.data", admin);
  data_fixtures::WriteSheet(dir, "pics/admin.png", 5120, 128);
}

// Owns everything the SCENE_CONTEXT points at, so a Scene must outlive any GAME_MAIN built from
// its context.
struct Scene {
  test_support::TempGameDir dir{BuiltGameHasData()};
  std::unique_ptr<test_support::HeadlessSession> session;
  std::unique_ptr<MOUSE_INPUT> input;
  std::unique_ptr<GRAPHIC_TABLE> graphics = std::make_unique<GRAPHIC_TABLE>();
  std::unique_ptr<SOUND_TABLE> sounds = std::make_unique<SOUND_TABLE>();
  TOWN_RANDOM random;
  NOTICE_BOARD notices;
  TALK_STATE talk_state;
  SCENE_REQUEST request;
  SCENE_CONTEXT context;

  Scene() {
    // The fixtures are written before the headless session is opened on the directory.
    if (!BuiltGameHasData()) WriteFixtures(dir);
    session = std::make_unique<test_support::HeadlessSession>(dir.path());
    input = std::make_unique<MOUSE_INPUT>();
    context.io = WINDOW_IO{input.get(), graphics.get(), sounds.get()};
    context.town_random = &random;
    context.notices = &notices;
    context.talk_state = &talk_state;
    context.request = &request;
    // A town saved in 1990.
    TOWN_DATA town{};
    // Leaves a save file behind, which LoadTown and the town-play construction read.
    town.MakeBlankTown();
    town.year = 1990;
    town.years_passed = 25;
    town.SaveTown();
  }

  // Each construction loads the sheets again; the previous handles go.
  void DropSheets() {
    // Frees 100 slots from each of the four base IDs and zeroes them, so the next count starts
    // from empty slots.
    for (int id : {3000, 8000, 8200, 8700}) {
      for (int k = 0; k < 100; ++k) {
        platform::DeletePicture(graphics->graph[id + k]);
        graphics->graph[id + k] = 0;
      }
    }
  }
};

// Only the GAME_MAIN construction is timed; counting, teardown and dropping the sheets run while
// timing is paused.
void BM_ConstructTownPlay(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    auto game = std::make_unique<GAME_MAIN>(scene.context);
    benchmark::DoNotOptimize(game->town->year);
    state.PauseTiming();
    int frames = 0;
    // Counts the filled slots among the 400 that DropSheets clears.
    for (int id : {3000, 8000, 8200, 8700}) {
      for (int k = 0; k < 100; ++k) frames += scene.graphics->graph[id + k] > 0;
    }
    state.counters["frames"] = frames;
    state.counters["records"] = game->build_window->mayor_count + game->build_window->auto_count +
                                game->build_window->event_count + game->talk->character_count +
                                game->administration->ordinance_count;
    game.reset();
    scene.DropSheets();
    state.ResumeTiming();
  }
  // Shows which data source the timings came from.
  state.SetLabel(BuiltGameHasData() ? "built game data" : "fixture data");
}
BENCHMARK(BM_ConstructTownPlay)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Each iteration reads the save file the Scene constructor wrote.
void BM_LoadTown(benchmark::State& state) {
  Scene scene;
  auto town = std::make_unique<TOWN_DATA>();
  for (auto _ : state) {
    town->LoadTown();
    benchmark::DoNotOptimize(town->year);
  }
}
BENCHMARK(BM_LoadTown)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SaveTown(benchmark::State& state) {
  Scene scene;
  auto town = std::make_unique<TOWN_DATA>();
  town->LoadTown();
  // Every iteration rewrites the same save file from the town loaded once above.
  for (auto _ : state) benchmark::DoNotOptimize(town->SaveTown());
}
BENCHMARK(BM_SaveTown)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
