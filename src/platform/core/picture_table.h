// The picture table (pictures.cpp): the pictures of the handles the public
// picture calls give, and the draw target those calls and the blits draw
// into, the logical screen or an off-screen picture.
#pragma once

#include <cstdint>

#include "platform/core/picture.h"
#include "platform/core/state.h"

namespace platform::internal {

// The picture of a handle, ready to draw (an off-screen picture drawn into
// is packed again first); nullptr for none.
const Picture* FindPicture(int handle);
// Where draws go: the logical screen, or the off-screen picture chosen with
// SetDrawTarget. Premultiplied 0xAARRGGBB, `w` pixels a row. Draws touch
// only the pixels inside `clip`.
struct Target {
  uint32_t* px = nullptr;
  int w = 0;
  int h = 0;
  Rect clip;
};
Target DrawTarget();

// An empty table at Init; every picture released at Shutdown.
void InitPictures();
void ShutdownPictures();

}  // namespace platform::internal
