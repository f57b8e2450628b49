// The blits (blit.cpp): pictures drawn onto the draw target (picture_table.h)
// at the current blend level, clipped to the target's clip.
#pragma once

#include "platform/core/picture.h"

namespace platform::internal {

// Draws a picture with its top-left corner at (x, y).
void Blit(const Picture& picture, int x, int y);
// Draws it stretched into the rectangle from (x1, y1) to (x2, y2), exclusive.
void BlitStretched(const Picture& picture, int x1, int y1, int x2, int y2);

}  // namespace platform::internal
