// The questions that keep a town from being lost by surprise, played through
// the replay tool: the start button over a saved town asks first (no and Esc
// go back to the title, yes starts the new town), the return to the title
// during a year asks first, and Esc answers no in the build question.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "support/replay_run.h"
#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

using replay_run::Has;
using replay_run::Replay;
using replay_run::SavedTown;

TEST(QuestionsReplay, StartOverASavedTownAsksFirst) {
  test_support::TempGameDir dir;
  const std::string save = SavedTown(1980);
  dir.Write("data/savedata/town data", save);
  // Going by the script's own comments, 256,592 is the start button, 740,250 answers no and
  // 540,250 answers yes. Frames 305 and 320 are saved as pictures, before and after the question
  // appears.
  const auto lines = Replay(dir,
                            "# start: asked; no\n"
                            "310 256 592 1\n311 256 592 0\n330 740 250 1\n331 740 250 0\n"
                            "# start: asked; Esc\n"
                            "350 256 592 1\n351 256 592 0\n360 key escape 1\n361 key escape 0\n"
                            "# start: asked; a click beside the buttons does nothing; yes\n"
                            "380 256 592 1\n381 256 592 0\n390 640 600 1\n391 640 600 0\n"
                            "400 540 250 1\n401 540 250 0\n",
                            420, "305=title.png 320=ask.png");
  ASSERT_EQ(lines.size(), 420u);
  // The scene stays the title with continue=1 through each no, each Esc, the click at 640,600
  // beside the buttons, and frame 399, the last before the yes.
  for (int frame : {310, 320, 330, 331, 350, 360, 361, 380, 399}) {
    EXPECT_TRUE(Has(lines, frame, "scene=GAME_START continue=1")) << lines[frame - 1];
  }
  EXPECT_TRUE(Has(lines, 400, "scene=GAME_MAIN mode=0")) << lines[399];
  // The title music stops only with the yes.
  for (int frame = 310; frame < 400; ++frame) {
    // lines[frame - 1] is the line for that frame, the same indexing the failure messages use.
    EXPECT_EQ(lines[static_cast<size_t>(frame - 1)].find("stop:"), std::string::npos) << frame;
  }
  EXPECT_TRUE(Has(lines, 400, "stop:")) << lines[399];
  // The save file must still match byte for byte, so answering the question does not write the
  // town.
  EXPECT_EQ(dir.Read("data/savedata/town data"), save) << "nothing saved before a year end";

  // The question is drawn over the title: its yes button is there at once.
  const replay_run::Capture title(dir, "title.png"), ask(dir, "ask.png");
  ASSERT_TRUE(title.loaded() && ask.loaded());
  EXPECT_NE(title.Pixel(540, 250), ask.Pixel(540, 250));
}

TEST(QuestionsReplay, AFinishedTownIsReplacedWithoutAQuestion) {
  test_support::TempGameDir dir;
  // can_continue of 0 with 51 years passed, written as the raw bytes of TOWN_DATA, is what makes
  // start go straight to GAME_MAIN at frame 310 with no question.
  auto town = std::make_unique<TOWN_DATA>();
  town->MakeBlankTown();
  town->year = 2016;
  town->years_passed = 51;
  town->can_continue = 0;
  dir.Write("data/savedata/town data",
            std::string(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA)));
  const auto lines = Replay(dir, "310 256 592 1\n311 256 592 0\n", 312);
  EXPECT_TRUE(Has(lines, 310, "scene=GAME_MAIN mode=0")) << lines[309];
}

TEST(QuestionsReplay, ReturnToTheTitleDuringAYearAsksFirst) {
  test_support::TempGameDir dir;
  dir.Write("data/savedata/town data", SavedTown(1990));
  const auto lines = Replay(dir,
                            "# continue\n310 640 592 1\n311 640 592 0\n"
                            "# the return: asked; no\n"
                            "400 1152 64 1\n401 1152 64 0\n420 740 250 1\n421 740 250 0\n"
                            "# asked; Esc\n"
                            "440 1152 64 1\n441 1152 64 0\n450 key escape 1\n451 key escape 0\n"
                            "# asked; yes\n"
                            "470 1152 64 1\n471 1152 64 0\n480 540 250 1\n481 540 250 0\n",
                            560, "410=leave.png");
  ASSERT_EQ(lines.size(), 560u);
  // 1152,64 opens the return question; while it is open the year stays at mode 5 with fade=-1.
  // Frame 479 is the last before the yes at 480, which starts fade=3 and reaches GAME_START by
  // frame 545.
  for (int frame : {400, 410, 420, 440, 450, 479}) {
    EXPECT_TRUE(Has(lines, frame, "scene=GAME_MAIN mode=5 build=0 admin=0 year=1990")) << lines[frame - 1];
    EXPECT_TRUE(Has(lines, frame, "fade=-1")) << lines[frame - 1];
  }
  EXPECT_TRUE(Has(lines, 480, "fade=3")) << "the fade starts with the yes: " << lines[479];
  EXPECT_TRUE(Has(lines, 545, "scene=GAME_START")) << lines[544];
}

TEST(QuestionsReplay, EscAnswersNoInTheBuildQuestion) {
  test_support::TempGameDir dir;
  dir.Write("data/savedata/town data", SavedTown(1970));
  const auto lines = Replay(dir,
                            "310 640 592 1\n311 640 592 0\n"
                            "# the build list, the first row, confirm: the question\n"
                            "400 185 280 1\n401 185 280 0\n410 640 200 1\n411 640 200 0\n"
                            "420 384 616 1\n421 384 616 0\n"
                            "440 key escape 1\n441 key escape 0\n",
                            450);
  // build=2 after the confirm at 420 is the question; Esc at 440 must bring back build=1 and keep
  // it there at frame 450.
  EXPECT_TRUE(Has(lines, 430, "build=2")) << lines[429];
  EXPECT_TRUE(Has(lines, 440, "build=1")) << "Esc answers no: back to the list " << lines[439];
  EXPECT_TRUE(Has(lines, 450, "build=1")) << lines[449];
}

}  // namespace
