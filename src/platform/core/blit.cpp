// Blits: packed pictures laid onto the draw target, plainly or stretched,
// at the blend level, clipped to the target's clip.
// The pixel loops are compiled optimised in every build type: the debug and
// sanitizer builds run long headless replays whose time is spent here.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include <algorithm>
#include <cstring>

#include "platform/core/state.h"
#include "platform/core/pixels.h"
#include "platform/core/picture_table.h"
#include "platform/core/blit.h"

namespace platform::internal {

// The overlap of the two rectangles; when they do not overlap, x0 can exceed x1 or y0 exceed y1,
// and callers test the result with Empty.
Rect Rect::Meet(const Rect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// The smallest rectangle holding both; an empty side is skipped, so joining onto an empty
// rectangle gives the other one unchanged.
Rect Rect::Join(const Rect& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void Blit(const Picture& p, int x, int y) {
  State& s = S();
  const uint32_t level = static_cast<uint32_t>(s.blend_alpha);
  const Target t = DrawTarget();
  // Nothing is drawn at blend level 0, with no target pixels, or with an empty clip.
  if (level == 0 || !t.px || t.clip.Empty()) return;
  // The picture's columns and rows that fall inside the clip.
  const int64_t left = static_cast<int64_t>(t.clip.x0) - x, right = static_cast<int64_t>(t.clip.x1) - x;
  // The clip is taken in picture columns in 64 bits so that far-off positions cannot overflow;
  // e.g. clip 0..640 with x = -10 and a 50-wide picture gives columns 10..50.
  if (right <= 0 || left >= p.w) return;
  const int cx0 = static_cast<int>(std::max<int64_t>(left, 0));
  const int cx1 = static_cast<int>(std::min<int64_t>(right, p.w));
  const int y0 = static_cast<int>(std::max<int64_t>(0, static_cast<int64_t>(t.clip.y0) - y));
  const int y1 = static_cast<int>(std::min<int64_t>(p.h, static_cast<int64_t>(t.clip.y1) - y));
  for (int sy = y0; sy < y1; ++sy) {
    // The row pointer sits at screen column x, so adding a picture column gives its screen pixel.
    uint32_t* dst_row = t.px + static_cast<size_t>(y + sy) * t.w + x;
    // Runs row_first[sy] up to row_first[sy + 1] belong to row sy; the gaps between runs stay
    // untouched.
    for (uint32_t r = p.row_first[sy]; r < p.row_first[sy + 1]; ++r) {
      const Picture::Run& run = p.runs[r];
      const int a = std::max(run.x, cx0);
      const int b = std::min(run.x + run.len, cx1);
      if (a >= b) continue;
      // A solid run stores one colour at its offset and fills the span with it.
      if (run.solid) {
        DrawSolidSpan(dst_row + a, p.px[run.offset], b - a, level);
        continue;
      }
      // The run's pixels, indexed by picture column.
      const uint32_t* src_row = p.px.data() + run.offset - run.x;
      // Opaque pixels at full level are copied as they are; below full level they are faded, and
      // other pixels are blended one by one.
      if (run.opaque && level >= 255) {
        memcpy(dst_row + a, src_row + a, static_cast<size_t>(b - a) * 4);
      } else if (run.opaque) {
        FadeOpaqueSpan(dst_row + a, src_row + a, b - a, level);
      } else {
        BlendSpan(dst_row + a, src_row + a, b - a, level);
      }
    }
  }
}

void BlitStretched(const Picture& p, int x1, int y1, int x2, int y2) {
  const int dw = x2 - x1;
  const int dh = y2 - y1;
  if (dw <= 0 || dh <= 0 || p.w <= 0 || p.h <= 0) return;
  // Same size needs no sampling, so the plain blit does it.
  if (dw == p.w && dh == p.h) {
    Blit(p, x1, y1);
    return;
  }
  State& s = S();
  const uint32_t level = static_cast<uint32_t>(s.blend_alpha);
  const Target t = DrawTarget();
  if (level == 0 || !t.px) return;
  const int cx0 = std::max(x1, t.clip.x0), cx1 = std::min(x2, t.clip.x1);
  const int cy0 = std::max(y1, t.clip.y0), cy1 = std::min(y2, t.clip.y1);
  // This also returns when the clip is empty.
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // Nearest source pixel of each destination column, sampled at pixel centres.
  static std::vector<int> columns;
  // The column table and the sampled row are static, so their storage is kept and reused from call
  // to call.
  columns.resize(static_cast<size_t>(cx1 - cx0));
  for (int dx = cx0; dx < cx1; ++dx) {
    // Centre sampling: with p.w = 100 and dw = 200, offsets 0, 1 and 2 give (1·100)/400 = 0,
    // 300/400 = 0 and 500/400 = 1, so each source column is drawn twice.
    columns[dx - cx0] =
        static_cast<int>((2 * static_cast<int64_t>(dx - x1) + 1) * p.w / (2 * static_cast<int64_t>(dw)));
  }
  static std::vector<uint32_t> sampled;
  sampled.resize(columns.size());
  for (int dy = cy0; dy < cy1; ++dy) {
    const int sy =
        static_cast<int>((2 * static_cast<int64_t>(dy - y1) + 1) * p.h / (2 * static_cast<int64_t>(dh)));
    uint32_t* dst_row = t.px + static_cast<size_t>(dy) * t.w + cx0;
    for (uint32_t r = p.row_first[sy]; r < p.row_first[sy + 1]; ++r) {
      const Picture::Run& run = p.runs[r];
      // Destination columns whose source column falls in the run.
      const auto first = std::lower_bound(columns.begin(), columns.end(), run.x);
      const auto last = std::lower_bound(first, columns.end(), run.x + run.len);
      const int a = static_cast<int>(first - columns.begin());
      const int n = static_cast<int>(last - first);
      if (n <= 0) continue;
      if (run.solid) {
        DrawSolidSpan(dst_row + a, p.px[run.offset], n, level);
        continue;
      }
      const uint32_t* src_row = p.px.data() + run.offset - run.x;
      // The chosen source pixels are gathered into one span, so the same copy, fade and blend
      // calls as the plain blit can draw it.
      for (int i = 0; i < n; ++i) sampled[i] = src_row[columns[a + i]];
      if (run.opaque && level >= 255) {
        memcpy(dst_row + a, sampled.data(), static_cast<size_t>(n) * 4);
      } else if (run.opaque) {
        FadeOpaqueSpan(dst_row + a, sampled.data(), n, level);
      } else {
        BlendSpan(dst_row + a, sampled.data(), n, level);
      }
    }
  }
}

}  // namespace platform::internal
