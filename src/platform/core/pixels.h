// Pixel arithmetic of the software compositor: premultiplied 0xAARRGGBB
// pixels laid over each other, scaled by a blend level, in spans. The spans
// step four pixels at a time with SSE2 and eight with AVX2 where the
// processor has it; every path gives the same pixels.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define POLONGA_WIDE_SPANS 1
#endif

namespace platform::internal {

// Source-over of a premultiplied pixel onto a destination pixel (exact
// rounding of x * (255 - a) / 255 per channel).
inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t ia = 255u - (s >> 24);
  uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return s + (rb | ag);
}

// A premultiplied pixel times level / 255 (all four channels).
inline uint32_t Scale(uint32_t s, uint32_t level) {
  uint32_t rb = (s & 0x00FF00FFu) * level + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((s >> 8) & 0x00FF00FFu) * level + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// n copies of one pixel.
void FillPixels(uint32_t* dst, int n, uint32_t colour);
// Opaque pixels at level < 255: src * level + dst * (255 - level), the same
// result as Over(Scale(src, level), dst) without per-pixel alpha.
void FadeOpaqueSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t level);
// Premultiplied pixels at a level laid over dst.
void BlendSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t level);
// n pixels of one colour, drawn as a run of that many equal pixels would be:
// the colour at the blend level, s, over each pixel d gives s + d * (255 -
// alpha of s) / 255, with the rounding of Over.
void DrawSolidSpan(uint32_t* dst, uint32_t colour, int n, uint32_t level);

// Whether spans step eight pixels at a time: on where the processor has
// AVX2 (the pixels are the same either way; a test turns it off to compare).
bool& WideSpans();

#if defined(POLONGA_WIDE_SPANS)
// The spans eight pixels at a time (pixels_avx2.cpp). Each returns how many
// pixels it did: the most whole steps of eight.
namespace wide {
int FadeOpaque(uint32_t* dst, const uint32_t* src, int n, uint32_t level);
int Blend(uint32_t* dst, const uint32_t* src, int n, uint32_t level);
int Solid(uint32_t* dst, uint32_t s, uint32_t keep, int n);
}  // namespace wide
#endif

}  // namespace platform::internal
