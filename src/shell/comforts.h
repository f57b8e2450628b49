// Comforts that hold in every scene: M mutes, minus and plus set the volume
// (with a small indicator on screen for a second), F12 saves a screenshot of
// the screen in the player's pictures folder.
#pragma once

#include <cstdint>
#include <string>

struct GRAPHIC_TABLE;

// Program-wide state of the volume indicator (the notice: shell/notice.h).
struct COMFORT_STATE {
  int32_t indicator_shown;  // 1 while the indicator is on screen
  uint32_t indicator_since_ms;
};
extern COMFORT_STATE g_comfort_state;
void ResetComfortState();

// How long the volume indicator stays on screen.
constexpr uint32_t kIndicatorMs = 1000;

// How long the notice of a failed save of the town stays on screen.
constexpr uint32_t kFailedSaveNoticeMs = 8000;

// Once a frame, after the scene has drawn and before the screen is shown:
// the F12 screenshot (of the scene as drawn, without the indicator), then the
// volume keys, then the indicator and the notice.
void UpdateComforts(GRAPHIC_TABLE* graphics);

// The notice of a save that failed (`why` as the save gave it), unless there
// is no folder to save in at all, which the town told once at its start.
void NoticeSaveFailed(const std::string& why);

// Saves the screen as drawn now in the pictures folder. Returns the path, or
// "" when it could not be written (logged; the game goes on).
std::string SaveScreenshot();
