// Packing pixels into pictures (picture_pack.cpp): straight-alpha pixels
// premultiplied, with the colour key (255, 255, 254) made transparent, and
// cut into runs of visible pixels; and back to plain pixels, or laid over
// another picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/picture.h"
#include "platform/core/pixels.h"

namespace platform::internal {

constexpr uint32_t kColourKey = 0xFFFFFEu;
// Straight-alpha 0xAARRGGBB as premultiplied; the colour key, when asked,
// fully transparent.
inline uint32_t Premultiplied(uint32_t s, bool apply_colour_key) {
  const uint32_t a = s >> 24;
  if (a == 0 || (apply_colour_key && (s & 0xFFFFFFu) == kColourKey)) return 0;
  if (a == 255) return s;
  return Scale(s | 0xFF000000u, a);
}
// Packs premultiplied pixels (rows of `stride` pixels) into a picture.
std::unique_ptr<Picture> PackPicture(int w, int h, const uint32_t* premultiplied, int stride);
// Straight-alpha pixels (ABGR8888 when `swap_rb`) premultiplied into a
// picture.
std::unique_ptr<Picture> Premultiply(int w, int h, const uint32_t* pixels, int stride, bool apply_colour_key,
                                     bool swap_rb);
// Converts straight-alpha ARGB pixels (colour key applied) to a picture.
std::unique_ptr<Picture> MakePicture(int w, int h, const uint32_t* argb, int stride_pixels,
                                     bool apply_colour_key);
// The picture as w x h premultiplied pixels (0 where transparent).
std::vector<uint32_t> Unpack(const Picture& picture);
// Lays `src` over `dst` with its top-left at (x, y) inside `dst` (source-over,
// clipped), then rebuilds the runs of `dst`.
void Compose(Picture* dst, const Picture& src, int x, int y);

}  // namespace platform::internal
