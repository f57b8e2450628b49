// Sound and the movie on the headless back end, with the test media of the
// asset build: sound requests recorded and answered from the record, the
// movie decoded frame by frame, and the files that are missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform_fixture.h"
#include "support/test_support.h"

namespace {

namespace hl = platform::headless;
using platform_fixture::CountLogLines;
using platform_fixture::PlatformTest;

// The fixture with the asset build's test media linked in as qatu/test;
// skipped when they were not built.
class MediaTest : public PlatformTest {
 protected:
  // The test media must be built beforehand; without them the test is skipped before anything is
  // linked. The symlink makes the built folder appear as qatu/test inside the temporary game
  // folder, so game paths such as "qatu\\test\\testsound.data" resolve to the built files.
  void SetUp() override {
    const std::string built = test_support::BuiltGameDir() + "/qatu/test";
    if (!std::filesystem::exists(built + "/testmovie.data") ||
        !std::filesystem::exists(built + "/testsound.data")) {
      GTEST_SKIP() << "test media missing: run assets/build.sh build/game first";
    }
    std::filesystem::create_directories(dir_.File("qatu"));
    std::filesystem::create_directory_symlink(built, dir_.File("qatu/test"));
  }
};

TEST_F(MediaTest, SoundRequestsAreRecordedAndAnsweredFromTheRecord) {
  const int once = platform::LoadSound("QATU\\test\\testsound.data");
  const int music = platform::LoadMusic("qatu\\TEST\\testsound.data");
  ASSERT_GT(once, 0);
  ASSERT_GT(music, 0);
  EXPECT_NE(once, music);
  EXPECT_EQ(platform::IsSoundPlaying(once), 0);
  // The headless clock is set to a known time so that the play and loop events below carry it; the
  // first recorded event is checked against 1000.
  hl::SetClock(1000);
  platform::PlaySound(once, false);
  platform::PlaySound(music, true);
  EXPECT_EQ(platform::IsSoundPlaying(once), 1);
  EXPECT_EQ(platform::IsSoundPlaying(music), 1);
  // The effect is 500 ms long: it still plays at 1499 and has ended at 1500.
  hl::SetClock(1499);
  EXPECT_EQ(platform::IsSoundPlaying(once), 1);
  // Sleep1ms moves the simulated clock one step, from 1499 to 1500, the first millisecond at which
  // the 500 ms effect started at 1000 counts as ended.
  platform::Sleep1ms();
  EXPECT_EQ(platform::IsSoundPlaying(once), 0);
  hl::SetClock(60000);
  EXPECT_EQ(platform::IsSoundPlaying(music), 1) << "a looped sound plays until stopped";
  platform::StopSound(music);
  EXPECT_EQ(platform::IsSoundPlaying(music), 0);
  // Playing again restarts from the start.
  platform::PlaySound(once, false);
  // The replay started at 60000, so at 60499 it is still inside its 500 ms; had the replay not
  // restarted the effect, it would count as ended long before.
  hl::SetClock(60499);
  EXPECT_EQ(platform::IsSoundPlaying(once), 1);

  const auto& events = hl::SoundEvents();
  // Four events: play and loop at 1000, stop at 60000 and the replay; IsSoundPlaying queries add
  // none. The recorded path keeps the spelling passed to LoadSound, not the resolved file name.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].ms, 1000u);
  EXPECT_EQ(events[0].path, "QATU\\test\\testsound.data");
  EXPECT_EQ(events[0].what, "play");
  EXPECT_EQ(events[1].what, "loop");
  EXPECT_EQ(events[2].what, "stop");
  EXPECT_EQ(events[2].ms, 60000u);
  EXPECT_EQ(events[3].what, "play");
  hl::ClearSoundEvents();
  EXPECT_TRUE(hl::SoundEvents().empty());

  // Empty, unknown and deleted handles.
  EXPECT_EQ(platform::IsSoundPlaying(0), -1);
  EXPECT_EQ(platform::IsSoundPlaying(4711), -1);
  // After the record was cleared, calls on an empty, an unknown and a deleted handle must leave it
  // empty.
  platform::PlaySound(0, false);
  platform::StopSound(4711);
  platform::DeleteSound(once);
  EXPECT_EQ(platform::IsSoundPlaying(once), -1);
  EXPECT_TRUE(hl::SoundEvents().empty());
}

TEST_F(MediaTest, MissingOrUndecodableSoundFailsWithALogLine) {
  dir_.Write("sound/SE/bad.data", "OggS but not really a sound");
  const int before = CountLogLines(dir_);
  // A missing file and a file that cannot be decoded both return -1, and each adds exactly one
  // line to log.txt.
  EXPECT_EQ(platform::LoadSound("sound\\SE\\missing.data"), -1);
  EXPECT_EQ(platform::LoadMusic("sound\\SE\\bad.data"), -1);
  EXPECT_EQ(CountLogLines(dir_), before + 2);
}

TEST_F(MediaTest, MovieDecodesEveryFrameOrStopsAtASimulatedPress) {
  // With no press set the test movie plays all 50 frames; a press after 10 stops at 10, 0 stops
  // before the first frame, and -1 removes the press again.
  EXPECT_EQ(platform::PlayMovie("qatu\\test\\testmovie.data"), 50);
  hl::SetMoviePressAfterFrames(10);
  EXPECT_EQ(platform::PlayMovie("QATU\\Test\\testmovie.data"), 10);
  hl::SetMoviePressAfterFrames(0);
  EXPECT_EQ(platform::PlayMovie("qatu\\test\\testmovie.data"), 0);
  hl::SetMoviePressAfterFrames(-1);
  EXPECT_EQ(platform::PlayMovie("qatu\\test\\testmovie.data"), 50);
}

TEST_F(MediaTest, MovieCutOffHalfWayPlaysWhatItHas) {
  const std::string whole = dir_.Read("qatu/test/testmovie.data");
  ASSERT_GT(whole.size(), 1000u);
  dir_.Write("qatu/half.data", whole.substr(0, whole.size() / 2));
  std::string damaged = whole;
  // 600 bytes from a third of the way in are overwritten with a pattern taken from the index, so
  // the damage is the same on every run.
  for (size_t i = whole.size() / 3; i < whole.size() / 3 + 600; ++i) damaged[i] = static_cast<char>(i * 7);
  dir_.Write("qatu/damaged.data", damaged);
  const int half = platform::PlayMovie("qatu\\half.data");
  EXPECT_GT(half, 5);
  EXPECT_LT(half, 50);
  const int hurt = platform::PlayMovie("qatu\\damaged.data");
  EXPECT_GT(hurt, 5);
  EXPECT_LE(hurt, 50);
}

TEST_F(MediaTest, MissingOrUndecodableMovieReturnsMinusOneWithALogLine) {
  dir_.Write("qatu/broken.data", std::string("\x1a\x45\xdf\xa3 garbage that is no movie", 30));
  const std::string movie = test_support::BuiltGameDir() + "/qatu/test/testmovie.data";
  std::string truncated = std::filesystem::exists(movie) ? dir_.Read("qatu/test/testmovie.data") : "";
  dir_.Write("qatu/truncated.data", truncated.substr(0, 200));
  const int before = CountLogLines(dir_);
  // Three failures, each returning -1 with one log line: a file that does not exist, one of a few
  // garbage bytes, and the test movie cut to its first 200 bytes.
  EXPECT_EQ(platform::PlayMovie("qatu\\endingmovie-eng.data"), -1);
  EXPECT_EQ(platform::PlayMovie("qatu\\broken.data"), -1);
  EXPECT_EQ(platform::PlayMovie("qatu\\truncated.data"), -1);
  EXPECT_EQ(CountLogLines(dir_), before + 3);
}

}  // namespace
