/*
 * Drawing helpers: one-colour rectangles, translucent black backdrops, plain and centred text, and
 * notes that set text on a backdrop. Each helper passes the box it covers to Record, which
 * collects them while RecordDrawnBoxes(true) is in force, for DrawnBoxes to return. FillColour
 * makes each colour's canvas once and keeps its handle in the graphics table.
 */
#include "presentation/panel.h"

#include "platform/platform.h"
#include "resources/graphic_table.h"

namespace {
// Graphic IDs 9901.. hold the one-colour pictures of FillColour, one per
// entry of kFillColours.
constexpr int kFirstFillPicture = 9901;
constexpr int kFillPictures = sizeof kFillColours / sizeof kFillColours[0];
// Keeps the fill pictures within IDs 9901..9908.
static_assert(kFirstFillPicture + kFillPictures <= 9909);

bool g_recording = false;
std::vector<DRAWN_BOX> g_drawn;

void Record(int x1, int y1, int x2, int y2) {
  if (g_recording) g_drawn.push_back({x1, y1, x2, y2});
}
}  // namespace

// Switching either way starts an empty list.
void RecordDrawnBoxes(bool on) {
  g_recording = on;
  g_drawn.clear();
}

const std::vector<DRAWN_BOX>& DrawnBoxes() { return g_drawn; }

void FillColour(GRAPHIC_TABLE* graphics, int x1, int y1, int x2, int y2, uint32_t rgb) {
  // Recorded even when the colour is not in kFillColours and nothing is drawn.
  Record(x1, y1, x2, y2);
  int k = 0;
  while (k < kFillPictures && kFillColours[k] != rgb) ++k;
  if (k == kFillPictures) return;
  // A reference, so a canvas made below is stored in the table and reused.
  int32_t& handle = graphics->graph[kFirstFillPicture + k];
  // The table is made anew with each start of the platform: the picture too.
  if (handle == 0) {
    const int made = platform::CreateCanvas(4, 4, static_cast<int>(rgb >> 16) & 255,
                                            static_cast<int>(rgb >> 8) & 255, static_cast<int>(rgb) & 255);
    // A failed canvas leaves the handle 0, so the next call tries again.
    if (made <= 0) return;
    handle = made;
  }
  platform::DrawPictureStretched(x1, y1, x2, y2, handle);
}

void DrawBackdrop(GRAPHIC_TABLE* graphics, int x1, int y1, int x2, int y2, int alpha) {
  Record(x1, y1, x2, y2);
  const int black = graphics->graph[kBlackPicture];
  // Without the black picture nothing is drawn, though the box was already recorded.
  if (black == 0) return;
  platform::SetBlendAlpha(alpha);
  platform::DrawPictureStretched(x1, y1, x2, y2, black);
  // Blending is turned off again so that later pictures are not drawn translucent.
  platform::SetBlendNone();
}

int DrawTextAt(GRAPHIC_TABLE* graphics, int font_index, uint32_t colour, int x, int y, const char* sjis) {
  const int font = graphics->font[font_index];
  platform::DrawText(x, y, sjis, colour, font, platform::ColourValue(0, 0, 0));
  const int width = platform::GetTextWidth(font, sjis);
  // The recorded box is the text's width by its font's size.
  Record(x, y, x + width, y + platform::GetFontSize(font));
  return width;
}

int DrawTextCentred(GRAPHIC_TABLE* graphics, int font_index, uint32_t colour, int cx, int y,
                    const char* sjis) {
  const int width = platform::GetTextWidth(graphics->font[font_index], sjis);
  // Text 101 pixels wide, centred on 640, starts at x 590.
  return DrawTextAt(graphics, font_index, colour, cx - width / 2, y, sjis);
}

void DrawNote(GRAPHIC_TABLE* graphics, int font_index, uint32_t colour, int cx, int y, const char* sjis,
              int padding, int box[4]) {
  const int font = graphics->font[font_index];
  const int width = platform::GetTextWidth(font, sjis);
  const int height = platform::GetFontSize(font);
  const int x = cx - width / 2;
  int local[4];
  // A given box receives the backdrop's corners; otherwise they go to a local array.
  int* b = box != nullptr ? box : local;
  b[0] = x - padding;
  b[1] = y - padding;
  b[2] = x + width + padding;
  b[3] = y + height + padding;
  DrawBackdrop(graphics, b[0], b[1], b[2], b[3], 170);
  DrawTextAt(graphics, font_index, colour, x, y, sjis);
}

uint32_t NoteWhite() { return platform::ColourValue(255, 255, 255); }
uint32_t NoteDimmed() { return platform::ColourValue(128, 140, 160); }
uint32_t NoteGold() { return platform::ColourValue(255, 213, 91); }
