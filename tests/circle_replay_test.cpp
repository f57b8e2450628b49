// The whole circle of the game, headless: the title, a new town played for
// 51 years, the ending movie and the evaluation, and the title again, which
// no longer offers to continue the finished town.
//
// A player is first simulated in-process: each frame it looks at the game's
// state and moves or presses the mouse, and every mouse change is written down
// as a replay script. The replay tool then runs the game from that script with
// the same seed, and its trace must show the same circle.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/graphic_table.h"
#include "scenes/game_end.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"
#include "support/test_support.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "town_state/town_data.h"

namespace {

constexpr uint32_t kSeed = 20161965;
constexpr int kFrameLimit = 15000;  // the circle takes about 8,900

struct Point {
  int x, y;
};

// A simulated player: it moves the pointer onto its target, presses, then
// releases, one step per frame, choosing the target from the state left by
// the previous frame.
class Player {
 public:
  // Returns the mouse for this frame.
  void Decide(GAME_MANAGER* manager, int* x, int* y, int* buttons) {
    if (step_ == 1) {  // press on the target reached in the previous frame
      step_ = 2;
      *x = target_.x, *y = target_.y, *buttons = 1;
      return;
    }
    if (step_ == 2) {  // release
      step_ = 0;
      *x = target_.x, *y = target_.y, *buttons = 0;
      return;
    }
    Point p{};
    if (Choose(manager, &p)) {
      target_ = p;
      step_ = 1;
    }
    *x = target_.x, *y = target_.y, *buttons = 0;
  }

  std::string failure;

 private:
  bool Choose(GAME_MANAGER* manager, Point* p) {
    GAME_BASE* scene = manager->scene;
    if (dynamic_cast<GAME_START*>(scene)) {
      if (manager->title_state.stage != 9 || finished_town_) return false;
      *p = {256, 592};  // start
      return true;
    }
    if (dynamic_cast<GAME_END*>(scene)) {
      finished_town_ = true;  // the ending takes no input; the next title is only watched
      return false;
    }
    auto* town_play = dynamic_cast<GAME_MAIN*>(scene);
    if (!town_play) return false;
    if (town_play->mode != TownMode::kPlay) {
      if (manager->graphics->fade_level >= 0) return false;
      *p = {640, 650};  // click the talk away
      return true;
    }
    BUILD_WINDOW* build = town_play->build_window;
    switch (static_cast<int>(build->state)) {
      case 0:
        if (manager->graphics->fade_level >= 0) return false;
        *p = {185, 280};  // the build button
        return true;
      case 1:
        return ChooseInList(build, town_play->town, p);
      case 2:
        *p = {540, 250};  // reveal the answers, then yes
        return true;
      case 3:
        return ChooseTile(town_play->town, p);
      case 4:
        *p = {540, 250};  // build
        return true;
      case 5:
        *p = {640, 650};  // the year-end remark
        return true;
      default:
        return false;
    }
  }

  // The offered event building, or the cheapest affordable building.
  bool ChooseInList(BUILD_WINDOW* build, const TOWN_DATA* town, Point* p) {
    int want = -1;
    if (build->offered_event != -1) {
      want = 0;
      if (build->selected == 0) {
        *p = {384, 616};
        return true;
      }
      *p = {640, 200};
      return true;
    }
    for (int i = 0; i < build->mayor_count; ++i) {
      const TILE_DATA& b = build->mayor_buildings[i];
      if (b.year > town->year || b.price > town->money) continue;
      if (want < 0 || b.price < build->mayor_buildings[want].price) want = i;
    }
    if (want < 0) {
      failure = "no affordable building in year " + std::to_string(town->year) + " with money " +
                std::to_string(town->money);
      return false;
    }
    if (build->selected == want) {
      *p = {384, 616};  // ok
    } else if (build->page != want / 5) {
      *p = {1060, 360};  // next page
    } else {
      *p = {640, 200 + 64 * (want % 5)};
    }
    return true;
  }

  // A free tile whose hit point is well inside the screen, away from the
  // scroll arrows.
  bool ChooseTile(const TOWN_DATA* town, Point* p) {
    for (const TILE_DATA& tile : town->tiles) {
      const int x = static_cast<int>(tile.sprite.x);
      const int y = static_cast<int>(tile.sprite.y) + 192;
      if (tile.kind <= 0 && x >= 140 && x <= 1140 && y >= 110 && y <= 480) {
        *p = {x, y};
        return true;
      }
    }
    failure = "no free tile on the screen in year " + std::to_string(town->year);
    return false;
  }

  int step_ = 0;
  Point target_{0, 0};
  bool finished_town_ = false;
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string Field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 2;
  const size_t to = line.find(' ', from);
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(CircleReplay, TitleFiftyOneYearsEndingAndTitleAgain) {
  test_support::TempGameDir dir;
  const std::string script_path = dir.File("circle.script");
  int frames = 0;
  {
    // The simulated player writes the script.
    test_support::HeadlessSession session(dir.path());
    auto owned = std::make_unique<GAME_MANAGER>(NewScene, SceneId::kTitle);
    GAME_MANAGER* manager = owned.get();
    manager->town_random.Seed(kSeed);
    platform::SeedRandomInt(kSeed);

    Player player;
    std::ofstream script(script_path);
    int last_x = -1, last_y = -1, last_buttons = -1;
    int title_again_frames = 0;
    bool saw_ending = false;
    std::string last_state = "title";
    FRAME_HOOKS hooks;
    hooks.before_frame = [&](int frame) {
      int x = 0, y = 0, buttons = 0;
      player.Decide(manager, &x, &y, &buttons);
      if (x != last_x || y != last_y || buttons != last_buttons) {
        script << frame << " " << x << " " << y << " " << buttons << "\n";
        platform::headless::SetMouse(x, y, buttons);
        last_x = x, last_y = y, last_buttons = buttons;
      }
    };
    hooks.after_frame = [&](int frame) {
      frames = frame;
      if (auto* m = dynamic_cast<GAME_MAIN*>(manager->scene)) {
        last_state = "town play, mode " + std::to_string(static_cast<int>(m->mode)) + ", build state " +
                     std::to_string(static_cast<int>(m->build_window->state)) + ", years passed " +
                     std::to_string(m->town->years_passed);
      }
      if (dynamic_cast<GAME_END*>(manager->scene)) saw_ending = true;
      if (saw_ending && dynamic_cast<GAME_START*>(manager->scene) && ++title_again_frames == 30)
        platform::headless::RequestQuit();
      if (!player.failure.empty()) platform::headless::RequestQuit();
    };
    manager->RunFrameLoop(&hooks, kFrameLimit);
    script.close();
    ASSERT_EQ(player.failure, "") << "in frame " << frames;
    ASSERT_TRUE(saw_ending) << "no ending within " << frames << " frames; last: " << last_state;
    ASSERT_EQ(title_again_frames, 30);
  }

  // The replay of the script from a fresh save folder.
  std::remove(dir.SavePath().c_str());
  const std::string trace_path = dir.File("circle.trace");
  const std::string command = "\"" + test_support::ReplayPath() + "\" --game-dir \"" + dir.path() +
                              "\" --seed " + std::to_string(kSeed) + " --script \"" + script_path +
                              "\" --frames " + std::to_string(frames) + " --trace \"" + trace_path +
                              "\" --capture " + std::to_string(frames) + "=\"" + dir.File("final.png") +
                              "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::vector<std::string> trace = ReadLines(trace_path);
  ASSERT_EQ(static_cast<int>(trace.size()), frames);
  // The scenes in order, each counted once per run of frames.
  std::vector<std::string> scenes;
  int max_years = 0, final_title_music = 0;
  bool evaluated = false, cheered = false;
  for (const std::string& line : trace) {
    const std::string scene = Field(line, "scene");
    if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
    const std::string years = Field(line, "years_passed");
    if (!years.empty()) max_years = std::max(max_years, std::atoi(years.c_str()));
    const std::string sounds = Field(line, "sounds");
    if (scene == "GAME_END" && sounds.find("button02") != std::string::npos) evaluated = true;
    if (scene == "GAME_END" && sounds.find("hito_ge_kansei02") != std::string::npos) cheered = true;
    if (scenes.size() == 4 && sounds.find("loop:sound\\BGM\\test_BGM1.data") != std::string::npos)
      ++final_title_music;
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"GAME_START", "GAME_MAIN", "GAME_END", "GAME_START"}));
  EXPECT_EQ(max_years, 51);
  EXPECT_TRUE(evaluated) << "the evaluation's rows sounded";
  EXPECT_TRUE(cheered) << "the score was announced and cheered";
  EXPECT_EQ(final_title_music, 1) << "the title after the ending plays its music from its menu";
  EXPECT_EQ(Field(trace.back(), "continue"), "0") << "the finished town cannot be continued";

  // The last frame shows the title's menu without a continue button: where
  // it would be, the background and the logo show through.
  {
    test_support::HeadlessSession session(dir.path());
    GRAPHIC_TABLE graphics;
    graphics.Create();
    graphics.LoadImages();
    const int shot = platform::LoadPicture("final.png");
    ASSERT_GT(shot, 0);
    auto continue_area = [] {
      std::vector<uint32_t> pixels;
      for (int y = 540; y <= 640; y += 25)
        for (int x = 530; x <= 750; x += 20) pixels.push_back(platform::headless::ReadPixel(x, y));
      return pixels;
    };
    platform::ClearScreen();
    platform::DrawPicture(0, 0, shot);
    const auto shown = continue_area();
    platform::ClearScreen();
    graphics.DrawCentered(50, 0, 640, 360);
    graphics.DrawCentered(51, 0, 640, 360);
    EXPECT_EQ(shown, continue_area()) << "no continue button on the last title";
    graphics.DrawCentered(53, 0, 640, 592);
    EXPECT_NE(shown, continue_area()) << "a continue button would show there";
  }

  // The finished town stays saved, as the ending read it.
  const std::string saved = dir.Read("data/savedata/town data");
  ASSERT_EQ(saved.size(), sizeof(TOWN_DATA));
  auto town = std::make_unique<TOWN_DATA>();
  std::memcpy(town.get(), saved.data(), sizeof(TOWN_DATA));
  EXPECT_EQ(town->years_passed, 51);
  EXPECT_EQ(town->year, 2016);
  EXPECT_EQ(town->can_continue, 0);
}

}  // namespace
