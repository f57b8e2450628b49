#include "presentation/postcard.h"

#include <cstdio>

#include "platform/paths.h"
#include "platform/platform.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"

namespace {

// Map origin in the postcard: tile (r, c) has its centre at
// (origin x + 128 (r - c), origin y + 64 (r + c)), as on the screen.
constexpr int kOriginX = kPostcardWidth / 2;
constexpr int kOriginY = 256;
constexpr int kCaptionFont = 2;  // 80 px

}  // namespace

std::string SavePostcard(GRAPHIC_TABLE* graphics, const TOWN_DATA& town, int score) {
  if (!graphics) return "";
  // The game's own green, as behind the map on screen.
  const int canvas = platform::CreateCanvas(kPostcardWidth, kPostcardHeight, 0, 175, 143);
  if (canvas < 0) {
    platform::Log("postcard: no picture to draw the town into");
    return "";
  }
  platform::SetDrawTarget(canvas);
  platform::SetBlendNone();
  // Back to front in storage order, as the map view draws.
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      const SPRITE_DATA& s = town.Tile(r, c).sprite;
      graphics->DrawCentered(s.graphic_group, s.graphic_frame, kOriginX + 128 * (r - c),
                             kOriginY + 64 * (r + c));
    }
  }
  char caption[256];
  std::snprintf(caption, sizeof caption, texts::kPostcardCaption, town.year, score);
  const int font = graphics->font[kCaptionFont];
  const int width = platform::GetTextWidth(font, caption);
  const int top = kPostcardMapHeight + (kPostcardCaptionHeight - platform::GetFontSize(font)) / 2;
  platform::DrawText((kPostcardWidth - width) / 2, top, caption,
                     static_cast<uint32_t>(graphics->color[kWhite]), font, platform::ColourValue(0, 0, 0));
  platform::SetDrawTarget(0);

  const std::string path = platform::NewPicturePath("postcard");
  const bool saved = platform::SavePicturePng(canvas, path);
  platform::DeletePicture(canvas);
  if (!saved) return "";
  platform::Log("postcard saved: %s", path.c_str());
  return path;
}
