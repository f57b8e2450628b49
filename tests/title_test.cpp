// The title scene: the logo animation's timeline, the buttons' rectangles,
// hover sounds and clicks, the title music, and the continue button's rule,
// driven frame by frame in a headless session with the built sounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/settings.h"
#include "resources/edition.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "scenes/game_start.h"
#include "scenes/language_switch.h"
#include "shell/game_manager.h"
#include "support/png_writer.h"
#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

// The sounds of the title, by the file they were loaded from.
constexpr char kClick[] = "test_SE4.data";
constexpr char kHover[] = "test_SE3.data";
constexpr char kLanding[] = "test_SE1.data";
constexpr char kSubtitle[] = "test_SE6.data";
constexpr char kMusic[] = "test_BGM1.data";

constexpr int kMenuFrame = 287;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = std::make_unique<GAME_MANAGER>(NewScene, SceneId::kTitle);
    ASSERT_GT(manager_->sounds->sound[22], 0) << "the built sounds are needed (assets/build.sh)";
  }

  // One frame as the frame loop runs it, with the mouse at (x, y). Returns
  // the scene of the next frame; a replaced title is deleted as the loop does.
  GAME_BASE* Frame(int x, int y, int buttons) {
    ++frame_;
    platform::headless::SetMouse(x, y, buttons);
    manager_->input->Sample();
    platform::ClearScreen();
    platform::headless::ClearSoundEvents();
    manager_->scene->Update();
    manager_->HandOver();
    return manager_->scene;
  }

  // Frames up to and including `last`, the mouse resting at (x, y).
  void RunTo(int last, int x = 0, int y = 0) {
    while (frame_ < last) ASSERT_EQ(Frame(x, y, 0), manager_->scene);
  }

  // How many sounds of this frame were `what` (play, loop, stop) of `file`.
  static int Count(const char* what, const char* file) {
    int n = 0;
    for (const auto& e : platform::headless::SoundEvents())
      if (e.what == what && EndsWith(e.path, file)) ++n;
    return n;
  }

  test_support::TempGameDir dir_;
  test_support::HeadlessSession session_{dir_.path()};
  std::unique_ptr<GAME_MANAGER> manager_;
  int frame_ = 0;
};

TEST_F(TitleTest, LogoLandsAndTheMenuComesOnTheirFrames) {
  std::vector<int> landings, subtitles, music;
  int background_in_place = 0;
  while (frame_ < 320) {
    ASSERT_EQ(Frame(0, 0, 0), manager_->scene);
    if (!background_in_place && manager_->title_state.background_offset == 0) background_in_place = frame_;
    for (int i = 0; i < Count("play", kLanding); ++i) landings.push_back(frame_);
    for (int i = 0; i < Count("play", kSubtitle); ++i) subtitles.push_back(frame_);
    for (int i = 0; i < Count("loop", kMusic); ++i) music.push_back(frame_);
  }
  EXPECT_EQ(landings, (std::vector<int>{152, 193, 238}));
  EXPECT_EQ(subtitles, (std::vector<int>{283}));
  EXPECT_EQ(music, (std::vector<int>{kMenuFrame})) << "the music starts with the menu, once";
  EXPECT_EQ(background_in_place, 118) << "the background arrives as part 1 stops growing";
  EXPECT_EQ(manager_->title_state.background_offset, 0) << "and stays in its place";
}

TEST_F(TitleTest, ClickDuringTheAnimationIsIgnoredAndNotRemembered) {
  RunTo(99, 256, 592);
  ASSERT_EQ(Frame(256, 592, 1), manager_->scene);
  EXPECT_EQ(Count("play", kClick), 0);
  for (int i = 0; i < 250; ++i) {
    ASSERT_EQ(Frame(256, 592, 0), manager_->scene) << "frame " << frame_;
    EXPECT_EQ(Count("play", kClick), 0) << "frame " << frame_;
    EXPECT_EQ(Count("stop", kMusic), 0) << "frame " << frame_;
  }
}

TEST_F(TitleTest, ButtonHeldWhileTheMenuComesMustBePressedAgain) {
  RunTo(250, 1024, 592);
  while (frame_ < 320) ASSERT_EQ(Frame(1024, 592, 1), manager_->scene) << "held, frame " << frame_;
  ASSERT_EQ(Frame(1024, 592, 0), manager_->scene);
  // A fresh press on exit ends the game and stops the music, without a click sound.
  EXPECT_EQ(Frame(1024, 592, 1), nullptr);
  EXPECT_EQ(manager_->scene, nullptr);
  EXPECT_EQ(Count("stop", kMusic), 1);
  EXPECT_EQ(Count("play", kClick), 0);
  EXPECT_EQ(manager_->sounds->ready[0], 1);
}

TEST_F(TitleTest, MovingFromStartStraightOntoExitPlaysTheHoverSoundForEach) {
  RunTo(kMenuFrame);
  struct Step {
    int x, y, hover_sounds;
  };
  const Step steps[] = {{256, 592, 1}, {256, 600, 0}, {1024, 592, 1}, {1024, 592, 0},
                        {256, 592, 1}, {640, 100, 0}, {256, 592, 1}};
  for (const Step& s : steps) {
    ASSERT_EQ(Frame(s.x, s.y, 0), manager_->scene);
    EXPECT_EQ(Count("play", kHover), s.hover_sounds) << "pointer at " << s.x << "," << s.y;
  }
}

TEST_F(TitleTest, AStillMenuIsNotDrawnAgainButEveryHoverChangeShows) {
  manager_->graphics->LoadImages();
  RunTo(kMenuFrame + 30, 640, 100);
  platform::Present();
  // Where the start button's look changes when hovered.
  auto button = [] {
    std::vector<uint32_t> pixels;
    for (int y = 540; y <= 640; y += 10)
      for (int x = 140; x <= 370; x += 10) pixels.push_back(platform::headless::ReadPixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> plain = button();
  struct Step {
    int x, y;
    bool drawn, hovered;
  };
  // The menu draws its buttons before it looks at the pointer, so a hover
  // shows from the frame after the move, as it always has.
  const Step steps[] = {{640, 100, false, false}, {640, 101, false, false}, {256, 592, false, false},
                        {256, 592, true, true},   {256, 593, false, true},  {640, 100, false, true},
                        {640, 100, true, false},  {640, 100, false, false}, {256, 592, false, false},
                        {640, 100, true, true},   {640, 100, true, false},  {640, 100, false, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE("pointer at " + std::to_string(s.x) + "," + std::to_string(s.y));
    const auto before = platform::headless::GetFrameCounts();
    ASSERT_EQ(Frame(s.x, s.y, 0), manager_->scene);
    platform::Present();
    const auto after = platform::headless::GetFrameCounts();
    EXPECT_EQ(after.drawn - before.drawn, s.drawn ? 1u : 0u);
    EXPECT_EQ(after.skipped - before.skipped, s.drawn ? 0u : 1u);
    if (s.hovered) {
      EXPECT_NE(button(), plain) << "the hovered button shows";
    } else {
      EXPECT_EQ(button(), plain);
    }
  }
}

TEST_F(TitleTest, ClicksHitTheButtonsInclusiveRectangles) {
  RunTo(kMenuFrame);
  struct Case {
    int x, y, continue_flag, result;
  };
  const Case cases[] = {
      {128, 528, 0, 2}, {384, 656, 0, 2},  {127, 592, 0, 1}, {385, 592, 0, 1},  {256, 527, 0, 1},
      {256, 657, 0, 1}, {512, 528, 1, 3},  {768, 656, 1, 3}, {640, 592, 0, 1},  {640, 592, 2, 1},
      {896, 528, 0, 4}, {1152, 656, 0, 4}, {895, 592, 0, 1}, {1153, 592, 0, 1},
  };
  for (const Case& c : cases) {
    TITLE_MENU menu{};
    MOUSE_INPUT& in = *manager_->input;
    in.x = c.x;
    in.y = c.y;
    in.left = 1;
    in.prev_left = 0;
    SOUND_TABLE& sounds = *manager_->sounds;
    sounds.ready[0] = 1;
    platform::headless::ClearSoundEvents();
    EXPECT_EQ(menu.UpdateTitleMenu(manager_->Context().io, manager_->title_state, manager_->records_page,
                                   c.continue_flag),
              c.result)
        << c.x << "," << c.y << " continue_flag " << c.continue_flag;
    const bool leaves = c.result != 1;
    EXPECT_EQ(Count("stop", kMusic), leaves ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(sounds.ready[0], leaves ? 1 : 0) << "music flag, " << c.x << "," << c.y;
    EXPECT_EQ(Count("play", kClick), (c.result == 2 || c.result == 3) ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(TitleTest, LaterTitleShowsTheMenuAndStartsTheMusicInItsFirstFrame) {
  RunTo(kMenuFrame);
  ASSERT_EQ(Frame(1024, 592, 1), nullptr);  // exit stops the music
  // The title after an ending: a new scene, the animation already finished.
  manager_->scene = new GAME_START(manager_->Context());
  ASSERT_EQ(Frame(256, 592, 0), manager_->scene);
  EXPECT_EQ(Count("loop", kMusic), 1);
  EXPECT_EQ(Count("play", kHover), 1) << "the buttons are live in the first frame";
  EXPECT_EQ(Count("play", kLanding) + Count("play", kSubtitle), 0);
}

// The continue button is offered only by a save whose can_continue is 1; it
// is then drawn and clickable, otherwise neither.
TEST_F(TitleTest, ContinueButtonOnlyWithAContinuableSave) {
  // Finish the animation first, then give the buttons pictures of their own.
  for (int i = 0; i < kMenuFrame; ++i)
    UpdateTitleLogo(manager_->title_state, manager_->graphics, manager_->sounds);
  for (int id : {5200, 5201, 5300, 5301, 5400, 5401}) {
    const std::string name = "button" + std::to_string(id) + ".data";
    ASSERT_TRUE(
        test_support::WritePng(dir_.File(name), 256, 128, test_support::Solid(256, 128, {200, 40, 40, 255})));
    manager_->graphics->graph[id] = platform::LoadPicture(name.c_str());
    ASSERT_GT(manager_->graphics->graph[id], 0);
  }

  auto save = [&](int32_t can_continue, size_t size) {
    auto town = std::make_unique<TOWN_DATA>();
    town->MakeBlankTown();
    town->year = 1990;
    town->years_passed = 25;
    town->can_continue = can_continue;
    std::string bytes(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA));
    bytes.resize(size, '\0');
    dir_.Write("data/savedata/town data", bytes);
  };
  // The colour at the continue button's centre after one title frame.
  auto continue_pixel = [&](GAME_START* title) {
    manager_->scene = title;
    platform::ClearScreen();
    title->Update();
    EXPECT_FALSE(manager_->Context().request->Pending());
    return platform::headless::ReadPixel(640, 592);
  };
  const uint32_t without_button = 0x00AF8F;

  struct Case {
    const char* name;
    bool file;
    int32_t can_continue;
    size_t size;
    bool offered;
  };
  const Case cases[] = {
      {"no save file", false, 0, 0, false},
      {"continuable save", true, 1, sizeof(TOWN_DATA), true},
      {"finished town", true, 0, sizeof(TOWN_DATA), false},
      {"short save", true, 1, sizeof(TOWN_DATA) - 48, false},
  };
  for (const Case& c : cases) {
    std::remove(dir_.SavePath().c_str());
    if (c.file) save(c.can_continue, c.size);
    delete manager_->scene;
    auto* title = new GAME_START(manager_->Context());
    EXPECT_EQ(title->continue_flag == 1, c.offered) << c.name;
    platform::headless::SetMouse(0, 0, 0);
    manager_->input->Sample();
    const uint32_t pixel = continue_pixel(title);
    if (c.offered) {
      EXPECT_NE(pixel, without_button) << c.name << ": the continue button is drawn";
    } else {
      EXPECT_EQ(pixel, without_button) << c.name << ": no continue button is drawn";
    }
    // A click where the button would be.
    platform::headless::SetMouse(640, 592, 1);
    manager_->input->Sample();
    TITLE_MENU menu{};
    EXPECT_EQ(menu.UpdateTitleMenu(manager_->Context().io, manager_->title_state, manager_->records_page,
                                   title->continue_flag),
              c.offered ? 3 : 1)
        << c.name;
    manager_->input->left = 0;
  }
}

// The language plate in the upper right corner: a click on it changes the
// edition at once (the worded pictures are loaded again, in English) and
// writes it to settings.ini; a second click goes back. It lies clear of the
// menu's buttons, and clicks beside it change nothing.
TEST_F(TitleTest, TheLanguageSwitchChangesTheEditionAtOnceAndRemembersIt) {
  manager_->graphics->LoadImages();
  const int japanese_start = manager_->graphics->graph[5200];
  ASSERT_GT(japanese_start, 0);
  ASSERT_GT(manager_->graphics->graph[5900], 0) << "the switch's picture";
  EXPECT_LT(kLanguageSwitchY + kLanguageSwitchHalfH, 592 - 64) << "above the menu";
  RunTo(kMenuFrame + 2);
  ASSERT_EQ(Frame(900, 44, 1), manager_->scene);  // beside the plate
  ASSERT_EQ(Frame(900, 44, 0), manager_->scene);
  EXPECT_FALSE(EnglishEdition());

  ASSERT_EQ(Frame(1150, 44, 1), manager_->scene);
  EXPECT_TRUE(EnglishEdition());
  EXPECT_EQ(Count("play", kClick), 1);
  EXPECT_EQ(platform::LoadSettings().language, "en");
  EXPECT_NE(manager_->graphics->graph[5200], japanese_start) << "the English start button";
  ASSERT_EQ(Frame(1150, 44, 1), manager_->scene);  // held: not a second click
  EXPECT_TRUE(EnglishEdition());

  ASSERT_EQ(Frame(1150, 44, 0), manager_->scene);
  ASSERT_EQ(Frame(1100, 50, 1), manager_->scene);
  EXPECT_FALSE(EnglishEdition());
  EXPECT_EQ(platform::LoadSettings().language, "ja");
  SetEdition(Edition::kJapanese);
}

}  // namespace
