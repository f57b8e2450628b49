// The comforts beyond the mouse: Esc as the open window's cancel or back, the
// arrow keys as the scroll arrows, Space and Enter through the talks, the
// volume keys with their indicator, F12 screenshots, the minimised window,
// and the postcard of the finished town.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "presentation/postcard.h"
#include "scenes/game_end.h"
#include "shell/comforts.h"
#include "presentation/notice.h"
#include "town_fixture.h"

namespace {

namespace hl = platform::headless;
using platform::Key;
using town_fixture::TownPlay;

// Compared with pixels read back from the screen or a saved PNG, in the same 0xRRGGBB form that
// ReadImage and ReadPixel produce. It is expected wherever only the background shows, as after the
// canvas test sets the background colour to 0, 175, 143.
constexpr uint32_t kGreen = 0x00AF8F;

// Frames of the town-play scene with the keyboard: every frame handles the
// messages first, as the frame loop does, so a press counts in one frame.
class KeyTown : public TownPlay {
 public:
  KeyTown() {
    Step();  // the year starts
    // Sounds from the constructor's first frame are dropped, so sound counts in a test start from
    // the test's own presses.
    platform::headless::ClearSoundEvents();
  }
  // One frame with the pointer away from every button.
  void Step(int buttons = 0) {
    // Messages are processed before the scene's frame, in the same order as the frame loop, so a
    // key set before this call is seen by this frame.
    platform::ProcessMessages();
    Frame(4, 700, buttons);
  }
  // One frame in which `key` was pressed (and let go again).
  void Press(Key key) {
    // The key goes down and comes up again around a single ProcessMessages call. The frame that
    // follows sees one press, and the next frame already sees the key up, so a test can check that
    // a press acts only once.
    hl::SetKey(key, true);
    platform::ProcessMessages();
    hl::SetKey(key, false);
    Frame(4, 700, 0);
  }
  // Counts "play" events on the path that SetUpClickPath stored, so SetUpClickPath has to be
  // called before the counts mean anything.
  int Clicks() { return Count(click_path_, "play"); }
  void SetUpClickPath() { click_path_ = SlotPath(20); }

 private:
  std::string click_path_;
};

std::vector<std::filesystem::path> Pictures(const test_support::TempGameDir& dir, const std::string& stem) {
  // Returns an empty list while the screenshots folder does not exist yet, so a test can expect
  // zero pictures before anything was saved.
  std::vector<std::filesystem::path> found;
  const std::filesystem::path folder = dir.File("screenshots");
  if (!std::filesystem::exists(folder)) return found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // rfind at position 0 is a starts-with test. With stem "postcard" it matches "postcard-..."
    // and nothing from the screenshots.
    if (entry.path().filename().string().rfind(stem + "-", 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// A PNG file's pixels as 0xRRGGBB, row by row.
struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  // Pixels are stored row by row, so (x, y) sits at y * w + x; in a 3000-wide image, (4, 4) is
  // index 12004. The cast to size_t keeps the product out of int range for large images.
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};
Image ReadImage(const std::string& path) {
  Image image;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  // An unreadable file gives a 0 x 0 image, which the callers' width and height asserts then
  // reject.
  if (!loaded) return image;
  // After conversion to ARGB8888 each pixel is one uint32_t with alpha in the top byte. That lets
  // the mask below reduce it to 0xRRGGBB.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  image.w = argb->w;
  image.h = argb->h;
  for (int y = 0; y < argb->h; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const char*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) image.px.push_back(row[x] & 0xFFFFFFu);
  }
  SDL_FreeSurface(argb);
  return image;
}

// ---- Esc -------------------------------------------------------------------------

TEST(EscKey, CancelsOrGoesBackInTheOpenWindowAndDoesNothingElsewhere) {
  // Each case forces the mode, build state and administration state, presses Esc once, and gives
  // the states expected afterwards. The numbers are cast straight to TownMode, BuildState and
  // AdminState.
  struct Case {
    const char* what;
    int mode, build, admin;
    int mode_after, build_after, admin_after;
    int clicks;  // the click effect, as the button plays it
  } cases[] = {
      {"build list: cancel", 5, 1, 0, 5, 0, 0, 1},
      {"tile choice: back to the list", 5, 3, 0, 5, 1, 0, 1},
      {"placement panel: back to the list", 5, 4, 0, 5, 1, 0, 1},
      {"administration window: cancel", 5, 0, 1, 5, 0, 0, 1},
      {"idle view", 5, 0, 0, 5, 0, 0, 0},
      // Esc answers no, as the no button does.
      {"building question", 5, 2, 0, 5, 1, 0, 1},
      {"administration question", 5, 0, 2, 5, 0, 1, 1},
      {"advice talk", 4, 0, 0, 4, 0, 0, 0},
  };
  // One town serves every case in turn. Each case overwrites all three states before its press, so
  // the previous case leaves nothing behind.
  KeyTown t;
  t.SetUpClickPath();
  for (const Case& c : cases) {
    t.game->mode = static_cast<TownMode>(c.mode);
    t.game->build_window->state = static_cast<BuildState>(c.build);
    t.game->administration->state = static_cast<AdminState>(c.admin);
    // Cleared per case, so Clicks counts only the click sound of this case's Esc.
    hl::ClearSoundEvents();
    t.Press(Key::kEscape);
    EXPECT_EQ(static_cast<int>(t.game->mode), c.mode_after) << c.what;
    EXPECT_EQ(static_cast<int>(t.game->build_window->state), c.build_after) << c.what;
    EXPECT_EQ(static_cast<int>(t.game->administration->state), c.admin_after) << c.what;
    EXPECT_EQ(t.Clicks(), c.clicks) << c.what;
    // The next frame, with the key still up, changes nothing more.
    t.Step();
    EXPECT_EQ(static_cast<int>(t.game->build_window->state), c.build_after) << c.what;
    EXPECT_EQ(static_cast<int>(t.game->administration->state), c.admin_after) << c.what;
  }
}

TEST(EscKey, TheAdministrationCancelDropsTheEdits) {
  KeyTown t;
  t.game->administration->state = AdminState::kWindow;
  // The window runs one frame before the tax is edited. Esc then has to restore the town's rate of
  // 3 in both the town and the window's copy, not keep the edited 17.
  t.Step();
  t.game->administration->tax = 17;
  t.Press(Key::kEscape);
  t.Step();
  EXPECT_EQ(t.game->town->tax_rate, 3);
  EXPECT_EQ(t.game->administration->tax, 3);
}

// ---- Arrow keys ------------------------------------------------------------------

TEST(ArrowKeys, ScrollAsTheHeldScrollArrowsDoOneStepAFrame) {
  const struct {
    Key key;
    int arrow_x, arrow_y;
  } arrows[] = {{Key::kUp, 640, 48}, {Key::kDown, 640, 544}, {Key::kLeft, 48, 296}, {Key::kRight, 1232, 296}};
  KeyTown t;
  for (const auto& a : arrows) {
    float by_mouse[2], by_key[2], by_both[2];
    // Three runs of six frames from the same origin: way 0 holds the mouse on the arrow, way 1
    // holds only the key with the pointer away, and way 2 holds both. All three must end at the
    // same origin.
    for (int way = 0; way < 3; ++way) {
      t.game->origin_x = 640.0f;
      t.game->origin_y = -408.0f;
      // The key stays down for all six frames of ways 1 and 2. It is let go only after the loop,
      // so each frame counts as held.
      if (way != 0) hl::SetKey(a.key, true);
      for (int i = 0; i < 6; ++i) {
        platform::ProcessMessages();
        if (way == 1) {
          t.Frame(4, 700, 0);
        } else {
          t.Frame(a.arrow_x, a.arrow_y, 1);
        }
      }
      hl::SetKey(a.key, false);
      float* out = way == 0 ? by_mouse : (way == 1 ? by_key : by_both);
      out[0] = t.game->origin_x;
      out[1] = t.game->origin_y;
      // Let go: the map stays.
      t.Step();
      // One frame after letting go must leave the origin where the held frames put it, with no
      // drift.
      EXPECT_EQ(t.game->origin_x, out[0]);
      EXPECT_EQ(t.game->origin_y, out[1]);
    }
    // Guards the equality checks below: if the mouse had not moved the map at all, equal origins
    // would prove nothing.
    EXPECT_TRUE(by_mouse[0] != 640.0f || by_mouse[1] != -408.0f);
    EXPECT_EQ(by_key[0], by_mouse[0]);
    EXPECT_EQ(by_key[1], by_mouse[1]);
    EXPECT_EQ(by_both[0], by_mouse[0]) << "mouse and key together still step once a frame";
    EXPECT_EQ(by_both[1], by_mouse[1]);
  }
}

TEST(ArrowKeys, ScrollOnlyWhereTheScrollArrowsAreShown) {
  const struct {
    int build;
    bool scrolls;
  } cases[] = {{0, true}, {3, true}, {1, false}, {4, false}};
  KeyTown t;
  for (const auto& c : cases) {
    t.game->origin_x = 640.0f;
    t.game->build_window->state = static_cast<BuildState>(c.build);
    hl::SetKey(Key::kLeft, true);
    t.Step();
    t.Step();
    hl::SetKey(Key::kLeft, false);
    EXPECT_EQ(t.game->origin_x != 640.0f, c.scrolls) << "build state " << c.build;
  }
}

// ---- Space and Enter -------------------------------------------------------------

TEST(TalkKeys, SpaceAndEnterAdvanceEveryTalkAsAClickDoes) {
  for (Key key : {Key::kSpace, Key::kEnter}) {
    // A fresh town per key, so Space and Enter each meet the talks from the same starting state.
    KeyTown t;
    {  // The opening talk: two lines, then play.
      t.game->mode = TownMode::kOpening;
      // A plain frame shows the opening talk before the first press. Otherwise the press would
      // land in the frame the talk appears.
      t.Step();
      t.Press(key);
      EXPECT_EQ(t.manager()->talk_state.opening_page, 1);
      EXPECT_EQ(t.game->mode, TownMode::kOpening);
      t.Press(key);
      EXPECT_EQ(t.game->mode, TownMode::kPlay);
    }
    {  // The event notice.
      // Setting a pending notice and running one frame switches the mode to the event notice. A
      // press then returns to play and resets notice to -1.
      t.game->build_window->notice = 1;
      t.Step();
      EXPECT_EQ(t.game->mode, TownMode::kEventNotice);
      t.Press(key);
      EXPECT_EQ(t.game->mode, TownMode::kPlay);
      EXPECT_EQ(t.game->build_window->notice, -1);
    }
    {  // The advice.
      t.game->mode = TownMode::kAdvice;
      t.Step();
      EXPECT_EQ(t.manager()->talk_state.advice_active, 1);
      t.Press(key);
      EXPECT_EQ(t.game->mode, TownMode::kPlay);
      EXPECT_EQ(t.manager()->talk_state.advice_active, 0);
    }
    {  // The year-end remark.
      // The year-end remark is started through the build state. A press sets year_end_acknowledged
      // and closes the talk.
      t.game->build_window->state = BuildState::kYearEnd;
      t.Step();
      EXPECT_EQ(t.manager()->talk_state.year_end_active, 1);
      t.Press(key);
      EXPECT_EQ(t.game->year_end_acknowledged, 1);
      EXPECT_EQ(t.manager()->talk_state.year_end_active, 0);
    }
  }
}

TEST(TalkKeys, AKeyInTheFrameATalkAppearsDoesNotSkipIt) {
  KeyTown t;
  {
    t.game->mode = TownMode::kAdvice;
    // Unlike the test above, there is no plain frame first. The press arrives in the frame that
    // brings up the talk, and the talk must stay open until the next press.
    t.Press(Key::kSpace);  // the advice appears in this frame
    EXPECT_EQ(t.game->mode, TownMode::kAdvice);
    EXPECT_EQ(t.manager()->talk_state.advice_active, 1);
    t.Press(Key::kSpace);
    EXPECT_EQ(t.game->mode, TownMode::kPlay);
    EXPECT_EQ(t.manager()->talk_state.advice_active, 0);
  }
  {
    t.game->build_window->state = BuildState::kYearEnd;
    t.Press(Key::kEnter);  // the remark appears in this frame
    EXPECT_EQ(t.game->year_end_acknowledged, 0);
    EXPECT_EQ(t.manager()->talk_state.year_end_active, 1);
  }
}

TEST(TalkKeys, DoNothingOutsideATalk) {
  // Build and administration states in which no talk is shown. Both keys are pressed in each, and
  // the mode and both states must stay as they were.
  const struct { int build, admin; } cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {0, 1}};
  KeyTown t;
  for (const auto& c : cases) {
    t.game->build_window->state = static_cast<BuildState>(c.build);
    t.game->administration->state = static_cast<AdminState>(c.admin);
    for (Key key : {Key::kSpace, Key::kEnter}) t.Press(key);
    EXPECT_EQ(t.game->mode, TownMode::kPlay);
    EXPECT_EQ(static_cast<int>(t.game->build_window->state), c.build);
    EXPECT_EQ(static_cast<int>(t.game->administration->state), c.admin);
  }
}

// ---- Volume keys, indicator and screenshots ----------------------------------------

class FrameComforts : public ::testing::Test {
 protected:
  // One frame of the town followed by the comforts, as the frame loop runs them.
  void Frame(Key key = Key::kCount) {
    // Key::kCount serves as "no key": with it, the frame runs without any press.
    if (key != Key::kCount) hl::SetKey(key, true);
    platform::ProcessMessages();
    if (key != Key::kCount) hl::SetKey(key, false);
    t.Frame(4, 700, 0);
    // The comforts update after the scene's frame, as in the frame loop, so whatever they draw
    // lands on top of the scene.
    t.manager()->comforts.Update(t.graphics(), t.manager()->notices);
  }
  // Pixels that differ from the frame as the scene drew it.
  int IndicatorPixels() {
    int changed = 0;
    for (int y = 0; y < 720; ++y) {
      // Compares the whole 1280 x 720 screen with scene_, so KeepScene must have filled scene_ for
      // this frame first.
      for (int x = 0; x < 1280; ++x) changed += hl::ReadPixel(x, y) != scene_[y * 1280 + x];
    }
    return changed;
  }
  void KeepScene() {
    scene_.assign(1280 * 720, 0);
    for (int y = 0; y < 720; ++y) {
      for (int x = 0; x < 1280; ++x) scene_[y * 1280 + x] = hl::ReadPixel(x, y);
    }
  }
  // The same frame drawn without the comforts, then with them.
  int FrameAndIndicator(Key key = Key::kCount) {
    if (key != Key::kCount) hl::SetKey(key, true);
    platform::ProcessMessages();
    if (key != Key::kCount) hl::SetKey(key, false);
    t.Frame(4, 700, 0);
    KeepScene();
    // Only the comforts draw from here on.
    t.manager()->comforts.Update(t.graphics(), t.manager()->notices);
    return IndicatorPixels();
  }
  // Moves the headless clock forward so that timed indicators and notices can run out without real
  // waiting.
  void Advance(uint32_t ms) { hl::SetClock(platform::Milliseconds() + ms); }

  KeyTown t;
  std::vector<uint32_t> scene_;
};

TEST_F(FrameComforts, MuteAndTenVolumeStepsAreKeptInTheSettingsFile) {
  EXPECT_EQ(platform::Volume(), 10);
  // The first mute is saved at once as "mute = 1" in settings.ini. The second unmutes.
  Frame(Key::kMute);
  EXPECT_TRUE(platform::IsMuted());
  EXPECT_NE(t.dir.Read("settings.ini").find("mute = 1"), std::string::npos);
  Frame(Key::kMute);
  EXPECT_FALSE(platform::IsMuted());

  std::vector<int> levels;
  for (int i = 0; i < 12; ++i) {
    Frame(Key::kVolumeDown);
    levels.push_back(platform::Volume());
  }
  // Twelve presses from 10 stop at 0, which gives ten steps. Further presses at 0 change nothing.
  EXPECT_EQ(levels, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
  Frame(Key::kMute);
  // Volume up from 0 while muted both unmutes and raises the level to 1, and the new level is
  // written to the settings file.
  Frame(Key::kVolumeUp);  // a volume key also ends the mute
  EXPECT_EQ(platform::Volume(), 1);
  EXPECT_FALSE(platform::IsMuted());
  EXPECT_NE(t.dir.Read("settings.ini").find("volume = 1"), std::string::npos);
  for (int i = 0; i < 12; ++i) Frame(Key::kVolumeUp);
  EXPECT_EQ(platform::Volume(), 10);
}

TEST_F(FrameComforts, TheIndicatorShowsForASecondAfterAVolumeKeyOnly) {
  EXPECT_EQ(FrameAndIndicator(), 0) << "no key, no indicator";
  // F12 shows its notice, not the indicator.
  EXPECT_GT(FrameAndIndicator(Key::kScreenshot), 0);
  EXPECT_FALSE(t.manager()->comforts.IndicatorShown());
  t.manager()->notices.Clear();
  EXPECT_EQ(FrameAndIndicator(Key::kSpace), 0);
  const int shown = FrameAndIndicator(Key::kVolumeDown);
  EXPECT_GT(shown, 50);
  // 900 ms after the volume key, the indicator is still shown.
  Advance(900);
  EXPECT_GT(FrameAndIndicator(), 50);
  // Muted, the indicator says so in fewer characters than the ten steps.
  const int muted = FrameAndIndicator(Key::kMute);
  EXPECT_GT(muted, 20);
  EXPECT_LT(muted, shown);
  Advance(1000);
  FrameAndIndicator();
  EXPECT_FALSE(t.manager()->comforts.IndicatorShown());
  // The notice that the settings were saved lasts a little longer.
  Advance(kNoticeMs);
  EXPECT_EQ(FrameAndIndicator(), 0);
}

TEST_F(FrameComforts, F12SavesTheScreenAsTheSceneDrewItWithOneLogLine) {
  // With a volume key in the same frame: its indicator is not in the picture.
  hl::SetKey(Key::kScreenshot, true);
  hl::SetKey(Key::kMute, true);
  EXPECT_GT(FrameAndIndicator(), 50);
  hl::SetKey(Key::kScreenshot, false);
  hl::SetKey(Key::kMute, false);
  const auto shots = Pictures(t.dir, "screenshot");
  ASSERT_EQ(shots.size(), 1u);
  const Image image = ReadImage(shots[0].string());
  ASSERT_EQ(image.w, 1280);
  ASSERT_EQ(image.h, 720);
  int differ = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) differ += image.At(x, y) != scene_[y * 1280 + x];
  }
  EXPECT_EQ(differ, 0);
  const std::string log = t.dir.Read("log.txt");
  EXPECT_NE(log.find("screenshot saved: " + shots[0].string()), std::string::npos) << log;

  // A second one within the same second gets a name of its own.
  Frame(Key::kScreenshot);
  EXPECT_EQ(Pictures(t.dir, "screenshot").size(), 2u);
}

TEST_F(FrameComforts, AScreenshotFolderThatCannotBeMadeIsLoggedAndPlayGoesOn) {
  // A plain file at the folder's path stops the folder from being made. The save is then logged as
  // failed, and play continues in the next frame.
  t.dir.Write("screenshots", "a file where the folder should be");
  Frame(Key::kScreenshot);
  const std::string log = t.dir.Read("log.txt");
  EXPECT_NE(log.find("cannot save"), std::string::npos) << log;
  EXPECT_EQ(log.find("screenshot saved"), std::string::npos) << log;
  Frame();
  EXPECT_EQ(t.game->mode, TownMode::kPlay);
}

// ---- Minimised window --------------------------------------------------------------

// A scene that counts its frames and plays a sound in its first one.
class CountingScene : public GAME_BASE {
 public:
  // The context is copied so that Update can reach the sounds through it later.
  explicit CountingScene(const SCENE_CONTEXT& context) : context_(context) {}
  int updates = 0;
  void Update() override {
    // Only the first update plays the sound, so the sound events show whether that sound is later
    // paused and resumed.
    if (++updates == 1) context_.io.sounds->PlayOnce(20);
  }

 private:
  SCENE_CONTEXT context_;
};

TEST(MinimisedWindow, NothingRunsAndTheSoundsPauseUntilItIsRestored) {
  test_support::TempGameDir dir;
  test_support::HeadlessSession session(dir.path());
  CountingScene* scene = nullptr;
  GAME_MANAGER manager(
      [&scene](SceneId, const SCENE_CONTEXT& context) {
        // The factory keeps a pointer to the scene it creates, so the test can read its update
        // count after the loop.
        return static_cast<GAME_BASE*>(scene = new CountingScene(context));
      },
      SceneId::kTitle);
  hl::ClearSoundEvents();
  bool playing_after = false;
  FRAME_HOOKS hooks;
  // Minimised from frame 3 to 402: longer than the click lasts.
  hooks.before_frame = [&](int frame) {
    if (frame == 3) hl::SetMinimised(true);
    if (frame == 403) hl::SetMinimised(false);
  };
  hooks.after_frame = [&](int frame) {
    if (frame == 403) playing_after = manager.sounds->IsPlaying(20) == 1;
  };
  manager.RunFrameLoop(&hooks, 410);
  EXPECT_EQ(scene->updates, 10);
  EXPECT_TRUE(playing_after) << "the click goes on where it was";
  std::vector<std::string> what;
  for (const auto& e : hl::SoundEvents()) what.push_back(e.what);
  // Exactly one pause and one resume across the minimised stretch, with no second play.
  EXPECT_EQ(what, (std::vector<std::string>{"play", "pause", "resume"}));
}

// ---- Off-screen pictures and the postcard ---------------------------------------------

TEST(Canvas, DrawsGoIntoItAndLeaveTheScreenAlone) {
  test_support::TempGameDir dir(false);
  test_support::HeadlessSession session(dir.path());
  platform::SetBackgroundColour(0, 175, 143);
  platform::ClearScreen();
  // Zero, negative and over-large sizes (one past 8192 on either side) are all refused with -1
  // instead of a handle.
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {8193, 10}, {10, 8193}}) {
    EXPECT_EQ(platform::CreateCanvas(w, h, 0, 0, 0), -1) << w << " x " << h;
  }
  // The canvas is filled with 10, 20, 30, read back as 0x0A141E wherever nothing was drawn.
  const int canvas = platform::CreateCanvas(3000, 2000, 10, 20, 30);
  ASSERT_GT(canvas, 0);
  const int red = town_fixture::SolidPicture(dir, 0xFF0000, 8, 8);
  platform::SetDrawTarget(canvas);
  // At (2996, 1996) and at (-4, -4), only a 4 x 4 corner of the 8 x 8 picture lands inside the
  // canvas. So pixels 0 to 3 are red and pixel 4 is the fill, as the PNG checks below expect.
  platform::DrawPicture(2996, 1996, red);  // clipped at the far corner
  platform::DrawPicture(-4, -4, red);
  platform::SetDrawTarget(0);
  // Drawing into the canvas left the screen's background untouched.
  EXPECT_EQ(hl::ReadPixel(0, 0), kGreen);
  platform::DrawPicture(100, 100, canvas);  // the canvas is a picture like any other
  EXPECT_EQ(hl::ReadPixel(100, 100), 0xFF0000u);
  // The canvas drawn at (100, 100) shows its clipped red corner at offsets 0 to 3 and its fill
  // from offset 4.
  EXPECT_EQ(hl::ReadPixel(104, 104), 0x0A141Eu);

  const std::string path = dir.File("canvas.png");
  ASSERT_TRUE(platform::SavePicturePng(canvas, path));
  const Image image = ReadImage(path);
  ASSERT_EQ(image.w, 3000);
  ASSERT_EQ(image.h, 2000);
  EXPECT_EQ(image.At(0, 0), 0xFF0000u);
  EXPECT_EQ(image.At(3, 3), 0xFF0000u);
  EXPECT_EQ(image.At(4, 4), 0x0A141Eu);
  EXPECT_EQ(image.At(2999, 1999), 0xFF0000u);
  EXPECT_EQ(image.At(2995, 1995), 0x0A141Eu);
  EXPECT_EQ(image.At(2996, 1996), 0xFF0000u);

  // A deleted target: draws go to the screen again.
  platform::SetDrawTarget(canvas);
  // The canvas is deleted while it is still the draw target. Draws must fall back to the screen,
  // and saving the deleted handle must fail.
  platform::DeletePicture(canvas);
  platform::DrawPicture(0, 0, red);
  EXPECT_EQ(hl::ReadPixel(0, 0), 0xFF0000u);
  EXPECT_FALSE(platform::SavePicturePng(canvas, dir.File("gone.png")));
}

TEST(Postcard, HoldsEveryTileAtItsPlaceAndACaptionBelow) {
  TownPlay t;
  // Every graphic slot is emptied, so only the two solid pictures below can appear in the
  // postcard.
  std::fill(std::begin(t.graphics()->graph), std::end(t.graphics()->graph), 0);
  t.graphics()->graph[8800] = town_fixture::SolidPicture(t.dir, 0x402010, 256, 512);
  t.graphics()->graph[9000] = town_fixture::SolidPicture(t.dir, 0xFF0000, 256, 512);
  // The back corner holds a building of its own.
  t.game->town->Tile(0, 0).sprite.graphic_group = 90;
  t.game->town->Tile(0, 0).sprite.graphic_frame = 0;
  t.game->town->year = 2016;
  platform::ClearScreen();
  const uint32_t screen_before = hl::ReadPixel(640, 360);
  // The screen pixel and a copy of the whole town are taken before the call, then compared
  // afterwards to show that the postcard changes neither.
  const TOWN_DATA before = *t.game->town;

  const std::string path = SavePostcard(t.graphics(), *t.game->town, 85);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(t.dir.File("screenshots")));
  EXPECT_EQ(hl::ReadPixel(640, 360), screen_before) << "the screen is untouched";
  EXPECT_EQ(std::memcmp(&before, t.game->town, sizeof before), 0) << "the town is untouched";
  EXPECT_NE(t.dir.Read("log.txt").find("postcard saved: " + path), std::string::npos);

  const Image image = ReadImage(path);
  ASSERT_EQ(image.w, kPostcardWidth);
  ASSERT_EQ(image.h, kPostcardHeight);
  // Tile (0, 0) on top, tile (9, 9) at the bottom, tiles (0, 9) and (9, 0) at the sides.
  EXPECT_EQ(image.At(1280, 0), 0xFF0000u);
  EXPECT_EQ(image.At(1280, kPostcardMapHeight - 1), 0x402010u);
  EXPECT_EQ(image.At(0, 832), 0x402010u);
  EXPECT_EQ(image.At(kPostcardWidth - 1, 832), 0x402010u);
  EXPECT_EQ(image.At(0, 0), kGreen);
  EXPECT_EQ(image.At(0, kPostcardHeight - 1), kGreen);
  // The caption: white text in the band below the map, centred.
  int white = 0, left = kPostcardWidth, right = 0;
  for (int y = kPostcardMapHeight; y < kPostcardHeight; ++y) {
    for (int x = 0; x < kPostcardWidth; ++x) {
      if (image.At(x, y) == 0xFFFFFFu) {
        ++white;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(white, 2000);
  EXPECT_LT(std::abs((left + right) / 2 - kPostcardWidth / 2), 8);
}

TEST(Postcard, AFolderThatCannotBeWrittenIsLoggedNeverFatal) {
  TownPlay t;
  t.dir.Write("screenshots", "not a folder");
  // An empty path is returned, and the file standing in the folder's place is left as it was.
  EXPECT_EQ(SavePostcard(t.graphics(), *t.game->town, 0), "");
  EXPECT_NE(t.dir.Read("log.txt").find("cannot save"), std::string::npos);
  EXPECT_EQ(t.dir.Read("screenshots"), "not a folder");
}

TEST(Postcard, TheEndingSavesOneOfTheFinishedTown) {
  TownPlay t;
  // A finished town is saved, so the next frame asks for the ending scene.
  t.game->town->years_passed = 51;
  t.game->town->year = 2016;
  t.game->town->can_continue = 0;
  ASSERT_TRUE(t.game->town->SaveTown());
  t.Frame(640, 360, 0);
  ASSERT_TRUE(t.Asked(SceneId::kEnding));
  // The movie is made to end after one frame while the ending scene is built, and the setting is
  // put back to -1 right after. Building the ending must save exactly one postcard and no
  // screenshot.
  hl::SetMoviePressAfterFrames(1);
  GAME_END ending(t.context());
  hl::SetMoviePressAfterFrames(-1);
  EXPECT_EQ(Pictures(t.dir, "postcard").size(), 1u);
  EXPECT_EQ(Pictures(t.dir, "screenshot").size(), 0u);
}

}  // namespace

// ---- The keys through the replay tool ------------------------------------------------

// The trace line of a frame ("frame=N ...").
std::string TraceLine(const std::string& trace, int frame) {
  // The trailing space keeps frame 42 from matching the line of frame 420.
  const std::string start = "frame=" + std::to_string(frame) + " ";
  const size_t at = trace.find(start);
  if (at == std::string::npos) return "";
  // If the matched line is the last one with no newline after it, find returns npos, and substr
  // then takes the rest of the trace.
  return trace.substr(at, trace.find('\n', at) - at);
}

TEST(ReplayKeys, ANewTownPlayedWithTheKeysWhereTheyStandForClicks) {
  test_support::TempGameDir dir;
  // Script lines are either "frame x y buttons" or "frame key name down". The key lines stand in
  // for clicks in the opening talk and for the build list's cancel.
  dir.Write("clicks.txt",
            "# the start button, then the opening talk by Space and Enter\n"
            "290 256 592 0\n310 256 592 1\n312 256 592 0\n"
            "420 key space 1\n421 key space 0\n440 key enter 1\n441 key enter 0\n"
            "# the build list, closed by Esc\n"
            "540 185 280 1\n542 185 280 0\n545 4 700 0\n550 key escape 1\n551 key escape 0\n");
  const std::string trace = dir.File("trace.txt");
  const std::string command = "'" + test_support::ReplayPath() + "' --game-dir '" + dir.path() +
                              "' --seed 1 --script '" + dir.File("clicks.txt") + "' --frames 575 --trace '" +
                              trace + "' >/dev/null 2>&1";
  // A zero exit status is required before the trace is read. The tool's output is discarded.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string lines = dir.Read("trace.txt");
  EXPECT_NE(TraceLine(lines, 420).find("mode=0"), std::string::npos) << TraceLine(lines, 420);
  EXPECT_NE(TraceLine(lines, 440).find("mode=5"), std::string::npos) << TraceLine(lines, 440);
  // The list is open in the frame before Esc and closed in the frame Esc is pressed.
  EXPECT_NE(TraceLine(lines, 549).find("build=1"), std::string::npos) << TraceLine(lines, 549);
  EXPECT_NE(TraceLine(lines, 550).find("build=0"), std::string::npos) << TraceLine(lines, 550);
  EXPECT_NE(TraceLine(lines, 575).find("scene=GAME_MAIN"), std::string::npos);

  // A script line with an unknown key is refused.
  dir.Write("bad.txt", "10 key hyper 1\n");
  const std::string bad = "'" + test_support::ReplayPath() + "' --game-dir '" + dir.path() + "' --script '" +
                          dir.File("bad.txt") + "' --frames 1 >/dev/null 2>&1";
  // A script naming an unknown key must make the tool exit with a nonzero status.
  EXPECT_NE(std::system(bad.c_str()), 0);
}
