// Drawing faults mended: a tile's name plate near the top of the screen stays
// whole and clear of the title button.
#include <gtest/gtest.h>

#include "support/replay_run.h"
#include "support/test_support.h"

namespace {

using replay_run::Capture;
using replay_run::Replay;

TEST(FaultsReplay, TheNamePlateNearTheTopKeepsClearOfTheTitleButton) {
  test_support::TempGameDir dir;
  // A new town; the pointer on a tile at the top right, then away.
  Replay(dir,
         "310 256 592 1\n312 256 592 0\n420 700 300 1\n422 700 300 0\n"
         "440 700 300 1\n442 700 300 0\n560 640 330 0\n570 896 40 0\n",
         580, "565=away.png 575=top.png");
  const Capture away(dir, "away.png"), top(dir, "top.png");
  ASSERT_TRUE(away.loaded() && top.loaded());
  int changed_on_button = 0, changed_below = 0;
  for (int y = 34; y < 96; ++y)
    for (int x = 1090; x < 1214; ++x) changed_on_button += away.Pixel(x, y) != top.Pixel(x, y);
  for (int y = 120; y < 200; ++y)
    for (int x = 900; x < 1270; ++x) changed_below += away.Pixel(x, y) != top.Pixel(x, y);
  EXPECT_EQ(changed_on_button, 0) << "the plate left the title button alone";
  EXPECT_GT(changed_below, 10000) << "the plate is drawn below it";
}

}  // namespace
