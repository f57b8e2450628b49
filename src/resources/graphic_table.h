// GRAPHIC_TABLE: every picture of the game by graphic ID (group * 100 +
// frame), the four fonts, the colours and the shared fade level, in one flat
// block of 10,121 values.
#pragma once

#include <cstdint>

struct GRAPHIC_TABLE {
  int32_t graph[10000];  // picture handle by graphic ID; 0 = empty
  int32_t font[100];     // font handle by font index (0, 1, 2, 3, 20 are used)
  int32_t color[20];     // colour value by colour index (0..7 are used)
  int32_t fade_level;    // opacity of the black full-screen picture

  // Zero-fills the block, sets the colours, creates the fonts, fade 255.
  void Create();
  void SetColours();
  void CreateFonts();
  // Loads every picture of the table except the loading picture (5580).
  int LoadImages();
  // The same pictures again, in the edition now in use (after a change of
  // edition on the title).
  int ReloadImages();

  // Draws graphic group*100+frame with its centre on (cx, cy); half sizes
  // truncated toward zero. Out-of-range IDs draw nothing. Returns 1.
  int DrawCentered(int group, int frame, int cx, int cy);
  // The same stretched by `scale`; the rectangle's sizes are truncated and
  // always even. Returns 1.
  int DrawCenteredScaled(int group, int frame, int cx, int cy, float scale);
  // Draws `text` (Shift-JIS, newline-separated pieces, empty pieces dropped)
  // one piece per line with the font size as line step. Returns 1.
  int DrawTextLines(int font_index, int colour, int x, int y, const char* text);
  // Draws the black picture 9900 over the screen at opacity `level`. Returns 1.
  int DrawFade(int level);
};

static_assert(sizeof(GRAPHIC_TABLE) == 10121 * 4);

// The loading picture's graphic ID: loaded and shown before the table.
constexpr int kLoadingPicture = 5580;

// Colour indices.
enum : int { kWhite = 0, kGrey = 1, kRed = 2 };
