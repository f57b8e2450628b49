// The picture record of the software compositor: a picture decoded once,
// premultiplied and packed into runs of visible pixels, ready for the blits
// (blit.h) to draw onto the draw target. How pictures are packed is in
// picture_pack.h, how files become pictures in picture_decode.h, and the
// table of handles in picture_table.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::internal {

// A picture ready to draw: per row the runs of visible pixels, and only the
// visible pixels themselves, premultiplied 0xAARRGGBB, run after run (fully
// transparent pixels are neither kept nor touched; opaque runs are copied,
// translucent runs blended; a run of one colour keeps it once).
struct Picture {
  struct Run {
    int32_t x;
    int32_t len;
    uint16_t opaque;
    uint16_t solid;   // all `len` pixels are the one pixel at px[offset]
    uint32_t offset;  // index of the run's first pixel in px
  };
  int w = 0;
  int h = 0;
  bool opaque = false;   // every pixel is fully opaque
  bool stale = false;    // an off-screen picture drawn into since it was packed
  bool coming = false;   // its file has not arrived yet (picture_coming.h): draws nothing
  bool waiting = false;  // its file is here, not decoded yet (picture_waiting.h)
  std::vector<uint32_t> px;
  std::vector<Run> runs;
  std::vector<uint32_t> row_first;  // h + 1 entries: runs of row y are [row_first[y], row_first[y+1])
};

using Frames = std::vector<std::unique_ptr<Picture>>;

// Room for decoded pixels, kept from one picture to the next by whoever
// decodes many in a row (picture_pack.cpp).
struct Scratch {
  std::unique_ptr<uint32_t[]> px;
  size_t size = 0;
  uint32_t* Get(size_t n);  // at least n pixels, their values undefined
};

}  // namespace platform::internal
