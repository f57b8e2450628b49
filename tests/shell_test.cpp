// The frame loop, the mouse sampling, scene hand-over and the fade protocol.
#include <gtest/gtest.h>

#include <ctime>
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

class FakeScene : public GAME_BASE {
 public:
  FakeScene(Recorder* rec, int hand_over_at = -1, bool end_game = false)
      : rec_(rec), hand_over_at_(hand_over_at), end_game_(end_game) {}
  ~FakeScene() override {
    ++rec_->deletions;
    rec_->deleted_in_frame.push_back(rec_->frame);
  }
  GAME_BASE* Update(GAME_MANAGER* manager) override {
    ++rec_->updates;
    rec_->clicks += manager->input->IsLeftClick();
    ++own_updates_;
    if (own_updates_ == hand_over_at_) {
      manager->scene = end_game_ ? nullptr : new FakeScene(rec_);
    }
    return manager->scene;
  }

 private:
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

  GAME_MANAGER* MakeManager(int hand_over_at = -1, bool end_game = false) {
    return new GAME_MANAGER(
        [&] { return static_cast<GAME_BASE*>(new FakeScene(&rec_, hand_over_at, end_game)); });
  }
  FRAME_HOOKS Hooks() {
    FRAME_HOOKS hooks;
    hooks.before_frame = [this](int frame) { rec_.frame = frame; };
    return hooks;
  }
};

TEST_F(ShellTest, ClosingTheWindowEndsTheLoopAtTheNextFrameWithoutUpdate) {
  GAME_MANAGER* m = MakeManager();
  FRAME_HOOKS hooks = Hooks();
  hooks.after_frame = [](int frame) {
    if (frame == 3) platform::headless::RequestQuit();
  };
  m->RunFrameLoop(&hooks, 100);
  EXPECT_EQ(rec_.updates, 3);
  EXPECT_TRUE(m->closed);
  EXPECT_EQ(m->scene, nullptr);
  EXPECT_EQ(rec_.deletions, 1);
  delete m;
  EXPECT_EQ(rec_.deletions, 1) << "the closed scene must not be deleted twice";
}

TEST_F(ShellTest, ReplacedSceneIsDeletedOnceAfterItsOwnUpdate) {
  GAME_MANAGER* m = MakeManager(/*hand_over_at=*/2);
  FRAME_HOOKS hooks = Hooks();
  m->RunFrameLoop(&hooks, 5);
  EXPECT_EQ(rec_.updates, 5);
  ASSERT_EQ(rec_.deleted_in_frame.size(), 1u);
  EXPECT_EQ(rec_.deleted_in_frame[0], 2) << "deleted at the end of the hand-over frame";
  delete m;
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
  EXPECT_FALSE(m->closed);
  delete m;
  EXPECT_EQ(rec_.deletions, 1);
}

TEST_F(ShellTest, HeldButtonGivesOneClick) {
  GAME_MANAGER* m = MakeManager();
  FRAME_HOOKS hooks = Hooks();
  hooks.before_frame = [](int frame) {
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
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    GAME_MANAGER* m = MakeManager();
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(platform::RandomInt(1000));
    for (int i = 0; i < 8; ++i) drawn.push_back(platform::SimRand());
    delete m;
    if (static_cast<uint32_t>(std::time(nullptr)) != before) continue;  // the second turned over
    platform::SeedRandomInt(before);
    platform::SeedSimRand(before);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(platform::RandomInt(1000));
    for (int i = 0; i < 8; ++i) expected.push_back(platform::SimRand());
    EXPECT_EQ(drawn, expected);
    // Not the generator's start-up state.
    platform::SeedRandomInt(0);
    std::vector<int> unseeded;
    for (int i = 0; i < 8; ++i) unseeded.push_back(platform::RandomInt(1000));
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
