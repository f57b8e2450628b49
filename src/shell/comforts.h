// Comforts that hold in every scene: M mutes, minus and plus set the volume
// (with a small indicator on screen for a second), F12 saves a screenshot of
// the screen in the player's pictures folder.
#pragma once

#include <cstdint>
#include <string>

struct GRAPHIC_TABLE;
class NOTICE_BOARD;

// How long the volume indicator stays on screen.
constexpr uint32_t kIndicatorMs = 1000;

// The comforts of every scene, with the volume indicator's state; the shell
// owns one and runs it after each scene's frame.
class COMFORTS {
 public:
  // Once a frame, after the scene has drawn and before the screen is shown:
  // the F12 screenshot (of the scene as drawn, without the indicator), then
  // the volume keys, then the indicator and the notice.
  void Update(GRAPHIC_TABLE* graphics, NOTICE_BOARD& notices);
  // True while the volume indicator is on screen.
  bool IndicatorShown() const { return indicator_shown_; }

 private:
  bool indicator_shown_ = false;
  uint32_t indicator_since_ms_ = 0;
};

// Saves the screen as drawn now in the pictures folder. Returns the path, or
// "" when it could not be written (logged; the game goes on).
std::string SaveScreenshot();
