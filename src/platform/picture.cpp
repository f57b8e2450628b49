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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {
namespace internal {

namespace {

constexpr uint32_t kColourKey = 0xFFFFFEu;
constexpr int kMaxCanvasSide = 8192;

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

// Opaque pixels at level < 255: src * level + dst * (255 - level), the same
// result as Over(Scale(src, level), dst) without per-pixel alpha.
inline void FadeOpaqueSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t level) {
  int i = 0;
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

struct PictureStore {
  std::unordered_map<int, std::unique_ptr<Picture>> pictures;
  int next_handle = 1;
};

PictureStore& Store() {
  static PictureStore store;
  return store;
}

const Picture* Find(int handle) {
  if (handle <= 0) return nullptr;
  auto& pictures = Store().pictures;
  auto it = pictures.find(handle);
  return it == pictures.end() ? nullptr : it->second.get();
}

int Add(std::unique_ptr<Picture> picture) {
  PictureStore& store = Store();
  const int handle = store.next_handle++;
  store.pictures[handle] = std::move(picture);
  return handle;
}

// Loads a PNG as straight-alpha ARGB8888, logging one line on failure.
SDL_Surface* LoadArgb(const char* game_path) {
  const std::string path = ResolvePath(game_path);
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log("picture %s: cannot load: %s", path.c_str(), IMG_GetError());
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) Log("picture %s: cannot convert: %s", path.c_str(), SDL_GetError());
  return argb;
}

}  // namespace

Target DrawTarget() {
  State& s = S();
  if (s.draw_target != 0) {
    auto& pictures = Store().pictures;
    auto it = pictures.find(s.draw_target);
    if (it != pictures.end() && it->second) {
      Picture& canvas = *it->second;
      return {canvas.px.data(), canvas.w, canvas.h};
    }
    s.draw_target = 0;  // the picture was deleted: back to the screen
  }
  if (s.screen.empty()) return {};
  return {s.screen.data(), kScreenW, kScreenH};
}

void BuildRuns(Picture* p) {
  p->runs.clear();
  p->row_first.assign(static_cast<size_t>(p->h) + 1, 0);
  for (int y = 0; y < p->h; ++y) {
    p->row_first[y] = static_cast<uint32_t>(p->runs.size());
    const uint32_t* row = p->px.data() + static_cast<size_t>(y) * p->w;
    int x = 0;
    while (x < p->w) {
      const uint32_t a = row[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = a == 255;
      const int start = x;
      while (x < p->w) {
        const uint32_t b = row[x] >> 24;
        if (b == 0 || (b == 255) != opaque) break;
        ++x;
      }
      p->runs.push_back({start, x - start, opaque ? 1 : 0});
    }
  }
  p->row_first[p->h] = static_cast<uint32_t>(p->runs.size());
}

std::unique_ptr<Picture> MakePicture(int w, int h, const uint32_t* argb, int stride_pixels,
                                     bool apply_colour_key) {
  auto p = std::make_unique<Picture>();
  p->w = w;
  p->h = h;
  p->px.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = argb + static_cast<size_t>(y) * stride_pixels;
    uint32_t* dst = p->px.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const uint32_t s = src[x];
      const uint32_t a = s >> 24;
      if (a == 0 || (apply_colour_key && (s & 0xFFFFFFu) == kColourKey)) {
        dst[x] = 0;
      } else if (a == 255) {
        dst[x] = s;
      } else {
        dst[x] = Scale(s | 0xFF000000u, a);
      }
    }
  }
  BuildRuns(p.get());
  return p;
}

void Compose(Picture* dst, const Picture& src, int x, int y) {
  for (int sy = std::max(0, -y); sy < src.h && y + sy < dst->h; ++sy) {
    for (int sx = std::max(0, -x); sx < src.w && x + sx < dst->w; ++sx) {
      uint32_t& d = dst->px[static_cast<size_t>(y + sy) * dst->w + x + sx];
      d = Over(src.px[static_cast<size_t>(sy) * src.w + sx], d);
    }
  }
  BuildRuns(dst);
}

void Blit(const Picture& p, int x, int y) {
  State& s = S();
  const uint32_t level = static_cast<uint32_t>(s.blend_alpha);
  const Target t = DrawTarget();
  if (level == 0 || !t.px) return;
  const int y0 = std::max(0, -y);
  const int y1 = std::min(p.h, t.h - y);
  for (int sy = y0; sy < y1; ++sy) {
    const uint32_t* src_row = p.px.data() + static_cast<size_t>(sy) * p.w;
    uint32_t* dst_row = t.px + static_cast<size_t>(y + sy) * t.w + x;
    for (uint32_t r = p.row_first[sy]; r < p.row_first[sy + 1]; ++r) {
      const Picture::Run& run = p.runs[r];
      int a = run.x, b = run.x + run.len;
      a = std::max(a, -x);
      b = std::min(b, t.w - x);
      if (a >= b) continue;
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
  const int cx0 = std::max(x1, 0), cx1 = std::min(x2, t.w);
  const int cy0 = std::max(y1, 0), cy1 = std::min(y2, t.h);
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
    const uint32_t* src_row = p.px.data() + static_cast<size_t>(sy) * p.w;
    uint32_t* dst_row = t.px + static_cast<size_t>(dy) * t.w + cx0;
    for (uint32_t r = p.row_first[sy]; r < p.row_first[sy + 1]; ++r) {
      const Picture::Run& run = p.runs[r];
      // Destination columns whose source column falls in the run.
      const auto first = std::lower_bound(columns.begin(), columns.end(), run.x);
      const auto last = std::lower_bound(first, columns.end(), run.x + run.len);
      const int a = static_cast<int>(first - columns.begin());
      const int n = static_cast<int>(last - first);
      if (n <= 0) continue;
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

void InitPictures() {
  IMG_Init(IMG_INIT_PNG);
  S().draw_target = 0;
  Store().pictures.clear();
  Store().next_handle = 1;
}

void ShutdownPictures() {
  Store().pictures.clear();
  IMG_Quit();
}

}  // namespace internal

using internal::S;

int LoadPicture(const char* game_path) {
  if (!game_path) return -1;
  SDL_Surface* argb = internal::LoadArgb(game_path);
  if (!argb) return -1;
  SDL_LockSurface(argb);
  auto picture = internal::MakePicture(argb->w, argb->h, static_cast<const uint32_t*>(argb->pixels),
                                       argb->pitch / 4, true);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return internal::Add(std::move(picture));
}

int LoadDividedPicture(const char* game_path, int total, int across, int down, int w, int h,
                       int32_t* out_handles) {
  if (!game_path || !out_handles || total <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0 ||
      total > across * down) {
    Log("picture %s: bad frame grid (%d frames, %d x %d of %d x %d)", game_path ? game_path : "(null)",
        total, across, down, w, h);
    return -1;
  }
  SDL_Surface* argb = internal::LoadArgb(game_path);
  if (!argb) return -1;
  // Every frame asked for must lie inside the picture.
  const int rows = (total + across - 1) / across;
  const int cols = std::min(total, across);
  if (static_cast<int64_t>(cols) * w > argb->w || static_cast<int64_t>(rows) * h > argb->h) {
    Log("picture %s: %d x %d is smaller than %d frames of %d x %d, %d across", game_path, argb->w,
        argb->h, total, w, h, across);
    SDL_FreeSurface(argb);
    return -1;
  }
  SDL_LockSurface(argb);
  const uint32_t* pixels = static_cast<const uint32_t*>(argb->pixels);
  const int stride = argb->pitch / 4;
  for (int i = 0; i < total; ++i) {
    const int fx = (i % across) * w;
    const int fy = (i / across) * h;
    out_handles[i] = internal::Add(
        internal::MakePicture(w, h, pixels + static_cast<size_t>(fy) * stride + fx, stride, true));
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return 0;
}

void DeletePicture(int handle) {
  if (handle <= 0) return;
  if (S().draw_target == handle) S().draw_target = 0;
  internal::Store().pictures.erase(handle);
}

int CreateCanvas(int w, int h, int r, int g, int b) {
  if (w <= 0 || h <= 0 || w > internal::kMaxCanvasSide || h > internal::kMaxCanvasSide) {
    Log("picture: no off-screen picture of %d x %d", w, h);
    return -1;
  }
  auto canvas = std::make_unique<internal::Picture>();
  canvas->w = w;
  canvas->h = h;
  const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
                          (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
                          static_cast<uint32_t>(std::clamp(b, 0, 255));
  canvas->px.assign(static_cast<size_t>(w) * h, colour);
  internal::BuildRuns(canvas.get());
  return internal::Add(std::move(canvas));
}

void SetDrawTarget(int handle) {
  internal::State& s = S();
  if (handle == s.draw_target) return;
  // The picture drawn into until now is ready to be drawn itself.
  if (s.draw_target != 0) {
    auto& pictures = internal::Store().pictures;
    auto it = pictures.find(s.draw_target);
    if (it != pictures.end()) internal::BuildRuns(it->second.get());
  }
  s.draw_target = internal::Find(handle) ? handle : 0;
}

bool SavePicturePng(int handle, const std::string& path) {
  internal::State& s = S();
  const uint32_t* px = nullptr;
  int w = 0, h = 0;
  if (handle == 0) {
    px = s.screen.empty() ? nullptr : s.screen.data();
    w = internal::kScreenW;
    h = internal::kScreenH;
  } else if (const internal::Picture* p = internal::Find(handle)) {
    px = p->px.data();
    w = p->w;
    h = p->h;
  }
  if (!px || w <= 0 || h <= 0) {
    Log("picture %s: nothing to save", path.c_str());
    return false;
  }
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!rgb) {
    Log("picture %s: cannot save: %s", path.c_str(), SDL_GetError());
    return false;
  }
  // Opaque pictures only: the alpha of premultiplied pixels is dropped.
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, px, w * 4, SDL_PIXELFORMAT_RGB24, rgb->pixels,
                    rgb->pitch);
  const std::string temp = internal::TempNameFor(path);
  const bool written = IMG_SavePNG(rgb, temp.c_str()) == 0;
  SDL_FreeSurface(rgb);
  if (!written) {
    Log("picture %s: cannot save: %s", path.c_str(), IMG_GetError());
    std::remove(temp.c_str());
    return false;
  }
  if (!internal::CommitFile(temp, path)) {
    Log("picture %s: cannot save: %s", path.c_str(), strerror(errno));
    return false;
  }
  return true;
}

bool GetPictureSize(int handle, int* w, int* h) {
  const internal::Picture* p = internal::Find(handle);
  if (w) *w = p ? p->w : 0;
  if (h) *h = p ? p->h : 0;
  return p != nullptr;
}

void DrawPicture(int x, int y, int handle) {
  if (const internal::Picture* p = internal::Find(handle)) internal::Blit(*p, x, y);
}

void DrawPictureStretched(int x1, int y1, int x2, int y2, int handle) {
  if (const internal::Picture* p = internal::Find(handle)) internal::BlitStretched(*p, x1, y1, x2, y2);
}

void SetBlendAlpha(int level) { S().blend_alpha = std::clamp(level, 0, 255); }

void SetBlendNone() { S().blend_alpha = 255; }

namespace headless {

bool SaveScreenshot(const char* png_path) {
  internal::State& s = S();
  if (!png_path || s.screen.empty()) return false;
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, internal::kScreenW, internal::kScreenH, 24,
                                                    SDL_PIXELFORMAT_RGB24);
  if (!rgb) return false;
  SDL_ConvertPixels(internal::kScreenW, internal::kScreenH, SDL_PIXELFORMAT_ARGB8888, s.screen.data(),
                    internal::kScreenW * 4, SDL_PIXELFORMAT_RGB24, rgb->pixels, rgb->pitch);
  const bool ok = IMG_SavePNG(rgb, png_path) == 0;
  SDL_FreeSurface(rgb);
  return ok;
}

}  // namespace headless

}  // namespace platform
