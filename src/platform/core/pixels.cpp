// The pixel loops are compiled optimised in every build type: the debug and
// sanitizer builds run long headless replays whose time is spent here.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "platform/core/pixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::internal {

bool& WideSpans() {
#if defined(POLONGA_WIDE_SPANS)
  static bool on = __builtin_cpu_supports("avx2");
#else
  static bool on = false;
#endif
  return on;
}

namespace {

#if defined(__SSE2__)
// x * m / 255 with exact rounding, for 16-bit lanes holding 8-bit values.
// ((t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t.)
inline __m128i MulDiv255(__m128i x, __m128i m) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, m), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Four pixels times one factor in 0..255 (all four channels).
inline __m128i MulPixelsBy(__m128i px, __m128i f16) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = MulDiv255(_mm_unpacklo_epi8(px, zero), f16);
  const __m128i hi = MulDiv255(_mm_unpackhi_epi8(px, zero), f16);
  return _mm_packus_epi16(lo, hi);
}

// Four pixels times their own per-pixel factor f (8-bit, in bits 0..7 of each
// 32-bit lane), all four channels.
inline __m128i MulPixels(__m128i px, __m128i f) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i f2 = _mm_or_si128(f, _mm_slli_epi32(f, 16));
  const __m128i lo = MulDiv255(_mm_unpacklo_epi8(px, zero), _mm_unpacklo_epi32(f2, f2));
  const __m128i hi = MulDiv255(_mm_unpackhi_epi8(px, zero), _mm_unpackhi_epi32(f2, f2));
  return _mm_packus_epi16(lo, hi);
}

inline __m128i Over4(__m128i s, __m128i d) {
  const __m128i ia = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
  return _mm_add_epi8(s, MulPixels(d, ia));
}
#endif

}  // namespace

// n copies of one pixel (four at a time where the machine can).
void FillPixels(uint32_t* dst, int n, uint32_t colour) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
#endif
  for (; i < n; ++i) dst[i] = colour;
}

void FadeOpaqueSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t level) {
  int i = 0;
#if defined(POLONGA_WIDE_SPANS)
  if (n >= 8 && WideSpans()) i = wide::FadeOpaque(dst, src, n, level);
#endif
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(255 - level));
  const __m128i take = _mm_set1_epi16(static_cast<int16_t>(level));
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_add_epi8(MulPixelsBy(sv, take), MulPixelsBy(dv, keep)));
  }
#endif
  for (; i < n; ++i) dst[i] = Over(Scale(src[i], level), dst[i]);
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t level) {
  int i = 0;
#if defined(POLONGA_WIDE_SPANS)
  if (n >= 8 && WideSpans()) i = wide::Blend(dst, src, n, level);
#endif
#if defined(__SSE2__)
  const __m128i lv = _mm_set1_epi32(static_cast<int>(level));
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if (level < 255) s = MulPixels(s, lv);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Over4(s, d));
  }
#endif
  if (level >= 255) {
    for (; i < n; ++i) dst[i] = Over(src[i], dst[i]);
  } else {
    for (; i < n; ++i) dst[i] = Over(Scale(src[i], level), dst[i]);
  }
}

void DrawSolidSpan(uint32_t* dst, uint32_t colour, int n, uint32_t level) {
  const uint32_t s = level >= 255 ? colour : Scale(colour, level);
  const uint32_t keep = 255u - (s >> 24);
  if (keep == 0) {
    FillPixels(dst, n, s);
    return;
  }
  int i = 0;
#if defined(POLONGA_WIDE_SPANS)
  if (n >= 8 && WideSpans()) i = wide::Solid(dst, s, keep, n);
#endif
#if defined(__SSE2__)
  const __m128i sv = _mm_set1_epi32(static_cast<int>(s));
  const __m128i kv = _mm_set1_epi16(static_cast<int16_t>(keep));
  for (; i + 4 <= n; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(p, _mm_add_epi8(sv, MulPixelsBy(_mm_loadu_si128(p), kv)));
  }
#endif
  for (; i < n; ++i) dst[i] = Over(s, dst[i]);
}

}  // namespace platform::internal
