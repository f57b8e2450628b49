/*
 * Reads the mouse into MOUSE_INPUT each frame; Sample saves the old buttons in prev_* first, which
 * IsLeftClick compares against.
 */
#include "presentation/mouse_input.h"

#include "platform/platform.h"

MOUSE_INPUT::MOUSE_INPUT() : x(0), y(0), left(0), right(0), prev_left(0), prev_right(0) {
  platform::ShowCursor(true);
}

void MOUSE_INPUT::Sample() {
  int px = 0, py = 0;
  platform::GetMousePosition(&px, &py);
  x = px;
  y = py;
  prev_left = left;
  prev_right = right;
  const int bits = platform::GetMouseButtons();
  left = bits & 1;
  right = (bits >> 1) & 1;
}
