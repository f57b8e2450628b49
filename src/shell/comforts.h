// Comforts that hold in every scene: M mutes, minus and plus set the volume
// (with a small indicator on screen for a second), F12 saves a screenshot of
// the screen in the player's pictures folder.
#pragma once

#include <cstdint>
#include <string>

struct GRAPHIC_TABLE;

// Program-wide state of the volume indicator.
struct COMFORT_STATE {
  int32_t indicator_shown;  // 1 while the indicator is on screen
  uint32_t indicator_since_ms;
};
extern COMFORT_STATE g_comfort_state;
void ResetComfortState();

// How long the volume indicator stays on screen.
constexpr uint32_t kIndicatorMs = 1000;

// Once a frame, after the scene has drawn and before the screen is shown:
// the F12 screenshot (of the scene as drawn, without the indicator), then the
// volume keys, then the indicator.
void UpdateComforts(GRAPHIC_TABLE* graphics);

// Saves the screen as drawn now in the pictures folder. Returns the path, or
// "" when it could not be written (logged; the game goes on).
std::string SaveScreenshot();
