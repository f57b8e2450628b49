// The pixel loops are compiled optimised in every build type: the debug and
// sanitizer builds run long headless replays whose time is spent here.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "platform/core/pixels.h"

#if defined(POLONGA_WIDE_SPANS)
#include <immintrin.h>

namespace platform::internal {

// The same spans eight pixels at a time, on processors with AVX2 (chosen
// when the program starts). Each step is the four-pixel step of pixels.cpp on twice
// the pixels, so the pixels come out the same on every processor.
namespace wide {

#define WIDE __attribute__((target("avx2")))

WIDE inline __m256i MulDiv255(__m256i x, __m256i m) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, m), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

WIDE inline __m256i MulPixelsBy(__m256i px, __m256i f16) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = MulDiv255(_mm256_unpacklo_epi8(px, zero), f16);
  const __m256i hi = MulDiv255(_mm256_unpackhi_epi8(px, zero), f16);
  return _mm256_packus_epi16(lo, hi);
}

WIDE inline __m256i MulPixels(__m256i px, __m256i f) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i f2 = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
  const __m256i lo = MulDiv255(_mm256_unpacklo_epi8(px, zero), _mm256_unpacklo_epi32(f2, f2));
  const __m256i hi = MulDiv255(_mm256_unpackhi_epi8(px, zero), _mm256_unpackhi_epi32(f2, f2));
  return _mm256_packus_epi16(lo, hi);
}

WIDE inline __m256i Over8(__m256i s, __m256i d) {
  const __m256i ia = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
  return _mm256_add_epi8(s, MulPixels(d, ia));
}

WIDE inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
WIDE inline void Store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Each returns how many pixels it did: the most whole steps of eight.
WIDE int FadeOpaque(uint32_t* dst, const uint32_t* src, int n, uint32_t level) {
  const __m256i keep = _mm256_set1_epi16(static_cast<int16_t>(255 - level));
  const __m256i take = _mm256_set1_epi16(static_cast<int16_t>(level));
  int i = 0;
  for (; i + 8 <= n; i += 8)
    Store(dst + i, _mm256_add_epi8(MulPixelsBy(Load(src + i), take), MulPixelsBy(Load(dst + i), keep)));
  return i;
}

WIDE int Blend(uint32_t* dst, const uint32_t* src, int n, uint32_t level) {
  const __m256i lv = _mm256_set1_epi32(static_cast<int>(level));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = Load(src + i);
    if (level < 255) sv = MulPixels(sv, lv);
    Store(dst + i, Over8(sv, Load(dst + i)));
  }
  return i;
}

WIDE int Solid(uint32_t* dst, uint32_t s, uint32_t keep, int n) {
  const __m256i sv = _mm256_set1_epi32(static_cast<int>(s));
  const __m256i kv = _mm256_set1_epi16(static_cast<int16_t>(keep));
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(dst + i, _mm256_add_epi8(sv, MulPixelsBy(Load(dst + i), kv)));
  return i;
}

#undef WIDE

}  // namespace wide

}  // namespace platform::internal
#endif
