// PNG files for the browser build, with libpng: the surface calls of
// sdl_subset/SDL2 that the shared picture code uses.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SDL2/SDL.h"
#include "SDL2/SDL_image.h"

namespace {

// Implements the few SDL surface and SDL_image calls the shared picture code needs, using plain
// calloc'd surfaces and libpng's simplified API. Every surface comes from NewSurface, which zeroes
// the struct and its pixels and points format at the surface's own format record; SDL_FreeSurface
// releases both. Loading yields ARGB8888 surfaces, while saving accepts only RGB24, which
// SDL_ConvertPixels produces from ARGB8888. A failing call that sets a message stores it in one
// string, returned by both SDL_GetError and IMG_GetError and overwritten by the next such failure.
std::string g_error;

SDL_Surface* NewSurface(int w, int h, Uint32 format, int bytes_per_pixel) {
  // Each side must be 1 to 32768, so the pitch is at most 32768 * 4 = 131072 and fits in an int;
  // the byte count is widened to size_t before multiplying by h.
  if (w <= 0 || h <= 0 || w > 32768 || h > 32768) return nullptr;
  auto* s = static_cast<SDL_Surface*>(calloc(1, sizeof(SDL_Surface)));
  if (!s) return nullptr;
  s->own_format.format = format;
  s->format = &s->own_format;
  s->w = w;
  s->h = h;
  s->pitch = w * bytes_per_pixel;
  s->pixels = calloc(static_cast<size_t>(s->pitch) * h, 1);
  if (!s->pixels) {
    free(s);
    return nullptr;
  }
  return s;
}

}  // namespace

const char* SDL_GetError() { return g_error.c_str(); }
const char* IMG_GetError() { return g_error.c_str(); }

void SDL_FreeSurface(SDL_Surface* surface) {
  if (!surface) return;
  free(surface->pixels);
  free(surface);
}

SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32, int w, int h, int, Uint32 format) {
  // Only RGB24 gets 3 bytes a pixel; any other format is laid out as 4. The flags and depth
  // arguments are ignored.
  const int bpp = format == SDL_PIXELFORMAT_RGB24 ? 3 : 4;
  SDL_Surface* s = NewSurface(w, h, format, bpp);
  if (!s) g_error = "out of memory";
  return s;
}

SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32) {
  // Only an ARGB8888-to-ARGB8888 copy is done, row by row through each surface's pitch.
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || format != SDL_PIXELFORMAT_ARGB8888) {
    g_error = "unsupported conversion";
    return nullptr;
  }
  SDL_Surface* copy = NewSurface(surface->w, surface->h, format, 4);
  if (!copy) {
    g_error = "out of memory";
    return nullptr;
  }
  for (int y = 0; y < surface->h; ++y) {
    memcpy(static_cast<uint8_t*>(copy->pixels) + static_cast<size_t>(y) * copy->pitch,
           static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
           static_cast<size_t>(surface->w) * 4);
  }
  return copy;
}

int SDL_ConvertPixels(int w, int h, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format,
                      void* dst, int dst_pitch) {
  if (src_format != SDL_PIXELFORMAT_ARGB8888 || dst_format != SDL_PIXELFORMAT_RGB24) return -1;
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src) + static_cast<size_t>(y) * src_pitch);
    uint8_t* out = static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * dst_pitch;
    // Red, green and blue go out in that byte order and alpha is dropped, so 0xFF336699 becomes
    // 0x33, 0x66, 0x99.
    for (int x = 0; x < w; ++x) {
      out[3 * x] = static_cast<uint8_t>(in[x] >> 16);
      out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(in[x]);
    }
  }
  return 0;
}

SDL_Surface* IMG_Load(const char* path) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    // libpng leaves its reason in message; an empty one falls back to a fixed text.
    g_error = image.message[0] ? image.message : "cannot read";
    return nullptr;
  }
  // Straight (not premultiplied) BGRA bytes are ARGB8888 words on this
  // little-endian machine.
  image.format = PNG_FORMAT_BGRA;
  SDL_Surface* s = NewSurface(static_cast<int>(image.width), static_cast<int>(image.height),
                              SDL_PIXELFORMAT_ARGB8888, 4);
  if (!s) {
    png_image_free(&image);
    g_error = "picture too large";
    return nullptr;
  }
  // The surface's pitch serves as the row stride: for 8-bit BGRA, libpng's components per row
  // equal bytes per row.
  if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
    g_error = image.message[0] ? image.message : "cannot decode";
    png_image_free(&image);
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

int IMG_SavePNG(SDL_Surface* surface, const char* path) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB24) return -1;
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface->w);
  image.height = static_cast<png_uint_32>(surface->h);
  image.format = PNG_FORMAT_RGB;
  // The same equality holds for 8-bit RGB, where the RGB24 pitch is w * 3.
  if (!png_image_write_to_file(&image, path, 0, surface->pixels, surface->pitch, nullptr)) {
    g_error = image.message[0] ? image.message : "cannot write";
    return -1;
  }
  return 0;
}
