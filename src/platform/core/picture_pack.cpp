// Packing pictures: premultiplied pixels into runs of visible pixels, and
// back.
// The pixel loops are compiled optimised in every build type: the debug and
// sanitizer builds run long headless replays whose time is spent here.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include <algorithm>
#include <cstring>

#include "platform/core/pixels.h"
#include "platform/core/picture_pack.h"

namespace platform::internal {

namespace {

// A stretch of at least this many equal pixels is kept as one pixel.
constexpr int kSolidRun = 24;

// Packs premultiplied pixels (rows of `stride` pixels) into `p`: per row the
// runs of visible pixels, and only those pixels, run after run; a long
// stretch of one colour keeps that colour once. The runs are found first, so
// that the pixels are allocated at their exact count and nothing is
// zero-filled.
void Pack(Picture* p, const uint32_t* src, int stride) {
  p->runs.clear();
  p->row_first.resize(static_cast<size_t>(p->h) + 1);
  uint32_t count = 0;
  auto add = [&](int from, int to, bool opaque, bool solid) {
    p->runs.push_back({from, to - from, static_cast<uint16_t>(opaque), static_cast<uint16_t>(solid), count});
    count += solid ? 1u : static_cast<uint32_t>(to - from);
  };
  for (int y = 0; y < p->h; ++y) {
    p->row_first[y] = static_cast<uint32_t>(p->runs.size());
    const uint32_t* row = src + static_cast<size_t>(y) * stride;
    int x = 0;
    while (x < p->w) {
      uint32_t a = row[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = a == 255;
      const int start = x;
      for (++x; x < p->w; ++x) {
        a = row[x] >> 24;
        if (a == 0 || (a == 255) != opaque) break;
      }
      // Split the run into stretches of one colour and the pixels between.
      int mixed_from = start;
      for (int i = start; i < x;) {
        int j = i + 1;
        while (j < x && row[j] == row[i]) ++j;
        if (j - i >= kSolidRun) {
          if (mixed_from < i) add(mixed_from, i, opaque, false);
          add(i, j, opaque, true);
          mixed_from = j;
        }
        i = j;
      }
      if (mixed_from < x) add(mixed_from, x, opaque, false);
    }
  }
  p->row_first[p->h] = static_cast<uint32_t>(p->runs.size());
  p->runs.shrink_to_fit();
  int64_t opaque_pixels = 0;
  for (const Picture::Run& run : p->runs) opaque_pixels += run.opaque ? run.len : 0;
  p->opaque = opaque_pixels == static_cast<int64_t>(p->w) * p->h;
  std::vector<uint32_t> px;
  px.reserve(count);
  for (int y = 0; y < p->h; ++y) {
    const uint32_t* row = src + static_cast<size_t>(y) * stride;
    for (uint32_t r = p->row_first[y]; r < p->row_first[y + 1]; ++r) {
      const Picture::Run& run = p->runs[r];
      if (run.solid) {
        px.push_back(row[run.x]);
      } else {
        px.insert(px.end(), row + run.x, row + run.x + run.len);
      }
    }
  }
  p->px = std::move(px);
}

}  // namespace

std::unique_ptr<Picture> PackPicture(int w, int h, const uint32_t* premultiplied, int stride) {
  auto p = std::make_unique<Picture>();
  p->w = w;
  p->h = h;
  Pack(p.get(), premultiplied, stride);
  return p;
}

std::vector<uint32_t> Unpack(const Picture& p) {
  std::vector<uint32_t> full(static_cast<size_t>(p.w) * p.h, 0);
  for (int y = 0; y < p.h; ++y) {
    for (uint32_t r = p.row_first[y]; r < p.row_first[y + 1]; ++r) {
      const Picture::Run& run = p.runs[r];
      uint32_t* out = full.data() + static_cast<size_t>(y) * p.w + run.x;
      if (run.solid) {
        std::fill(out, out + run.len, p.px[run.offset]);
      } else {
        memcpy(out, p.px.data() + run.offset, static_cast<size_t>(run.len) * 4);
      }
    }
  }
  return full;
}

uint32_t* Scratch::Get(size_t n) {
  if (n > size) {
    // At least twice as large each time, so that growing through many
    // pictures touches fresh memory only a few times; not zero-filled, as
    // every pixel is written before it is read.
    size = std::max(n, 2 * size);
    px.reset();
    px.reset(new uint32_t[size]);
  }
  return px.get();
}

std::unique_ptr<Picture> Premultiply(int w, int h, const uint32_t* pixels, int stride, bool apply_colour_key,
                                     bool swap_rb) {
  Scratch scratch;
  uint32_t* px = scratch.Get(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * stride;
    uint32_t* out = px + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      uint32_t s = in[x];
      if (swap_rb) s = (s & 0xFF00FF00u) | ((s >> 16) & 0xFFu) | ((s & 0xFFu) << 16);
      out[x] = Premultiplied(s, apply_colour_key);
    }
  }
  return PackPicture(w, h, px, w);
}

std::unique_ptr<Picture> MakePicture(int w, int h, const uint32_t* argb, int stride_pixels,
                                     bool apply_colour_key) {
  return Premultiply(w, h, argb, stride_pixels, apply_colour_key, false);
}

void Compose(Picture* dst, const Picture& src, int x, int y) {
  std::vector<uint32_t> d = Unpack(*dst);
  const std::vector<uint32_t> s = Unpack(src);
  for (int sy = std::max(0, -y); sy < src.h && y + sy < dst->h; ++sy) {
    for (int sx = std::max(0, -x); sx < src.w && x + sx < dst->w; ++sx) {
      uint32_t& px = d[static_cast<size_t>(y + sy) * dst->w + x + sx];
      px = Over(s[static_cast<size_t>(sy) * src.w + sx], px);
    }
  }
  Pack(dst, d.data(), dst->w);
}

}  // namespace platform::internal
