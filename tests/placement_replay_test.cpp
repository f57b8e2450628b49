// Seeing where one builds: the tile choice says what to do and how to go
// back, shows the chosen building see-through on the hovered tile and warns
// when a building there would be replaced; the placement panel keeps the
// chosen tile in sight (the map slides aside, the buttons stay) and names the
// building that will be replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/replay_run.h"
#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

using replay_run::Capture;
using replay_run::Has;
using replay_run::kGold;
using replay_run::kWhite;
using replay_run::Replay;

// 1970, a grown よろず屋 on tile (6, 5), whose tested point is (768, 488).
std::string TownWithAShop() {
  auto town = std::make_unique<TOWN_DATA>();
  town->MakeBlankTown();
  town->year = 1970;
  town->years_passed = 5;
  town->money = 12345;
  town->can_continue = 1;
  TILE_DATA& shop = town->Tile(6, 5);
  const std::string name = test_support::Sjis("よろず屋");
  std::memset(shop.name, 0, sizeof shop.name);
  std::memcpy(shop.name, name.data(), name.size());
  shop.sprite.graphic_group = 88;  // any picture will do
  shop.kind = 0;
  return std::string(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA));
}

TEST(PlacementReplay, TheTileChoiceGuidesAndThePanelKeepsTheTileInSight) {
  test_support::TempGameDir dir;
  const std::string save = TownWithAShop();
  dir.Write("data/savedata/town data", save);
  const auto lines = Replay(dir,
                            "310 640 592 1\n311 640 592 0\n"
                            "# the park, confirmed: the tile choice\n"
                            "400 185 280 1\n401 185 280 0\n410 640 200 1\n411 640 200 0\n"
                            "420 384 616 1\n421 384 616 0\n428 640 400 1\n429 640 400 0\n"
                            "432 540 250 1\n433 540 250 0\n"
                            "# off the tiles' points, then on the shop; chosen\n"
                            "440 1000 20 0\n450 768 488 0\n460 768 488 1\n461 768 488 0\n"
                            "# the panel: its build button where it always is\n"
                            "490 540 250 1\n491 540 250 0\n",
                            495, "445=choice.png 455=shop.png 485=panel.png");
  ASSERT_EQ(lines.size(), 495u);
  EXPECT_TRUE(Has(lines, 445, "build=3")) << lines[444];
  EXPECT_TRUE(Has(lines, 470, "build=4")) << lines[469];
  EXPECT_TRUE(Has(lines, 490, "build=5")) << lines[489];

  const Capture choice(dir, "choice.png"), shop(dir, "shop.png"), panel(dir, "panel.png");
  ASSERT_TRUE(choice.loaded() && shop.loaded() && panel.loaded());
  // The hint at the foot of the screen: white, then the warning in gold.
  EXPECT_TRUE(choice.Holds(300, 655, 980, 690, kWhite));
  EXPECT_FALSE(choice.Holds(300, 655, 980, 690, kGold));
  EXPECT_TRUE(shop.Holds(300, 655, 980, 690, kGold));
  // The ghost and the cursor on the hovered tile.
  EXPECT_NE(choice.Pixel(768, 460), shop.Pixel(768, 460));
  // The panel names the shop under itself, and the tile moved to its right:
  // where grass was, the cursor and the ghost are.
  EXPECT_TRUE(panel.Holds(340, 486, 940, 520, kGold));
  EXPECT_NE(choice.Pixel(1064, 470), panel.Pixel(1064, 470));
}

}  // namespace
