// The mouse as sampled at the start of each frame, with the game's pointer
// tests, and what every window is handed to draw and take input with.
#pragma once

#include <cstdint>

struct GRAPHIC_TABLE;
struct SOUND_TABLE;

struct MOUSE_INPUT {
  int32_t x;
  int32_t y;
  int32_t left;
  int32_t right;
  int32_t prev_left;
  int32_t prev_right;

  MOUSE_INPUT();  // shows the cursor; buttons 0
  // Copies left/right into prev_*, then reads the pointer and the buttons.
  void Sample();
  // 1 in the frame the left button went down, else 0.
  int IsLeftClick() const { return (left == 1 && prev_left == 0) ? 1 : 0; }
  // The scale a button under the pointer is drawn at: a little larger while
  // hovered, a little smaller while the left button holds it down.
  float ButtonScale() const { return left == 1 ? kPressedScale : kHoverScale; }
  static constexpr float kHoverScale = 1.03f;
  static constexpr float kPressedScale = 0.97f;
  // The game's pointer tests, in single precision. A box of centre (cx, cy)
  // and half-sizes (hw, hh) is inclusive on all four sides for integer
  // positions; a circle holds the pointer when its squared distance from
  // (cx, cy) is at most `limit`.
  bool IsInBox(float cx, float cy, float hw, float hh) const {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    return px - 0.5f < cx + hw && cx - hw < px + 0.5f && py - 0.5f < cy + hh && cy - hh < py + 0.5f;
  }
  bool IsInCircle(float cx, float cy, float limit) const {
    const float dx = cx - static_cast<float>(x);
    const float dy = cy - static_cast<float>(y);
    return dx * dx + dy * dy <= limit;
  }
};

// What a window draws with and reads: the mouse of this frame, the pictures
// and fonts, the sounds. The shell owns them; windows and scenes are handed
// this record.
struct WINDOW_IO {
  MOUSE_INPUT* input = nullptr;
  GRAPHIC_TABLE* graphics = nullptr;
  SOUND_TABLE* sounds = nullptr;
};

// The fade protocol: one step of a reveal / cover of the shared fade level.
// Each returns true while the fade is still running (it then moved the level).
inline bool RevealStep(int32_t* fade_level) {  // -4 while >= 0
  if (*fade_level < 0) return false;
  *fade_level -= 4;
  return true;
}
inline bool CoverStep(int32_t* fade_level) {  // +4 while <= 255
  if (*fade_level > 255) return false;
  *fade_level += 4;
  return true;
}
