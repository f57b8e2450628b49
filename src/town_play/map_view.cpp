// The map view: the 10 x 10 isometric town, the hovered tile with its name
// plate, and the four scroll arrows that move the map origin.
#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "presentation/map_pointer.h"
#include "town_play/game_main.h"

namespace {

// Tiles whose centre lies outside these bounds are not drawn.
constexpr float kCullLeft = -128.0f;
constexpr float kCullRight = 1408.0f;
constexpr float kCullTop = -512.0f;
constexpr float kCullBottom = 1232.0f;

// The name plate (400 x 160, tail included) and the title button it keeps clear of.
constexpr int kPlateHalfWidth = 200;
constexpr int kPlateHalfHeight = 80;
constexpr int kTitleButtonLeft = 1088;
constexpr int kTitleButtonBottom = 100;

// The placement panel's picture on the screen.
constexpr float kPanelLeft = 348.0f;
constexpr float kPanelRight = 928.0f;
constexpr float kPanelTop = 48.0f;
constexpr float kPanelBottom = 468.0f;

constexpr float kScrollStep = 0.025f;

// The arrow keys of the four arrows (up, down, left, right).
constexpr platform::Key kScrollKeys[4] = {platform::Key::kUp, platform::Key::kDown, platform::Key::kLeft,
                                          platform::Key::kRight};

// Origins the four arrows (up, down, left, right) draw the map toward.
constexpr float kScrollTargets[4][2] = {
    {640.0f, 168.0f}, {640.0f, -984.0f}, {1536.0f, -408.0f}, {-256.0f, -408.0f}};

int Trunc(float v) { return static_cast<int>(v); }

}  // namespace

float GAME_MAIN::PlacementShift() const {
  const int r = build_window->target_row;
  const int c = build_window->target_column;
  if (r < 0 || r > 9 || c < 0 || c > 9) return 0.0f;
  const float x = origin_x + static_cast<float>(128 * (r - c));
  const float y = static_cast<float>(64 * (r + c)) + origin_y;
  // The tile's ground and the lower half of a building on it, against the
  // panel's picture.
  const bool under = x + 128.0f > kPanelLeft && x - 128.0f < kPanelRight && y + 256.0f > kPanelTop &&
                     y + 64.0f < kPanelBottom;
  if (!under) return 0.0f;
  return x < 640.0f ? (kPanelLeft - 136.0f) - x : (kPanelRight + 136.0f) - x;
}

void GAME_MAIN::DrawMap() {
  // The map slides aside under the placement panel, a third of the way each
  // frame; anywhere else it stands where the origin puts it.
  if (build_window->state == BuildState::kPlacement) {
    const float wanted = PlacementShift();
    view_shift_x += (wanted - view_shift_x) / 3.0f;
    if (std::fabs(wanted - view_shift_x) < 1.0f) view_shift_x = wanted;
  } else {
    view_shift_x = 0.0f;
  }
  // Position pass: every tile's screen centre from the origin.
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      SPRITE_DATA& s = town->Tile(r, c).sprite;
      s.x = origin_x + view_shift_x + static_cast<float>(128 * (r - c));
      s.y = static_cast<float>(64 * (r + c)) + origin_y;
    }
  }
  // Draw pass, back to front in storage order.
  GRAPHIC_TABLE* graphics = context_.io.graphics;
  for (const TILE_DATA& tile : town->tiles) {
    const SPRITE_DATA& s = tile.sprite;
    if (s.x < kCullLeft || s.x > kCullRight || s.y < kCullTop || s.y > kCullBottom) continue;
    graphics->DrawCentered(s.graphic_group, s.graphic_frame, Trunc(s.x), Trunc(s.y));
  }
}

namespace {

// The name of the building on `tile` in the edition in use, found by the
// picture it shows (the save keeps the names of the edition it was played in).
const char* ShownTileName(const TILE_DATA& tile, const BUILD_WINDOW* tables) {
  if (tile.sprite.graphic_group == 88 && tile.sprite.graphic_frame == 0) return texts::kGrassName;
  if (tables == nullptr) return tile.name;
  switch (tile.sprite.graphic_group) {
    case kMayorGroup:
      return NameInTable(tile, tables->mayor_buildings);
    case kAutoGroup:
      return NameInTable(tile, tables->auto_buildings);
    case kEventGroup:
      return NameInTable(tile, tables->event_buildings);
    default:
      return tile.name;
  }
}

}  // namespace

void GAME_MAIN::DrawTileHover() {
  GRAPHIC_TABLE* graphics = context_.io.graphics;
  const float px = static_cast<float>(context_.io.input->x);
  const float py = static_cast<float>(context_.io.input->y);
  for (const TILE_DATA& tile : town->tiles) {
    if (!IsPointerOverTile(px, py, tile)) continue;
    const SPRITE_DATA& s = tile.sprite;
    graphics->DrawCentered(s.graphic_group, s.graphic_frame, Trunc(s.x), Trunc(s.y));
    // The name plate stays whole on the screen and clear of the title
    // button; its text moves with it.
    const int cx = Trunc(s.x + 256.0f), cy = Trunc(s.y + 64.0f);
    int px = std::clamp(cx, kPlateHalfWidth, 1280 - kPlateHalfWidth);
    int py = std::max(cy, kPlateHalfHeight);
    if (px + kPlateHalfWidth > kTitleButtonLeft && py - kPlateHalfHeight < kTitleButtonBottom) {
      py = kTitleButtonBottom + kPlateHalfHeight;
    }
    graphics->DrawCentered(kStatusGroup, kNamePlateFrame, px, py);
    graphics->DrawTextLines(0, graphics->color[kWhite], Trunc(s.x + 80.0f) + (px - cx),
                            Trunc(s.y + 32.0f) + (py - cy), ShownTileName(tile, build_window));
  }
}

void GAME_MAIN::DrawScrollArrows() {
  const MOUSE_INPUT* input = context_.io.input;
  for (int i = 0; i < 4; ++i) {
    SPRITE_DATA& arrow = scroll_arrows[i];
    const float ax = arrow.x;
    const float ay = arrow.y;
    const bool hovered = input->IsInBox(ax, ay, 24.0f, 24.0f);
    arrow.scale_x = hovered ? 1.5f : 1.0f;
    arrow.scale_y = arrow.scale_x;
    // Held down with the mouse or by its arrow key, one step a frame.
    if ((hovered && input->left == 1) || platform::KeyHeld(kScrollKeys[i])) {
      // 2.5 % of the remaining distance: the origin never passes the target.
      origin_x = (kScrollTargets[i][0] - origin_x) * kScrollStep + origin_x;
      origin_y = (kScrollTargets[i][1] - origin_y) * kScrollStep + origin_y;
    }
    context_.io.graphics->DrawCenteredScaled(arrow.graphic_group, arrow.graphic_frame, Trunc(ax), Trunc(ay),
                                             arrow.scale_x);
  }
}
