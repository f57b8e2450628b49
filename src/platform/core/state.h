// The platform core's shared state: the logical screen and what draws into
// it, the player's input as the frames see it, the settings in force and the
// game folder. Every back end's devices read and feed it through the calls
// below; only src/platform includes this header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/sjis.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace platform::internal {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

// A rectangle of pixels: columns x0..x1-1, rows y0..y1-1.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
  bool Contains(const Rect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  Rect Meet(const Rect& o) const;  // the common part
  Rect Join(const Rect& o) const;  // the smallest rectangle holding both
};

struct State {
  bool initialised = false;
  bool already_running = false;  // Init found the save folder held by another game
  std::string game_dir = ".";
  Layout layout = Layout::kPortable;
  FILE* log = nullptr;
  Settings settings;  // in force; written to settings.ini on every change
  bool minimised = false;
  bool quit = false;
  std::string title_utf8;

  // Logical screen, 0xFFRRGGBB.
  std::vector<uint32_t> screen;
  uint32_t background = 0xFF000000u;
  int blend_alpha = 255;
  int draw_target = 0;                         // picture handle draws go into; 0 the logical screen
  Rect screen_clip{0, 0, kScreenW, kScreenH};  // the part of the screen draws may touch

  // Keyboard: bit i is Key i.
  uint32_t keys_down = 0;     // held now
  uint32_t keys_pending = 0;  // went down since the last ProcessMessages
  uint32_t keys_frame = 0;    // went down before this frame's ProcessMessages

  // Mouse buttons (bit 0 left, bit 1 right) that went down since the last
  // ProcessMessages, and those that went down before this frame's: a press
  // that was released before the frame sampled it still reads as held in
  // that one frame.
  int mouse_pending = 0;
  int mouse_frame = 0;
};

State& S();

// The bit of a key in State's key masks (0 for Key::kCount and beyond).
uint32_t KeyBit(Key key);

// Input as a display device reports it. A key that goes down counts as a
// press for the next ProcessMessages (a repeat does not); buttons that went
// down count as held in the next frame even if released before it.
void KeyEvent(Key key, bool down);
void ButtonsPressed(int bits);
// Forgets the mouse presses not yet sampled (those that cut a movie short).
void DropPendingMousePresses();
// Minimised: every sound pauses; the frame loop stops drawing until restored.
void SetMinimisedState(bool minimised);

// The logical screen's place inside a ww x wh window, aspect kept.
void Letterbox(int ww, int wh, int* x, int* y, int* w, int* h);
// Maps a point of a ww x wh window to the logical screen. False (and nothing
// written) when the point lies in a letterbox bar or outside the window.
bool WindowToLogical(int ww, int wh, int wx, int wy, int* lx, int* ly);

// Writes the settings in force to settings.ini.
void StoreSettings();
// Pauses every sound (music and effects) or lets them go on.
void PauseSounds(bool paused);

}  // namespace platform::internal
