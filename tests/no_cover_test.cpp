// Nothing the second pass drew (notes, bands, the year's change, the
// explanations, the title's hint and records button) covers a button of the
// original screens: each screen is driven to show its additions, and every
// box they drew is tested against the opaque bounds of each button's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "presentation/panel.h"
#include "town_fixture.h"

namespace {

using town_fixture::TownPlay;

struct Button {
  const char* name;
  int id;  // graphic ID
  int cx, cy;
};

// The opaque pixels of a picture drawn centred on (cx, cy), as a box: drawn
// over two different backgrounds, the pixels that stay the same.
DRAWN_BOX OpaqueBounds(GRAPHIC_TABLE* graphics, const Button& b) {
  const int handle = graphics->graph[b.id];
  int w = 0, h = 0;
  platform::GetPictureSize(handle, &w, &h);
  const int x0 = b.cx - w / 2, y0 = b.cy - h / 2;
  std::vector<uint32_t> first;
  for (int pass = 0; pass < 2; ++pass) {
    platform::SetBackgroundColour(pass == 0 ? 0 : 255, pass == 0 ? 255 : 0, 0);
    platform::ClearScreen();
    platform::DrawPicture(x0, y0, handle);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = platform::headless::ReadPixel(x0 + x, y0 + y);
        if (pass == 0) first.push_back(p);
      }
    if (pass == 1) {
      DRAWN_BOX box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
      size_t i = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++i) {
          if (platform::headless::ReadPixel(x0 + x, y0 + y) != first[i]) continue;
          box.x1 = std::min(box.x1, x0 + x);
          box.y1 = std::min(box.y1, y0 + y);
          box.x2 = std::max(box.x2, x0 + x + 1);
          box.y2 = std::max(box.y2, y0 + y + 1);
        }
      platform::SetBackgroundColour(0, 175, 143);
      return box;
    }
  }
  return {};
}

void ExpectNothingCovers(GRAPHIC_TABLE* graphics, const char* screen, const std::vector<Button>& buttons) {
  const std::vector<DRAWN_BOX> drawn = DrawnBoxes();
  EXPECT_FALSE(drawn.empty()) << screen << ": the additions were drawn";
  for (const Button& b : buttons) {
    const DRAWN_BOX o = OpaqueBounds(graphics, b);
    ASSERT_LT(o.x1, o.x2) << b.name;
    for (const DRAWN_BOX& d : drawn) {
      const bool overlap = d.x1 < o.x2 && o.x1 < d.x2 && d.y1 < o.y2 && o.y1 < d.y2;
      EXPECT_FALSE(overlap) << screen << ": a box (" << d.x1 << "," << d.y1 << ")-(" << d.x2 << "," << d.y2
                            << ") covers " << b.name;
    }
  }
}

const std::vector<Button> kScrollArrows = {{"up arrow", 8400, 640, 48},
                                           {"down arrow", 8401, 640, 544},
                                           {"left arrow", 8402, 48, 296},
                                           {"right arrow", 8403, 1232, 296}};

std::vector<Button> With(std::vector<Button> a, const std::vector<Button>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(NoCoverTest, TheTownScreensAdditionsLeaveEveryButtonFree) {
  TownPlay t;
  GRAPHIC_TABLE* g = t.graphics();
  g->LoadImages();
  t.Frame(640, 360, 0);       // the year starts
  t.game->town->money = 500;  // a row it cannot afford

  // The idle view with the year's change.
  t.game->year_change.shown = true;
  t.game->year_change.since_ms = platform::Milliseconds();
  t.game->year_change.money = -123456;
  t.game->year_change.population = 98765;
  t.game->year_change.economy = 4321;
  RecordDrawnBoxes(true);
  t.Frame(640, 360, 0);
  ExpectNothingCovers(g, "idle view",
                      With({{"talk", 7100, 185, 101},
                            {"build", 7000, 185, 280},
                            {"administration", 7200, 185, 459},
                            {"title", 5573, 1152, 64}},
                           kScrollArrows));

  // The build list: a hovered row, then a refused one.
  t.game->build_window->state = BuildState::kList;
  RecordDrawnBoxes(true);
  t.Frame(640, 264, 0);
  t.Frame(640, 456, 1);
  t.Frame(640, 456, 0);
  ExpectNothingCovers(g, "build list",
                      {{"ok", 8500, 384, 616},
                       {"cancel", 8600, 896, 616},
                       {"previous", 8101, 220, 360},
                       {"next", 8100, 1060, 360}});

  // The tile choice with its hint, and the placement panel over a building.
  t.game->build_window->selected = 0;
  t.game->build_window->state = BuildState::kTile;
  RecordDrawnBoxes(true);
  t.Frame(640, 360, 0);
  ExpectNothingCovers(g, "tile choice", kScrollArrows);
  TILE_DATA& tile = t.game->town->Tile(6, 5);
  std::strcpy(tile.name, test_support::Sjis("よろず屋").c_str());
  t.game->build_window->target_row = 6;
  t.game->build_window->target_column = 5;
  t.game->build_window->state = BuildState::kPlacement;
  RecordDrawnBoxes(true);
  for (int i = 0; i < 10; ++i) t.Frame(100, 700, 0);
  ExpectNothingCovers(g, "placement panel",
                      {{"build", 6200, 540, 250}, {"again", 6300, 740, 250}, {"back", 6500, 640, 392}});
  t.game->build_window->state = BuildState::kIdle;

  // The administration window with its explanations.
  t.game->administration->state = AdminState::kWindow;
  RecordDrawnBoxes(true);
  t.Frame(736, 200, 0);
  ExpectNothingCovers(g, "administration window",
                      {{"tax up", 8400, 240, 200},
                       {"tax down", 8401, 240, 460},
                       {"previous", 8101, 480, 360},
                       {"next", 8100, 1060, 360},
                       {"ok", 8500, 384, 616},
                       {"cancel", 8600, 896, 616}});
  RecordDrawnBoxes(false);
}

TEST(NoCoverTest, TheTitlesHintAndRecordsButtonLeaveTheMenuFree) {
  town_fixture::ManagerRig rig(true);
  rig.graphics()->LoadImages();
  auto* title = new GAME_START(rig.context());
  title->continue_flag = 1;
  rig.manager()->scene = title;  // owned by the manager
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 399) RecordDrawnBoxes(true);
    rig.Frame(640, 300, 0);
    title->Update();
  }
  ExpectNothingCovers(rig.graphics(), "title",
                      {{"start", 5200, 256, 592}, {"continue", 5300, 640, 592}, {"exit", 5400, 1024, 592}});
  RecordDrawnBoxes(false);
}

}  // namespace
