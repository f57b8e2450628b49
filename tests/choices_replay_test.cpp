// Knowing what one chooses: the build list tells the effects of the hovered
// or chosen row, dims the rows the town cannot afford and says by how much
// the money falls short when one is clicked; the administration window says
// what the tax rate and the ordinance do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "presentation/admin_window.h"
#include "support/replay_run.h"
#include "support/test_support.h"

namespace {

using replay_run::Capture;
using replay_run::Has;
using replay_run::kGold;
using replay_run::kNavy;
using replay_run::kWhite;
using replay_run::Replay;
using replay_run::SavedTown;

// 1980 with 3,524 in money: on the third page 鉄筋アパート (3,800) is the
// third row, 市民プール (2,800) the fourth.
TEST(ChoicesReplay, UnaffordableRowsAreDimmedAndAClickSaysWhatIsMissing) {
  test_support::TempGameDir dir;
  dir.Write("data/savedata/town data", SavedTown(1980, 3524));
  const auto lines = Replay(dir,
                            "310 640 592 1\n311 640 592 0\n"
                            "400 185 280 1\n401 185 280 0\n"
                            "410 1060 360 1\n411 1060 360 0\n412 1060 360 1\n413 1060 360 0\n"
                            "# the list's hint, then a hovered row, then a click on it\n"
                            "415 1200 700 0\n420 640 328 0\n"
                            "430 640 328 1\n431 640 328 0\n"
                            "# away from the rows: the refusal stays; confirm does nothing\n"
                            "435 1200 700 0\n440 384 616 1\n441 384 616 0\n"
                            "# an affordable row: chosen, confirmed\n"
                            "450 640 392 1\n451 640 392 0\n460 384 616 1\n461 384 616 0\n",
                            470, "417=hint.png 425=hover.png 438=refused.png 455=chosen.png");
  ASSERT_EQ(lines.size(), 470u);
  EXPECT_TRUE(Has(lines, 445, "build=1")) << "nothing was chosen: " << lines[444];
  EXPECT_TRUE(Has(lines, 460, "build=2")) << lines[459];

  const Capture hint(dir, "hint.png"), hover(dir, "hover.png"), refused(dir, "refused.png"),
      chosen(dir, "chosen.png");
  ASSERT_TRUE(hint.loaded() && hover.loaded() && refused.loaded() && chosen.loaded());
  // The unaffordable row's name is dimmed, the affordable one's is white.
  EXPECT_FALSE(hint.Holds(330, 310, 600, 350, kWhite)) << "鉄筋アパート dimmed";
  EXPECT_TRUE(hint.Holds(330, 374, 600, 414, kWhite)) << "市民プール in white";
  // The band under the list: nothing over the hint until a row is pointed at.
  EXPECT_FALSE(hint.Holds(330, 505, 950, 540, kGold));
  EXPECT_TRUE(hover.Holds(330, 505, 950, 540, kWhite)) << "the effects";
  EXPECT_TRUE(hover.Holds(330, 505, 420, 540, kNavy)) << "the band over the hint";
  EXPECT_TRUE(refused.Holds(330, 505, 950, 540, kGold)) << "money short";
  EXPECT_TRUE(chosen.Holds(330, 505, 950, 540, kWhite)) << "the chosen row's effects";
  EXPECT_FALSE(chosen.Holds(330, 505, 950, 540, kGold)) << "the refusal forgotten";
}

TEST(ChoicesReplay, TheAdministrationWindowExplainsTheTaxAndTheOrdinance) {
  test_support::TempGameDir dir;
  dir.Write("data/savedata/town data", SavedTown(1980));
  const auto lines = Replay(dir,
                            "310 640 592 1\n311 640 592 0\n"
                            "400 185 459 1\n401 185 459 0\n410 1200 300 0\n",
                            420, "415=admin.png");
  EXPECT_TRUE(Has(lines, 415, "admin=1")) << lines[414];
  const Capture admin(dir, "admin.png");
  ASSERT_TRUE(admin.loaded());
  // Two lines of white text between the panels and the buttons.
  EXPECT_TRUE(admin.Holds(300, 516, 980, 536, kWhite));
  EXPECT_TRUE(admin.Holds(300, 541, 980, 561, kWhite));
}

TEST(DescribeOrdinanceTest, WordsFollowTheFactors) {
  struct Case {
    float a, b, economy, income, population;
    const char* utf8;
  } cases[] = {
      {1.6f, 0.8f, 0.9f, 0.95f, 1.05f,
       "住みよさが大きく上がり、人口が上がり、にぎわい・景気・税収が下がります。"},
      {0.8f, 1.8f, 1.2f, 1.1f, 0.95f,
       "にぎわいが大きく上がり、景気・税収が上がり、住みよさ・人口が下がります。"},
      {1.0f, 1.0f, 1.0f, 1.3f, 0.7f, "税収が上がり、人口が大きく下がります。"},
      {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, "町の数字は変わりません。"},
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "住みよさ・にぎわい・景気・税収・人口が大きく下がります。"},
  };
  for (const Case& c : cases) {
    ORDINANCE_DATA ordinance;
    std::memset(&ordinance, 0, sizeof ordinance);
    ordinance.effect_a_factor = c.a;
    ordinance.effect_b_factor = c.b;
    ordinance.economy_factor = c.economy;
    ordinance.income_factor = c.income;
    ordinance.population_factor = c.population;
    EXPECT_EQ(test_support::Utf8(DescribeOrdinance(ordinance)), c.utf8);
  }
}

}  // namespace
