// The frame loop, the mouse sampling, scene hand-over and the fade protocol.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "resources/graphic_table.h"
#include "shell/game_manager.h"
#include "support/test_support.h"

namespace {

// A scene that records its updates and can hand over or end the game.
struct Recorder {
  int updates = 0;
  int deletions = 0;
  int clicks = 0;
  std::vector<int> deleted_in_frame;
  int frame = 0;
};

// A scene that counts its frames and, at its `hand_over_at`-th frame, asks
// for a successor (the title) or for the end of the game.
class FakeScene : public GAME_BASE {
 public:
  FakeScene(const SCENE_CONTEXT& context, Recorder* rec, int hand_over_at = -1, bool end_game = false)
      : context_(context), rec_(rec), hand_over_at_(hand_over_at), end_game_(end_game) {}
  ~FakeScene() override {
    ++rec_->deletions;
    rec_->deleted_in_frame.push_back(rec_->frame);
  }
  void Update() override {
    ++rec_->updates;
    // IsLeftClick's result is added to the shared count, so the held-button and tap tests can
    // check how many frames reported a click across all scenes.
    rec_->clicks += context_.io.input->IsLeftClick();
    ++own_updates_;
    // own_updates_ is raised before this check, so hand_over_at 2 fires during this scene's second
    // update. The default of -1 can never match, so that scene never hands over.
    if (own_updates_ == hand_over_at_) {
      if (end_game_) {
        context_.request->Quit();
      } else {
        context_.request->Change(SceneId::kTitle);
      }
    }
  }

 private:
  SCENE_CONTEXT context_;
  Recorder* rec_;
  int hand_over_at_;
  bool end_game_;
  int own_updates_ = 0;
};

class ShellTest : public ::testing::Test {
 protected:
  test_support::TempGameDir dir_{false};
  test_support::HeadlessSession session_{dir_.path()};
  Recorder rec_;

  // The factory lambda may be copied by the manager, so the first-scene flag lives in a
  // shared_ptr. Every copy then sees it cleared after the first call, and only the first scene
  // gets hand_over_at and end_game.
  GAME_MANAGER* MakeManager(int hand_over_at = -1, bool end_game = false) {
    // The first scene hands over as asked; its successors never do.
    auto first = std::make_shared<bool>(true);
    return new GAME_MANAGER(
        [this, first, hand_over_at, end_game](SceneId, const SCENE_CONTEXT& context) {
          const bool is_first = *first;
          *first = false;
          return static_cast<GAME_BASE*>(
              new FakeScene(context, &rec_, is_first ? hand_over_at : -1, is_first && end_game));
        },
        SceneId::kTitle);
  }
  FRAME_HOOKS Hooks() {
    FRAME_HOOKS hooks;
    // Stamps the frame number where the FakeScene destructor can read it into deleted_in_frame.
    // Tests that replace before_frame lose this stamp.
    hooks.before_frame = [this](int frame) { rec_.frame = frame; };
    return hooks;
  }
};

TEST_F(ShellTest, ClosingTheWindowEndsTheLoopAtTheNextFrameWithoutUpdate) {
  GAME_MANAGER* m = MakeManager();
  FRAME_HOOKS hooks = Hooks();
  hooks.after_frame = [](int frame) {
    // Quit is requested after frame 3 has run, so the loop must stop at frame 4 before any update,
    // which leaves updates at 3.
    if (frame == 3) platform::headless::RequestQuit();
  };
  m->RunFrameLoop(&hooks, 100);
  EXPECT_EQ(rec_.updates, 3);
  EXPECT_TRUE(m->closed);
  EXPECT_EQ(m->scene, nullptr);
  EXPECT_EQ(rec_.deletions, 1);
  delete m;
  // After a window close the manager has already deleted the scene and nulled it, so deleting the
  // manager must not delete it again.
  EXPECT_EQ(rec_.deletions, 1) << "the closed scene must not be deleted twice";
}

TEST_F(ShellTest, ReplacedSceneIsDeletedOnceAfterItsOwnUpdate) {
  GAME_MANAGER* m = MakeManager(/*hand_over_at=*/2);
  FRAME_HOOKS hooks = Hooks();
  m->RunFrameLoop(&hooks, 5);
  EXPECT_EQ(rec_.updates, 5);
  ASSERT_EQ(rec_.deleted_in_frame.size(), 1u);
  // The scene hands over in its second update, which runs in frame 2. It is destroyed before frame
  // 3 stamps a new number.
  EXPECT_EQ(rec_.deleted_in_frame[0], 2) << "deleted at the end of the hand-over frame";
  delete m;
  // The first scene was deleted during the loop, and its successor, the title, is deleted with the
  // manager.
  EXPECT_EQ(rec_.deletions, 2);
}

TEST_F(ShellTest, SceneOfNoneEndsTheGameAfterPresentingThatFrame) {
  GAME_MANAGER* m = MakeManager(/*hand_over_at=*/3, /*end_game=*/true);
  int presented = 0;
  FRAME_HOOKS hooks = Hooks();
  hooks.after_frame = [&](int) { ++presented; };
  m->RunFrameLoop(&hooks, 100);
  EXPECT_EQ(rec_.updates, 3);
  EXPECT_EQ(presented, 3);
  EXPECT_EQ(rec_.deletions, 1);
  // Ending the game through the scene request is not a window close, so closed stays false.
  EXPECT_FALSE(m->closed);
  delete m;
  EXPECT_EQ(rec_.deletions, 1);
}

TEST_F(ShellTest, HeldButtonGivesOneClick) {
  GAME_MANAGER* m = MakeManager();
  FRAME_HOOKS hooks = Hooks();
  hooks.before_frame = [](int frame) {
    // The button is held from frame 2 through frame 6. Five pressed samples must yield one click,
    // not five.
    platform::headless::SetMouse(10, 20, (frame >= 2 && frame <= 6) ? 1 : 0);
  };
  m->RunFrameLoop(&hooks, 8);
  EXPECT_EQ(rec_.clicks, 1);
  EXPECT_EQ(m->input->x, 10);
  EXPECT_EQ(m->input->y, 20);
  delete m;
}

// A tap (press and release between two samples, as a touchpad sends it) is
// one click inside the frame loop too.
TEST_F(ShellTest, TapBetweenTwoFramesGivesOneClick) {
  GAME_MANAGER* m = MakeManager();
  FRAME_HOOKS hooks = Hooks();
  hooks.before_frame = [](int frame) {
    if (frame == 3 || frame == 6) {
      platform::headless::SetMouse(10, 20, 1);
      // Press and release land before the same frame samples the mouse, so the press must be kept
      // rather than overwritten by the release.
      platform::headless::SetMouse(10, 20, 0);
    }
  };
  m->RunFrameLoop(&hooks, 8);
  EXPECT_EQ(rec_.clicks, 2);
  EXPECT_EQ(m->input->left, 0);
  delete m;
}

// Both generators start from the clock, so each launch plays differently;
// the replay tool seeds them again afterwards.
TEST_F(ShellTest, BothGeneratorsAreSeededFromTheClock) {
  // The clock's second can turn over between reading it and the manager seeding from it. Up to
  // three attempts are made before failing.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    GAME_MANAGER* m = MakeManager();
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(platform::RandomInt(1000));
    for (int i = 0; i < 8; ++i) drawn.push_back(m->town_random.Next());
    delete m;
    if (static_cast<uint32_t>(std::time(nullptr)) != before) continue;  // the second turned over
    // Seeding both generators again with the same second must reproduce all sixteen draws.
    platform::SeedRandomInt(before);
    TOWN_RANDOM town_random(before);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(platform::RandomInt(1000));
    for (int i = 0; i < 8; ++i) expected.push_back(town_random.Next());
    EXPECT_EQ(drawn, expected);
    // Not the generator's start-up state.
    platform::SeedRandomInt(0);
    std::vector<int> unseeded;
    for (int i = 0; i < 8; ++i) unseeded.push_back(platform::RandomInt(1000));
    // Only the first eight draws come from RandomInt, so only they are compared with a run seeded
    // with 0.
    EXPECT_NE(std::vector<int>(drawn.begin(), drawn.begin() + 8), unseeded);
    return;
  }
  FAIL() << "the clock kept turning over";
}

TEST_F(ShellTest, PacingWaitEndsAfter16msAcrossTheWrapOfTheClock) {
  GAME_MANAGER* m = MakeManager();
  std::vector<uint32_t> starts;
  FRAME_HOOKS hooks = Hooks();
  hooks.before_frame = [&](int) { starts.push_back(platform::Milliseconds()); };
  // The clock starts 8 ms before the 32-bit wrap, so 16 ms later it reads 0xFFFFFFF8 + 16 = 8
  // modulo 2^32. Pacing must compare differences, not raw values.
  platform::headless::SetClock(0xFFFFFFF8u);
  m->RunFrameLoop(&hooks, 3);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0], 0xFFFFFFF8u);
  EXPECT_EQ(starts[1], 8u) << "16 ms later, through the wrap";
  EXPECT_EQ(starts[2], 24u);
  delete m;
}

TEST(FadeProtocol, RevealAndCoverTakeTheirFrameCounts) {
  struct Case {
    int32_t start;
    bool reveal;
    int frames;
    int32_t end;
  };
  // From 255, reveal takes 64 steps down to -1 (256 in all), and from -1, cover takes 65 steps up
  // to 259 (260 in all). A level already past either end takes no step and stays unchanged.
  const Case cases[] = {{255, true, 64, -1}, {-1, false, 65, 259}, {-3, true, 0, -3}, {300, false, 0, 300}};
  for (const Case& c : cases) {
    int32_t level = c.start;
    int frames = 0;
    while (c.reveal ? RevealStep(&level) : CoverStep(&level)) ++frames;
    EXPECT_EQ(frames, c.frames) << "from " << c.start;
    EXPECT_EQ(level, c.end) << "from " << c.start;
  }
}

}  // namespace
