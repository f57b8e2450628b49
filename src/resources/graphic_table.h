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

// The picture groups the game draws (graphic ID = group * 100 + frame).
inline constexpr int kAdminWindowGroup = 31;  // 0 the window, 1 the chosen row
inline constexpr int kBodyGroup = 40;         // the townsfolk's bodies,
inline constexpr int kHairGroup = 41;         // their hair
inline constexpr int kAccessoryGroup = 42;    // and the ordinances' accessories
inline constexpr int kTitleBackgroundGroup = 50;
inline constexpr int kTitleLogoGroup = 51;    // 0 with the buttons, 1..3 parts, 4 whole, 5 subtitle
inline constexpr int kStartButtonGroup = 52;  // 0 resting, 1 hovered (every button)
inline constexpr int kContinueButtonGroup = 53;
inline constexpr int kExitButtonGroup = 54;
inline constexpr int kStatusGroup = 55;          // frames below
inline constexpr int kYearDigitGroup = 56;       // 0..9
inline constexpr int kEvaluationGroup = 57;      // 0 first page, 1 score page
inline constexpr int kChartGroup = 58;           // the chart's pens
inline constexpr int kLanguageSwitchGroup = 59;  // 0 Japanese lit, 1 English lit
inline constexpr int kTalkWindowGroup = 60;
inline constexpr int kQuestionGroup = 61;   // the panel behind yes and no
inline constexpr int kYesButtonGroup = 62;  // also the placement's build button
inline constexpr int kNoButtonGroup = 63;   // also the placement's choose-again button
inline constexpr int kBackButtonGroup = 65;
inline constexpr int kBuildButtonGroup = 70;
inline constexpr int kTalkButtonGroup = 71;
inline constexpr int kAdminButtonGroup = 72;
inline constexpr int kListGroup = 81;        // frames below
inline constexpr int kTileCursorGroup = 83;  // 26 frames
inline constexpr int kArrowGroup = 84;       // 0 up, 1 down, 2 left, 3 right
inline constexpr int kOkButtonGroup = 85;
inline constexpr int kCancelButtonGroup = 86;

// Frames of the status group.
inline constexpr int kStatusBarFrame = 0;
inline constexpr int kNamePlateFrame = 1;
inline constexpr int kTitleButtonFrame = 73;
// Frames of the list group (the build list and the administration window).
inline constexpr int kNextPageFrame = 0;
inline constexpr int kPreviousPageFrame = 1;
inline constexpr int kListFrame = 2;
inline constexpr int kChosenRowFrame = 3;
inline constexpr int kListBorderFrame = 4;
inline constexpr int kPlacementPanelFrame = 10;

// Single pictures: the loading picture, loaded and shown before the table,
// and the black picture of the fade and the backdrops.
inline constexpr int kLoadingPicture = 5580;
inline constexpr int kBlackPicture = 9900;

// Colour indices.
enum : int { kWhite = 0, kGrey = 1, kRed = 2 };
