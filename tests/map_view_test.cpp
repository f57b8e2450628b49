// The map view: tile positions and culling, back-to-front drawing, the
// pointer rule, the hover plate and the scroll arrows, on captured pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"
#include "town_fixture.h"
#include "town_play/game_main.h"
#include "presentation/map_pointer.h"

namespace {

using town_fixture::kBackground;

// Each picture a test adds is filled with one of these colours, so one pixel read tells which
// tile, plate or arrow was drawn last at that spot.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kPlate = 0xFFFF00;
constexpr uint32_t kArrow = 0x8040C0;

class MapViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = new GAME_MAIN(rig_.context());
    rig_.manager()->scene = game_;
    // Every tile shows nothing unless a test gives it a picture.
    for (TILE_DATA& t : game_->town->tiles) {
      t.sprite.graphic_group = 99;
      t.sprite.graphic_frame = 99;
    }
  }
  // Draws the map in a fresh frame with the pointer at (x, y).
  void DrawFrame(int x = 0, int y = 0, int buttons = 0) {
    // The frame is started first so the pointer state is in place before DrawMap; tile positions
    // are read only after this call, since they follow the origin as last drawn.
    rig_.Frame(x, y, buttons);
    game_->DrawMap();
  }

  town_fixture::ManagerRig rig_;
  GAME_MAIN* game_ = nullptr;  // owned by the manager
};

// A tile sits at origin + (128 * (row - column), 64 * (row + column)): from the default (640,
// -408), tile (4,5) gives 640 - 128 = 512 and -408 + 576 = 168; after the move, tile (2,7) gives
// 100.5 - 640 and -3.25 + 576.
TEST_F(MapViewTest, PositionsFollowTheOrigin) {
  DrawFrame();
  struct Case {
    int row, column;
    float x, y;
  } cases[] = {{0, 0, 640, -408}, {9, 0, 1792, 168}, {0, 9, -512, 168}, {4, 5, 512, 168}, {9, 9, 640, 744}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(game_->town->Tile(c.row, c.column).sprite.x, c.x);
    EXPECT_FLOAT_EQ(game_->town->Tile(c.row, c.column).sprite.y, c.y);
  }
  game_->origin_x = 100.5f;
  game_->origin_y = -3.25f;
  DrawFrame();
  EXPECT_FLOAT_EQ(game_->town->Tile(2, 7).sprite.x, 100.5f - 640.0f);
  EXPECT_FLOAT_EQ(game_->town->Tile(2, 7).sprite.y, 576.0f - 3.25f);
}

// Tile (0,0) sits at the origin and is drawn for x in -128..1408 and y in -512..1232, both ends
// included; a missing red pixel one step past a bound means the tile was skipped.
TEST_F(MapViewTest, CullBoundsAreInclusive) {
  // A 300 x 1100 picture still shows a strip on screen at every bound.
  rig_.AddPicture(1000, 300, 1100, kRed);
  game_->town->tiles[0].sprite.graphic_group = 10;
  game_->town->tiles[0].sprite.graphic_frame = 0;
  struct Case {
    float x, y;
    int probe_x, probe_y;
    bool drawn;
  } cases[] = {
      {-128, 360, 5, 360, true},     {-129, 360, 5, 360, false},   {1408, 360, 1275, 360, true},
      {1409, 360, 1275, 360, false}, {640, -512, 640, 5, true},    {640, -513, 640, 5, false},
      {640, 1232, 640, 715, true},   {640, 1233, 640, 715, false},
  };
  for (const Case& c : cases) {
    game_->origin_x = c.x;
    game_->origin_y = c.y;
    DrawFrame();
    EXPECT_EQ(rig_.Pixel(c.probe_x, c.probe_y) == kRed, c.drawn) << c.x << "," << c.y;
  }
}

TEST_F(MapViewTest, TilesAreDrawnBackToFront) {
  rig_.AddPicture(1000, 300, 300, kRed);
  rig_.AddPicture(1001, 300, 300, kGreen);
  rig_.AddPicture(1002, 300, 300, kBlue);
  const int tiles[] = {0, 1, 10};  // (0,0), then (0,1) in front-left, (1,0) in front-right
  for (int i = 0; i < 3; ++i) {
    // A picture ID is group * 100 + frame, so frames 0..2 of group 10 pick pictures 1000..1002.
    game_->town->tiles[tiles[i]].sprite.graphic_group = 10;
    game_->town->tiles[tiles[i]].sprite.graphic_frame = i;
  }
  // (0,1) lands at (512, 264) and (1,0) at (768, 264); each 300 px picture is centred on its tile,
  // so all three reach (640, 300).
  game_->origin_y = 200.0f;  // tile (0,0) at (640, 200)
  DrawFrame();
  EXPECT_EQ(rig_.Pixel(640, 300), kBlue);   // all three overlap: (1,0) comes last
  EXPECT_EQ(rig_.Pixel(500, 300), kGreen);  // (0,0) and (0,1)
  EXPECT_EQ(rig_.Pixel(640, 80), kRed);     // (0,0) alone
}

// The tested point is 192 px below the tile's position, and the pointer is over the tile within 50
// px inclusive: (330, 332) is 30 by 40 away, exactly 50, while (336, 327) is 36 by 35, about 50.2.
TEST_F(MapViewTest, PointerOverTileWithin50Pixels) {
  TILE_DATA tile{};
  tile.sprite.x = 300.0f;
  tile.sprite.y = 100.0f;  // tested point (300, 292)
  struct Case {
    float px, py;
    bool over;
  } cases[] = {
      {300, 292, true}, {350, 292, true},  {351, 292, false}, {300, 242, true},     {300, 241, false},
      {330, 332, true}, {336, 327, false}, {300, 100, false}, {249.5f, 292, false},  // 50.5 px
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointerOverTile(c.px, c.py, tile), c.over) << c.px << "," << c.py;
  }
}

// The same 50 px rule applies around (512, 360); when it holds, the hover pass draws the tile's
// own picture again, plus the plate 256 px right and 64 px down.
TEST_F(MapViewTest, HoverRedrawsTileWithPlate) {
  rig_.AddPicture(1000, 100, 100, kRed);
  rig_.AddPicture(5501, 40, 40, kPlate);
  TILE_DATA& tile = game_->town->Tile(4, 5);  // at (512, 168), tested point (512, 360)
  tile.sprite.graphic_group = 10;
  tile.sprite.graphic_frame = 0;
  struct Case {
    int x, y;
    bool hovered;
  } cases[] = {{512, 410, true}, {512, 411, false}, {462, 360, true}, {461, 360, false}};
  for (const Case& c : cases) {
    DrawFrame(c.x, c.y);
    platform::ClearScreen();  // only the hover pass is looked at
    game_->DrawTileHover();
    EXPECT_EQ(rig_.Pixel(512 + 256, 168 + 64) == kPlate, c.hovered) << c.x << "," << c.y;
    EXPECT_EQ(rig_.Pixel(512, 168) == kRed, c.hovered);
  }
}

// Each arrow reacts to a box reaching 24 px from its centre on both axes, inclusive; 25 px along
// either axis is outside.
TEST_F(MapViewTest, ScrollArrowsHoverBoxes) {
  struct Arrow {
    int x, y;
  } arrows[] = {{640, 48}, {640, 544}, {48, 296}, {1232, 296}};
  struct Offset {
    int dx, dy;
    bool scrolls;
  } offsets[] = {{24, 0, true},  {-24, 24, true}, {0, -24, true},
                 {25, 0, false}, {0, 25, false},  {-25, -10, false}};
  for (const Arrow& a : arrows) {
    for (const Offset& o : offsets) {
      game_->origin_x = 640.0f;
      game_->origin_y = -408.0f;
      // Held down from before: a new press is not needed.
      for (int f = 0; f < 2; ++f) {
        DrawFrame(a.x + o.dx, a.y + o.dy, 1);
        game_->DrawScrollArrows();
      }
      const bool moved = game_->origin_x != 640.0f || game_->origin_y != -408.0f;
      EXPECT_EQ(moved, o.scrolls) << a.x << "," << a.y << " +" << o.dx << "," << o.dy;
    }
  }
}

// A held arrow moves the origin 2.5 % of the way to its target each frame. The 40 px arrow reaches
// 20 px from its centre, or 30 px at scale 1.5, so 640 + 27 tells the two sizes apart.
TEST_F(MapViewTest, ScrollStepAndHoveredScale) {
  rig_.AddPicture(8400, 40, 40, kArrow);
  DrawFrame(640, 48, 1);
  game_->DrawScrollArrows();
  EXPECT_FLOAT_EQ(game_->origin_x, 640.0f);
  EXPECT_FLOAT_EQ(game_->origin_y, -393.6f);  // 2.5 % of the 576 px to y = 168
  EXPECT_EQ(rig_.Pixel(640 + 27, 48), kArrow) << "hovered: drawn at 1.5";

  DrawFrame(640, 48, 0);  // released: hovered, but the origin stays
  game_->DrawScrollArrows();
  EXPECT_FLOAT_EQ(game_->origin_y, -393.6f);

  DrawFrame(300, 300, 0);
  game_->DrawScrollArrows();
  EXPECT_NE(rig_.Pixel(640 + 27, 48), kArrow) << "not hovered: natural size";
  EXPECT_EQ(rig_.Pixel(640 + 19, 48), kArrow);
}

// The targets are the origin's limits, 640 ± 896 in x and -408 ± 576 in y; each step takes a share
// of the remaining distance, so the origin never overshoots and ends within 1 px.
TEST_F(MapViewTest, OriginNeverPassesATarget) {
  struct Arrow {
    int x, y;
    float tx, ty;
  } arrows[] = {{640, 48, 640, 168}, {1232, 296, -256, -408}, {640, 544, 640, -984}, {48, 296, 1536, -408}};
  for (const Arrow& a : arrows) {
    float last_distance = INFINITY;
    for (int f = 0; f < 1500; ++f) {
      rig_.Frame(a.x, a.y, 1);
      game_->DrawScrollArrows();
      ASSERT_GE(game_->origin_x, -256.0f);
      ASSERT_LE(game_->origin_x, 1536.0f);
      ASSERT_GE(game_->origin_y, -984.0f);
      ASSERT_LE(game_->origin_y, 168.0f);
      const float distance = std::fabs(a.tx - game_->origin_x) + std::fabs(a.ty - game_->origin_y);
      ASSERT_LE(distance, last_distance);
      last_distance = distance;
    }
    EXPECT_LT(last_distance, 1.0f);
  }
}

}  // namespace
