// Small drawing pieces shared by the additions over the original screens:
// a dark see-through backdrop that keeps text readable over any picture, and
// one line of text centred or ending at a given x.
#pragma once

#include <cstdint>
#include <vector>

struct GRAPHIC_TABLE;

// The black picture stretched over the rectangle (x1, y1)-(x2, y2) at
// opacity `alpha` (0..255).
void DrawBackdrop(GRAPHIC_TABLE* graphics, int x1, int y1, int x2, int y2, int alpha);
// The colours the additions fill rectangles with.
constexpr uint32_t kWindowNavy = 0x264262;  // the build list's and administration window's panels
constexpr uint32_t kHoverGold = 0xFFD55B;   // round a hovered postcard
constexpr uint32_t kEmptyCard = 0x1B2F47;   // a town without a postcard
constexpr uint32_t kPageShown = 0xFFD45A;   // the page mark of the page shown
constexpr uint32_t kPageOther = 0x6F86A6;   // the other pages' marks: the rows' blue, lighter
inline constexpr uint32_t kFillColours[] = {kWindowNavy, kHoverGold, kEmptyCard, kPageShown, kPageOther};

// The rectangle filled with one of kFillColours, opaque (a small picture of
// it is made the first time it is asked for); any other colour draws nothing.
void FillColour(GRAPHIC_TABLE* graphics, int x1, int y1, int x2, int y2, uint32_t rgb);

// One line of Shift-JIS text in font `font_index` with a dark edge, centred on
// cx; returns its width.
int DrawTextCentred(GRAPHIC_TABLE* graphics, int font_index, uint32_t colour, int cx, int y,
                    const char* sjis);
// The same, its top-left at (x, y).
int DrawTextAt(GRAPHIC_TABLE* graphics, int font_index, uint32_t colour, int x, int y, const char* sjis);
// A one-line note: the text centred on cx over a backdrop with `padding`
// pixels around it. Returns the backdrop's left, top, right and bottom in box.
void DrawNote(GRAPHIC_TABLE* graphics, int font_index, uint32_t colour, int cx, int y, const char* sjis,
              int padding, int box[4]);

// What these pieces drew, while recording is on (for the check that nothing
// of theirs covers a button of the original screens).
struct DRAWN_BOX {
  int x1, y1, x2, y2;  // x2, y2 exclusive
};
void RecordDrawnBoxes(bool on);  // on: starts an empty record
const std::vector<DRAWN_BOX>& DrawnBoxes();

// Colours of the additions (platform colour values).
uint32_t NoteWhite();
uint32_t NoteDimmed();  // rows the town cannot afford
uint32_t NoteGold();    // warnings: money short, a building replaced
