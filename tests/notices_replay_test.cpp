// Saying what happened: a notice when a screenshot or the settings are saved
// (and where), the year's change beside the figures for a few seconds after a
// year end, and the help page on F1 (the scene waits under it), hinted at on
// the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "presentation/notice.h"
#include "support/replay_run.h"
#include "support/test_support.h"

namespace {

using replay_run::Capture;
using replay_run::Has;
using replay_run::kGold;
using replay_run::kNavy;
using replay_run::kWhite;
using replay_run::Replay;

TEST(NoticesReplay, AScreenshotAndTheSettingsSayWhereTheyWent) {
  test_support::TempGameDir dir;
  const auto lines = Replay(dir,
                            "310 640 592 0\n330 key f12 1\n331 key f12 0\n"
                            "650 key minus 1\n651 key minus 0\n",
                            670, "325=before.png 340=shot.png 600=gone.png 660=volume.png");
  ASSERT_EQ(lines.size(), 670u);
  const Capture before(dir, "before.png"), shot(dir, "shot.png"), gone(dir, "gone.png"),
      volume(dir, "volume.png");
  ASSERT_TRUE(before.loaded() && shot.loaded() && gone.loaded() && volume.loaded());
  // The notice's path line in gold, for four seconds.
  EXPECT_FALSE(before.Holds(300, 186, 980, 212, kGold));
  EXPECT_TRUE(shot.Holds(300, 186, 980, 212, kGold));
  EXPECT_TRUE(shot.Holds(300, 158, 980, 186, kWhite));
  EXPECT_FALSE(gone.Holds(300, 186, 980, 212, kGold)) << "gone after four seconds";
  EXPECT_TRUE(volume.Holds(300, 186, 980, 212, kGold)) << "the settings' path";
  // The screenshot itself is the scene without the notice.
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("screenshots"))) {
    pictures += entry.path().extension() == ".png";
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_NE(dir.Read("settings.ini").find("volume = 9"), std::string::npos);
}

TEST(NoticesReplay, TheYearsChangeShowsBesideTheFiguresForAFewSeconds) {
  test_support::TempGameDir dir;
  // A new town: the opening talk, the first building of the list, the year end.
  const auto lines = Replay(dir,
                            "310 256 592 1\n312 256 592 0\n420 700 300 1\n422 700 300 0\n"
                            "440 700 300 1\n442 700 300 0\n540 185 280 1\n542 185 280 0\n"
                            "550 640 200 1\n552 640 264 0\n570 384 616 1\n572 384 616 0\n"
                            "590 640 400 1\n592 540 250 0\n610 540 250 1\n612 540 250 0\n"
                            "620 768 488 0\n640 768 488 1\n642 768 488 0\n660 540 250 1\n"
                            "662 540 250 0\n680 640 400 1\n682 640 400 0\n",
                            1100, "530=before.png 850=after.png 1090=later.png");
  ASSERT_EQ(lines.size(), 1100u);
  EXPECT_TRUE(Has(lines, 850, "year=1966 years_passed=1")) << lines[849];
  const Capture before(dir, "before.png"), after(dir, "after.png"), later(dir, "later.png");
  ASSERT_TRUE(before.loaded() && after.loaded() && later.loaded());
  // Population grew: its change in gold above its field.
  EXPECT_FALSE(before.Holds(700, 588, 825, 614, kGold));
  EXPECT_TRUE(after.Holds(700, 588, 825, 614, kGold));
  EXPECT_FALSE(later.Holds(700, 588, 825, 614, kGold)) << "five seconds on, gone";
}

TEST(NoticesReplay, F1OpensTheHelpPageOverAWaitingScene) {
  test_support::TempGameDir dir;
  const auto lines = Replay(dir,
                            "305 256 592 0\n330 key f1 1\n331 key f1 0\n"
                            "# the start button under the page: not pressed\n"
                            "340 256 592 1\n341 256 592 0\n"
                            "350 key f1 1\n351 key f1 0\n360 key f1 1\n361 key f1 0\n"
                            "370 key escape 1\n371 key escape 0\n",
                            380, "320=title.png 335=help.png 375=back.png");
  for (int frame = 330; frame <= 380; ++frame) {
    EXPECT_TRUE(Has(lines, frame, "scene=GAME_START")) << lines[frame - 1];
  }
  const Capture title(dir, "title.png"), help(dir, "help.png"), back(dir, "back.png");
  ASSERT_TRUE(title.loaded() && help.loaded() && back.loaded());
  EXPECT_TRUE(title.Holds(10, 680, 150, 712, kWhite)) << "the hint on the title";
  EXPECT_EQ(help.Pixel(20, 20), kNavy);
  EXPECT_TRUE(help.Holds(100, 400, 1200, 520, kGold)) << "where the files go";
  EXPECT_EQ(back.Pixel(20, 20), title.Pixel(20, 20)) << "closed again";
}

TEST(PathForScreenTest, HomeShortLengthAndOtherCharacters) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  if (!home.empty()) {
    EXPECT_EQ(PathForScreen(home + "/Pictures/a.png"), "~/Pictures/a.png");
  }
  EXPECT_EQ(PathForScreen("/srv/写真/a.png"),
            "/srv/?"
            "?/a.png");
  EXPECT_EQ(PathForScreen("/a/bcdefghij", 8), "...fghij");
  EXPECT_EQ(PathForScreen("/a\tb"), "/a?b");
}

}  // namespace
