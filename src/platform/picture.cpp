// Pictures: loading PNG ".data" files, cutting them into frames, and the
// software drawing onto the logical screen that both back ends share.
//
// Every picture is converted once at load to premultiplied 0xAARRGGBB with the
// colour key (255, 255, 254) made fully transparent, and each row is split into
// runs of opaque and translucent pixels, so that a draw copies opaque runs,
// blends translucent ones and skips the transparent rest.
// The pixel loops are compiled optimised in every build type: the debug and
// sanitizer builds run long headless replays whose time is spent here.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define POLONGA_WIDE_SPANS 1
#endif

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "platform/core/files.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/png_file.h"

namespace platform {
namespace internal {

bool& WideSpans() {
#if defined(POLONGA_WIDE_SPANS)
  static bool on = __builtin_cpu_supports("avx2");
#else
  static bool on = false;
#endif
  return on;
}

namespace {

constexpr uint32_t kColourKey = 0xFFFFFEu;
constexpr int kMaxCanvasSide = 8192;
// A picture file larger than this is left to the general loader.
constexpr size_t kLargestPictureFile = 256u * 1024u * 1024u;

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

// n copies of one pixel (four at a time where the machine can).
inline void FillPixels(uint32_t* dst, int n, uint32_t colour) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
#endif
  for (; i < n; ++i) dst[i] = colour;
}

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

#if defined(POLONGA_WIDE_SPANS)
// The same spans eight pixels at a time, on processors with AVX2 (chosen
// when the program starts). Each step is the four-pixel step above on twice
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

WIDE inline __m256i Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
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
#endif

// Opaque pixels at level < 255: src * level + dst * (255 - level), the same
// result as Over(Scale(src, level), dst) without per-pixel alpha.
inline void FadeOpaqueSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t level) {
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

inline void BlendSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t level) {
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

// Frames decoded ahead of their load (PrefetchPictures).
struct Prefetched {
  std::string path;
  int total, across, down, w, h;
  Frames frames;
};

struct PictureStore {
  std::unordered_map<int, std::unique_ptr<Picture>> pictures;
  int next_handle = 1;
  std::vector<Prefetched> prefetched;
  // Off-screen pictures made with CreateCanvas: their whole raster, drawn
  // into while they are the draw target; the picture of the same handle is
  // packed from it when drawing there ends.
  std::unordered_map<int, std::vector<uint32_t>> canvases;
};

PictureStore& Store() {
  static PictureStore store;
  return store;
}

// The picture of a handle as it is stored (an off-screen picture drawn into
// since it was last packed is stale).
Picture* Lookup(int handle) {
  if (handle <= 0) return nullptr;
  auto& pictures = Store().pictures;
  auto it = pictures.find(handle);
  return it == pictures.end() ? nullptr : it->second.get();
}

std::unique_ptr<Picture> PackPicture(int w, int h, const uint32_t* premultiplied, int stride);

// The picture of a handle, ready to draw: an off-screen picture drawn into
// is packed from its raster first.
const Picture* Find(int handle) {
  Picture* p = Lookup(handle);
  if (p && p->stale) {
    auto canvas = Store().canvases.find(handle);
    if (canvas == Store().canvases.end()) return nullptr;
    *p = std::move(*PackPicture(p->w, p->h, canvas->second.data(), p->w));
  }
  return p;
}

int Add(std::unique_ptr<Picture> picture) {
  PictureStore& store = Store();
  const int handle = store.next_handle++;
  store.pictures[handle] = std::move(picture);
  return handle;
}

// Loads a PNG as 32-bit pixels with alpha, straight (not premultiplied):
// ARGB8888, or ABGR8888 as decoded (`swap_rb`), which saves a converted copy.
// With `log`, a failure writes one log line.
SDL_Surface* LoadPixels(const char* game_path, bool log, bool* swap_rb) {
  const std::string path = ResolvePath(game_path);
  // Read whole first: a PNG declaring more pixels than it can hold is refused
  // before the loader allocates them.
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, kLargestPictureFile, &file)) {
    if (log) Log("picture %s: cannot load: it cannot be read", path.c_str());
    return nullptr;
  }
  if (!internal::PngSizeFits(file.data(), file.size())) {
    if (log) Log("picture %s: cannot load: it declares a size it cannot hold", path.c_str());
    return nullptr;
  }
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  if (!loaded) {
    if (log) Log("picture %s: cannot load: %s", path.c_str(), IMG_GetError());
    return nullptr;
  }
  *swap_rb = false;
  if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) return loaded;
  if (loaded->format->format == SDL_PIXELFORMAT_ABGR8888) {
    *swap_rb = true;
    return loaded;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb && log) Log("picture %s: cannot convert: %s", path.c_str(), SDL_GetError());
  return argb;
}

}  // namespace

namespace {

// A stretch of at least this many equal pixels is kept as one pixel.
constexpr int kSolidRun = 24;

// Straight-alpha 0xAARRGGBB as premultiplied; the colour key, when asked,
// fully transparent.
inline uint32_t Premultiplied(uint32_t s, bool apply_colour_key) {
  const uint32_t a = s >> 24;
  if (a == 0 || (apply_colour_key && (s & 0xFFFFFFu) == kColourKey)) return 0;
  if (a == 255) return s;
  return Scale(s | 0xFF000000u, a);
}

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

std::unique_ptr<Picture> PackPicture(int w, int h, const uint32_t* premultiplied, int stride) {
  auto p = std::make_unique<Picture>();
  p->w = w;
  p->h = h;
  Pack(p.get(), premultiplied, stride);
  return p;
}

}  // namespace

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

namespace {

// Straight-alpha pixels (ABGR8888 when `swap_rb`) premultiplied into a
// picture.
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

}  // namespace

std::unique_ptr<Picture> MakePicture(int w, int h, const uint32_t* argb, int stride_pixels,
                                     bool apply_colour_key) {
  return Premultiply(w, h, argb, stride_pixels, apply_colour_key, false);
}

bool DecodeFramesSdl(const char* game_path, int total, int across, int w, int h, bool log, Frames* frames) {
  frames->clear();
  bool swap_rb = false;
  SDL_Surface* surface = LoadPixels(game_path, log, &swap_rb);
  if (!surface) return false;
  SDL_LockSurface(surface);
  const uint32_t* pixels = static_cast<const uint32_t*>(surface->pixels);
  const int stride = surface->pitch / 4;
  bool ok = true;
  if (total == 0) {
    frames->push_back(Premultiply(surface->w, surface->h, pixels, stride, true, swap_rb));
  } else {
    // Every frame asked for must lie inside the picture.
    const int rows = (total + across - 1) / across;
    const int cols = std::min(total, across);
    if (static_cast<int64_t>(cols) * w > surface->w || static_cast<int64_t>(rows) * h > surface->h) {
      if (log) {
        Log("picture %s: %d x %d is smaller than %d frames of %d x %d, %d across", game_path, surface->w,
            surface->h, total, w, h, across);
      }
      ok = false;
    } else {
      for (int i = 0; i < total; ++i) {
        const int fx = (i % across) * w;
        const int fy = (i / across) * h;
        frames->push_back(Premultiply(w, h, pixels + static_cast<size_t>(fy) * stride + fx, stride, true, swap_rb));
      }
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return ok;
}

namespace {

enum class Direct { kDone, kTooSmall, kOtherwise };

// Decodes a plain PNG band by band: only one row of frames is held at a
// time, never the whole sheet, in `scratch`. kOtherwise leaves the file to the
// general loader (another kind of PNG, or a broken one).
Direct DecodePngDirect(const char* game_path, int total, int across, int w, int h, Frames* frames,
                       int* image_w, int* image_h, Scratch* scratch) {
  std::vector<uint8_t> file;
  PngReader png;
  if (!ReadWholeFile(ResolvePath(game_path), kLargestPictureFile, &file) || !png.Open(file.data(), file.size()))
    return Direct::kOtherwise;
  const int iw = png.width(), ih = png.height();
  *image_w = iw;
  *image_h = ih;
  // The next `count` rows, premultiplied with the colour key applied.
  auto read = [&](int count) -> uint32_t* {
    const size_t n = static_cast<size_t>(iw) * count;
    uint32_t* band = scratch->Get(n);
    // Row by row, each converted while it is still in the cache.
    for (int y = 0; y < count; ++y) {
      uint32_t* row = band + static_cast<size_t>(y) * iw;
      if (!png.ReadRows(row, 1)) return nullptr;
      for (int x = 0; x < iw; ++x) row[x] = Premultiplied(row[x], true);
    }
    return band;
  };
  if (total == 0) {
    const uint32_t* band = read(ih);
    if (!band) return Direct::kOtherwise;
    frames->push_back(PackPicture(iw, ih, band, iw));
    return Direct::kDone;
  }
  const int rows = (total + across - 1) / across;
  const int cols = std::min(total, across);
  if (static_cast<int64_t>(cols) * w > iw || static_cast<int64_t>(rows) * h > ih) return Direct::kTooSmall;
  for (int r = 0; r < rows; ++r) {
    const uint32_t* band = read(h);
    if (!band) {
      frames->clear();
      return Direct::kOtherwise;
    }
    for (int c = 0; c < across && r * across + c < total; ++c)
      frames->push_back(PackPicture(w, h, band + static_cast<size_t>(c) * w, iw));
  }
  return Direct::kDone;
}

}  // namespace

bool DecodeFrames(const char* game_path, int total, int across, int /*down*/, int w, int h, bool log,
                  Frames* frames, Scratch* scratch) {
  frames->clear();
  int iw = 0, ih = 0;
  Scratch own;
  switch (DecodePngDirect(game_path, total, across, w, h, frames, &iw, &ih, scratch ? scratch : &own)) {
    case Direct::kDone:
      return true;
    case Direct::kTooSmall:
      if (log) {
        Log("picture %s: %d x %d is smaller than %d frames of %d x %d, %d across", game_path, iw, ih, total, w,
            h, across);
      }
      return false;
    case Direct::kOtherwise:
      break;
  }
  frames->clear();
  // SDL keeps its error text per thread and never frees it for a thread it
  // did not start: off the main thread, what the direct reader cannot take is
  // left to the picture's own load.
  if (!log) return false;
  return DecodeFramesSdl(game_path, total, across, w, h, log, frames);
}

bool TakePrefetched(const char* game_path, int total, int across, int down, int w, int h,
                    Frames* frames) {
  auto& list = Store().prefetched;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->path == game_path && it->total == total && it->across == across && it->down == down &&
        it->w == w && it->h == h) {
      const bool found = !it->frames.empty();
      *frames = std::move(it->frames);
      list.erase(it);
      return found;
    }
  }
  return false;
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

namespace {

// n pixels of one colour, drawn as a run of that many equal pixels would be:
// the colour at the blend level, s, over each pixel d gives s + d * (255 -
// alpha of s) / 255, with the rounding of Over.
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

}  // namespace

Rect Rect::Meet(const Rect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Rect Rect::Join(const Rect& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Target DrawTarget() {
  State& s = S();
  if (s.draw_target != 0) {
    auto it = Store().canvases.find(s.draw_target);
    const Picture* canvas = Lookup(s.draw_target);
    if (it != Store().canvases.end() && canvas)
      return {it->second.data(), canvas->w, canvas->h, {0, 0, canvas->w, canvas->h}};
    s.draw_target = 0;  // the picture was deleted: back to the screen
  }
  if (s.screen.empty()) return {};
  return {s.screen.data(), kScreenW, kScreenH, s.screen_clip.Meet({0, 0, kScreenW, kScreenH})};
}

void Blit(const Picture& p, int x, int y) {
  State& s = S();
  const uint32_t level = static_cast<uint32_t>(s.blend_alpha);
  const Target t = DrawTarget();
  if (level == 0 || !t.px || t.clip.Empty()) return;
  // The picture's columns and rows that fall inside the clip.
  const int64_t left = static_cast<int64_t>(t.clip.x0) - x, right = static_cast<int64_t>(t.clip.x1) - x;
  if (right <= 0 || left >= p.w) return;
  const int cx0 = static_cast<int>(std::max<int64_t>(left, 0));
  const int cx1 = static_cast<int>(std::min<int64_t>(right, p.w));
  const int y0 = static_cast<int>(std::max<int64_t>(0, static_cast<int64_t>(t.clip.y0) - y));
  const int y1 = static_cast<int>(std::min<int64_t>(p.h, static_cast<int64_t>(t.clip.y1) - y));
  for (int sy = y0; sy < y1; ++sy) {
    uint32_t* dst_row = t.px + static_cast<size_t>(y + sy) * t.w + x;
    for (uint32_t r = p.row_first[sy]; r < p.row_first[sy + 1]; ++r) {
      const Picture::Run& run = p.runs[r];
      const int a = std::max(run.x, cx0);
      const int b = std::min(run.x + run.len, cx1);
      if (a >= b) continue;
      if (run.solid) {
        DrawSolidSpan(dst_row + a, p.px[run.offset], b - a, level);
        continue;
      }
      // The run's pixels, indexed by picture column.
      const uint32_t* src_row = p.px.data() + run.offset - run.x;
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
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // Nearest source pixel of each destination column, sampled at pixel centres.
  static std::vector<int> columns;
  columns.resize(static_cast<size_t>(cx1 - cx0));
  for (int dx = cx0; dx < cx1; ++dx) {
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

// ---- The frame's draw commands ------------------------------------------------
//
// Draw calls are recorded, and drawn onto the logical screen when the frame
// is shown or read. Drawing in order at the end of the frame gives exactly
// the pixels that drawing at once would have given, since every command
// carries what it depends on (place, picture, blend level, text and colours)
// and pictures never change once loaded; deleting a picture first draws what
// is pending.
//
// A frame is drawn again only where it can differ from the frame on the
// screen: where its changed commands, as they were and as they are, touch the
// screen. There every command of the frame is drawn again in order, clipped
// to the place, so each pixel comes out as drawing the whole frame would make
// it; every other pixel is met by the same commands in the same order as
// before, so the screen already holds it. A frame equal to the one on the
// screen is not drawn at all.

namespace {

struct DrawCommand {
  enum Kind : int32_t { kClear, kPicture, kStretched, kText };
  int32_t kind;
  int32_t x1, y1, x2, y2;
  int32_t handle;  // picture or font
  int32_t alpha;
  uint32_t colour, edge;  // clear: background; text: colour and edge
  uint32_t text_at, text_len;
  bool operator==(const DrawCommand&) const = default;
};

struct DrawList {
  std::vector<DrawCommand> commands;
  std::string texts;
  // Where each command can touch the screen, worked out when it is drawn.
  std::vector<Rect> bounds;
  void Clear() {
    commands.clear();
    texts.clear();
    bounds.clear();
  }
};

struct FrameRecord {
  DrawList pending;        // recorded since the last clear
  size_t drawn = 0;        // how many of them are on the screen
  bool from_clear = false; // pending starts with a clear
  DrawList on_screen;      // the whole list whose result the screen holds
  bool on_screen_valid = false;
  bool skip_equal = true;
  headless::FrameCounts counts;
  // The screen as the first `layer_at` commands of the frame on the screen
  // leave it, kept while frames change only after them (a fade over a still
  // scene): such a frame starts from it instead of from its clear. 0: none.
  std::vector<uint32_t> layer;
  size_t layer_at = 0;
  // The first command in which the frame on the screen differed from the
  // one before it (0 when it was drawn whole).
  size_t changed_from = 0;
};

FrameRecord& Frame() {
  static FrameRecord frame;
  return frame;
}

constexpr Rect kWholeScreen{0, 0, kScreenW, kScreenH};
// At most this many separate places of a frame are drawn again; beyond, the
// smallest rectangle holding them all is.
constexpr size_t kMaxPlaces = 8;

void Record(const DrawCommand& command) { Frame().pending.commands.push_back(command); }

// Command i of `a` does what command j of `b` does.
bool SameCommand(const DrawList& a, size_t i, const DrawList& b, size_t j) {
  const DrawCommand& c = a.commands[i];
  DrawCommand d = b.commands[j];
  if (c.kind == DrawCommand::kText && d.kind == DrawCommand::kText) {
    if (c.text_len != d.text_len || a.texts.compare(c.text_at, c.text_len, b.texts, d.text_at, d.text_len) != 0)
      return false;
    d.text_at = c.text_at;
  }
  return c == d;
}

// The part of the screen a command can touch (empty when it draws nothing).
Rect Bounds(const DrawCommand& c, const std::string& texts) {
  auto on_screen = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    auto column = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kScreenW)); };
    auto row = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kScreenH)); };
    return Rect{column(x0), row(y0), column(x1), row(y1)};
  };
  if (c.kind == DrawCommand::kClear) return kWholeScreen;
  if (c.alpha <= 0) return {};
  switch (c.kind) {
    case DrawCommand::kPicture:
      if (const Picture* p = Find(c.handle))
        return on_screen(c.x1, c.y1, static_cast<int64_t>(c.x1) + p->w, static_cast<int64_t>(c.y1) + p->h);
      break;
    case DrawCommand::kStretched:
      if (Find(c.handle)) return on_screen(c.x1, c.y1, c.x2, c.y2);
      break;
    case DrawCommand::kText: {
      int dy = 0;
      if (const Picture* p = TextPicture(c.handle, texts.c_str() + c.text_at, c.colour, c.edge, &dy)) {
        const int64_t top = static_cast<int64_t>(c.y1) + dy;
        return on_screen(c.x1, top, static_cast<int64_t>(c.x1) + p->w, top + p->h);
      }
      break;
    }
  }
  return {};
}

// Adds a place to be drawn again, joined with those it meets.
void AddPlace(std::vector<Rect>* places, Rect r) {
  if (r.Empty()) return;
  for (size_t i = 0; i < places->size();) {
    if ((*places)[i].Meet(r).Empty()) {
      ++i;
      continue;
    }
    r = r.Join((*places)[i]);
    places->erase(places->begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  places->push_back(r);
  if (places->size() > kMaxPlaces) {
    Rect all;
    for (const Rect& p : *places) all = all.Join(p);
    places->assign(1, all);
  }
}

// The places where the screen drawn from `now` can differ from the screen
// drawn from `before`: those of the commands that differ, matched one for one
// when the lists are as long, else around their common start and end.
// `first` is where the two lists first differ.
std::vector<Rect> Changes(const DrawList& before, const DrawList& now, size_t* first) {
  std::vector<Rect> places;
  const size_t m = before.commands.size(), n = now.commands.size();
  size_t head = 0;
  while (head < m && head < n && SameCommand(before, head, now, head)) ++head;
  *first = head;
  if (m == n) {
    for (size_t i = head; i < n; ++i) {
      if (SameCommand(before, i, now, i)) continue;
      AddPlace(&places, before.bounds[i]);
      AddPlace(&places, now.bounds[i]);
    }
    return places;
  }
  size_t tail = 0;
  while (tail < m - head && tail < n - head && SameCommand(before, m - 1 - tail, now, n - 1 - tail)) ++tail;
  for (size_t i = head; i < m - tail; ++i) AddPlace(&places, before.bounds[i]);
  for (size_t i = head; i < n - tail; ++i) AddPlace(&places, now.bounds[i]);
  return places;
}

void Run(const DrawCommand& c, const std::string& texts) {
  State& s = S();
  switch (c.kind) {
    case DrawCommand::kClear: {
      const Rect r = s.screen_clip.Meet(kWholeScreen);
      for (int y = r.y0; y < r.y1; ++y)
        FillPixels(s.screen.data() + static_cast<size_t>(y) * kScreenW + r.x0, r.x1 - r.x0, c.colour);
      break;
    }
    case DrawCommand::kPicture:
      if (const Picture* p = Find(c.handle)) {
        s.blend_alpha = c.alpha;
        Blit(*p, c.x1, c.y1);
      }
      break;
    case DrawCommand::kStretched:
      if (const Picture* p = Find(c.handle)) {
        s.blend_alpha = c.alpha;
        BlitStretched(*p, c.x1, c.y1, c.x2, c.y2);
      }
      break;
    case DrawCommand::kText:
      s.blend_alpha = c.alpha;
      DrawTextNow(c.x1, c.y1, texts.c_str() + c.text_at, c.colour, c.handle, c.edge);
      break;
  }
}

// The last of commands [from, to) that hides all that lies under it in
// `place` (a whole opaque picture drawn over all of it), or `to` for none.
size_t LastCover(const DrawList& list, size_t from, size_t to, const Rect& place) {
  for (size_t i = to; i-- > from;) {
    const DrawCommand& c = list.commands[i];
    if (c.kind != DrawCommand::kPicture || c.alpha < 255 || !list.bounds[i].Contains(place)) continue;
    const Picture* p = Find(c.handle);
    if (p && p->opaque) return i;
  }
  return to;
}

// Draws commands [from, to) of `list` that meet `place`, clipped to it,
// from the last of them that hides what lies under it. Where none does and
// `under` is given, the place is first laid from it (a screen as the
// commands before `from` leave it).
void DrawPlace(const DrawList& list, size_t from, size_t to, const Rect& place, const uint32_t* under = nullptr) {
  const size_t cover = LastCover(list, from, to, place);
  if (cover < to) {
    from = cover;
  } else if (under) {
    for (int y = place.y0; y < place.y1; ++y) {
      const size_t at = static_cast<size_t>(y) * kScreenW + place.x0;
      memcpy(S().screen.data() + at, under + at, static_cast<size_t>(place.x1 - place.x0) * 4);
    }
  }
  S().screen_clip = place;
  for (size_t i = from; i < to; ++i) {
    if (!list.bounds[i].Meet(place).Empty()) Run(list.commands[i], list.texts);
  }
  S().screen_clip = kWholeScreen;
}

}  // namespace

void RecordClear(uint32_t background) {
  FrameRecord& f = Frame();
  // The screen keeps what was drawn of the last list; what was recorded and
  // not drawn would be cleared away unseen.
  if (f.drawn == f.pending.commands.size() && f.from_clear) {
    std::swap(f.on_screen, f.pending);
    f.on_screen_valid = true;
  } else if (f.drawn > 0) {
    f.on_screen_valid = false;
  }
  f.pending.Clear();
  f.drawn = 0;
  f.from_clear = true;
  DrawCommand c{};
  c.kind = DrawCommand::kClear;
  c.colour = background;
  Record(c);
}

void RecordText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour) {
  DrawList& list = Frame().pending;
  DrawCommand c{};
  c.kind = DrawCommand::kText;
  c.x1 = x;
  c.y1 = y;
  c.handle = font;
  c.alpha = S().blend_alpha;
  c.colour = colour;
  c.edge = edge_colour;
  c.text_at = static_cast<uint32_t>(list.texts.size());
  c.text_len = static_cast<uint32_t>(strlen(sjis));
  list.texts.append(sjis, c.text_len + 1);
  Record(c);
}

bool FlushFrame() {
  FrameRecord& f = Frame();
  State& s = S();
  DrawList& list = f.pending;
  const size_t n = list.commands.size();
  if (f.drawn == n) return false;
  for (size_t i = list.bounds.size(); i < n; ++i) list.bounds.push_back(Bounds(list.commands[i], list.texts));
  std::vector<Rect> places{kWholeScreen};
  size_t first = 0;  // the first command that changed (0: drawn whole)
  if (f.drawn == 0 && f.from_clear && f.on_screen_valid && f.skip_equal) {
    places = Changes(f.on_screen, list, &first);
    if (places.empty()) {
      f.drawn = n;
      ++f.counts.skipped;
      return false;
    }
  }
  // The layer holds for this frame only if nothing under it changed.
  if (first == 0 || f.layer_at > first) f.layer_at = 0;
  const int level = s.blend_alpha;
  const int target = s.draw_target;
  s.draw_target = 0;  // the recorded frame belongs to the screen
  if (f.layer_at > 0) {
    for (const Rect& place : places) DrawPlace(list, f.layer_at, n, place, f.layer.data());
  } else if (first > 1 && first == f.changed_from && places.size() == 1 && places[0].Contains(kWholeScreen) &&
             LastCover(list, first, n, kWholeScreen) == n) {
    // The same command changes the whole screen again, and more than the
    // clear lies under it: keep that for the frames after.
    DrawPlace(list, 0, first, kWholeScreen);
    f.layer.assign(s.screen.begin(), s.screen.end());
    f.layer_at = first;
    DrawPlace(list, first, n, kWholeScreen);
  } else {
    for (const Rect& place : places) DrawPlace(list, f.drawn, n, place);
  }
  s.draw_target = target;
  s.blend_alpha = level;
  f.changed_from = first;
  f.drawn = n;
  ++f.counts.drawn;
  return true;
}

void DrawTextNow(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour) {
  int dy = 0;
  if (const Picture* p = TextPicture(font, sjis, colour, edge_colour, &dy)) Blit(*p, x, y + dy);
}

bool WritePngFile(const std::string& path, int w, int h, const uint32_t* px) {
  std::string why;
  if (WriteFileWith(path, [&](FILE* out) { return WriteRgbPng(out, w, h, px, w); }, &why)) return true;
  Log("picture %s: cannot save: %s", path.c_str(), why.c_str());
  return false;
}

void ForgetFrame() {
  FrameRecord& f = Frame();
  f.layer_at = 0;
  f.pending.Clear();
  f.drawn = 0;
  f.from_clear = false;
  f.on_screen_valid = false;
}

void InitPictures() {
  IMG_Init(IMG_INIT_PNG);
  // Large blocks (decoded files, big pictures) go straight to the system and
  // back, instead of leaving holes in the heap from one town to the next.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  Store().prefetched.clear();
  Store().canvases.clear();
  S().draw_target = 0;
  ForgetFrame();
  Frame().counts = {};
  Frame().skip_equal = true;
  Store().pictures.clear();
  Store().next_handle = 1;
}

void ShutdownPictures() {
  ForgetFrame();
  Store().prefetched.clear();
  Store().pictures.clear();
  IMG_Quit();
}

}  // namespace internal

using internal::S;

int LoadPicture(const char* game_path) {
  if (!game_path) return -1;
  internal::Frames frames;
  if (!internal::TakePrefetched(game_path, 0, 0, 0, 0, 0, &frames) &&
      !internal::DecodeFrames(game_path, 0, 0, 0, 0, 0, true, &frames)) {
    return -1;
  }
  return internal::Add(std::move(frames[0]));
}

int LoadDividedPicture(const char* game_path, int total, int across, int down, int w, int h,
                       int32_t* out_handles) {
  if (!game_path || !out_handles || total <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0 ||
      total > across * down) {
    Log("picture %s: bad frame grid (%d frames, %d x %d of %d x %d)", game_path ? game_path : "(null)",
        total, across, down, w, h);
    return -1;
  }
  internal::Frames frames;
  if (!internal::TakePrefetched(game_path, total, across, down, w, h, &frames) &&
      !internal::DecodeFrames(game_path, total, across, down, w, h, true, &frames)) {
    return -1;
  }
  for (int i = 0; i < total; ++i) out_handles[i] = internal::Add(std::move(frames[static_cast<size_t>(i)]));
  return 0;
}

void PrefetchPictures(const PictureFile* files, int count) {
  internal::PictureStore& store = internal::Store();
  store.prefetched.clear();
  if (!files || count <= 0) return;
  store.prefetched.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const PictureFile& f = files[i];
    internal::Prefetched& entry = store.prefetched[static_cast<size_t>(i)];
    entry.path = f.path ? f.path : "";
    entry.total = f.total;
    entry.across = f.across;
    entry.down = f.down;
    entry.w = f.w;
    entry.h = f.h;
  }
  // Each worker takes the next file until none is left. A file that fails is
  // left empty; its own load then tries again and logs why.
  std::atomic<size_t> next{0};
  auto work = [&store, &next] {
    internal::Scratch scratch;
    for (size_t i = next++; i < store.prefetched.size(); i = next++) {
      internal::Prefetched& e = store.prefetched[i];
      if (e.path.empty()) continue;
      if (!internal::DecodeFrames(e.path.c_str(), e.total, e.across, e.down, e.w, e.h, false, &e.frames, &scratch))
        e.frames.clear();
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
#ifdef __EMSCRIPTEN__
  const size_t helpers = 0;  // the browser build has no threads
  (void)cores;
#else
  const size_t helpers = std::min<size_t>(cores, store.prefetched.size()) - 1;
#endif
  std::vector<std::thread> threads;
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

void DeletePicture(int handle) {
  if (handle <= 0) return;
  auto& pictures = internal::Store().pictures;
  auto it = pictures.find(handle);
  if (it == pictures.end()) return;
  // What was drawn with it before stays drawn, and the next frame is drawn
  // in full.
  internal::FlushFrame();
  internal::ForgetFrame();
  if (S().draw_target == handle) S().draw_target = 0;
  internal::Store().canvases.erase(handle);
  pictures.erase(it);
}

int CreateCanvas(int w, int h, int r, int g, int b) {
  if (w <= 0 || h <= 0 || w > internal::kMaxCanvasSide || h > internal::kMaxCanvasSide) {
    Log("picture: no off-screen picture of %d x %d", w, h);
    return -1;
  }
  const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
                          (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
                          static_cast<uint32_t>(std::clamp(b, 0, 255));
  // Packed when first drawn, if ever: most are only drawn into and saved.
  auto picture = std::make_unique<internal::Picture>();
  picture->w = w;
  picture->h = h;
  picture->stale = true;
  const int handle = internal::Add(std::move(picture));
  internal::Store().canvases[handle] = std::vector<uint32_t>(static_cast<size_t>(w) * h, colour);
  return handle;
}

void SetDrawTarget(int handle) {
  internal::State& s = S();
  if (handle == s.draw_target) return;
  // The picture drawn into until now is packed again before it is drawn
  // itself, and frames drawn with it before can no longer be matched by
  // its handle.
  if (internal::Picture* p = internal::Lookup(s.draw_target)) {
    p->stale = true;
    internal::Frame().on_screen_valid = false;
  }
  s.draw_target = internal::Store().canvases.count(handle) ? handle : 0;
}

bool SavePicturePng(int handle, const std::string& path) {
  internal::State& s = S();
  std::vector<uint32_t> unpacked;
  const uint32_t* px = nullptr;
  int w = 0, h = 0;
  if (handle == 0) {
    internal::FlushFrame();
    px = s.screen.empty() ? nullptr : s.screen.data();
    w = internal::kScreenW;
    h = internal::kScreenH;
  } else if (const internal::Picture* p = internal::Lookup(handle)) {
    auto canvas = internal::Store().canvases.find(handle);
    if (canvas != internal::Store().canvases.end()) {
      px = canvas->second.data();
    } else {
      unpacked = internal::Unpack(*p);
      px = unpacked.data();
    }
    w = p->w;
    h = p->h;
  }
  if (!px || w <= 0 || h <= 0) {
    Log("picture %s: nothing to save", path.c_str());
    return false;
  }
  // Opaque pictures only: the alpha of premultiplied pixels is dropped.
  return internal::WritePngFile(path, w, h, px);
}

bool GetPictureSize(int handle, int* w, int* h) {
  const internal::Picture* p = internal::Find(handle);
  if (w) *w = p ? p->w : 0;
  if (h) *h = p ? p->h : 0;
  return p != nullptr;
}

void DrawPicture(int x, int y, int handle) {
  const internal::Picture* p = internal::Find(handle);
  if (!p) return;
  // An off-screen picture is drawn into at once; the screen's frame is recorded.
  if (S().draw_target != 0) {
    if (handle != S().draw_target) internal::Blit(*p, x, y);
    return;
  }
  internal::DrawCommand c{};
  c.kind = internal::DrawCommand::kPicture;
  c.x1 = x;
  c.y1 = y;
  c.handle = handle;
  c.alpha = S().blend_alpha;
  internal::Record(c);
}

void DrawPictureStretched(int x1, int y1, int x2, int y2, int handle) {
  const internal::Picture* p = internal::Find(handle);
  if (!p) return;
  if (S().draw_target != 0) {
    if (handle != S().draw_target) internal::BlitStretched(*p, x1, y1, x2, y2);
    return;
  }
  internal::DrawCommand c{};
  c.kind = internal::DrawCommand::kStretched;
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  c.handle = handle;
  c.alpha = S().blend_alpha;
  internal::Record(c);
}

void SetBlendAlpha(int level) { S().blend_alpha = std::clamp(level, 0, 255); }

void SetBlendNone() { S().blend_alpha = 255; }

namespace headless {

FrameCounts GetFrameCounts() { return internal::Frame().counts; }

void SetFrameSkip(bool on) { internal::Frame().skip_equal = on; }

size_t LivePictures() { return internal::Store().pictures.size(); }

bool SaveScreenshot(const char* png_path) {
  internal::FlushFrame();
  internal::State& s = S();
  if (!png_path || s.screen.empty()) return false;
  return internal::WritePngFile(png_path, internal::kScreenW, internal::kScreenH, s.screen.data());
}

}  // namespace headless

}  // namespace platform
