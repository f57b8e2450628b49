// The browser build does not build SDL. The shared picture code needs only
// SDL's surfaces as pixel buffers, so this header declares that small subset
// (32-bit ARGB surfaces; RGB24 for writing PNG), implemented in web_png.cpp.
#pragma once

#include <cstdint>

using Uint8 = uint8_t;
using Uint32 = uint32_t;

enum : Uint32 {
  SDL_PIXELFORMAT_ARGB8888 = 0x16362004u,
  SDL_PIXELFORMAT_ABGR8888 = 0x16762004u,
  SDL_PIXELFORMAT_RGB24 = 0x17101803u,
};

struct SDL_PixelFormat {
  Uint32 format;
};

struct SDL_Surface {
  SDL_PixelFormat* format;  // points at own_format
  SDL_PixelFormat own_format;
  int w;
  int h;
  int pitch;  // bytes per row
  void* pixels;
};

const char* SDL_GetError();
// A copy of `surface` in `format` (only ARGB8888 to ARGB8888 here).
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32 flags);
SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int w, int h, int depth, Uint32 format);
// ARGB8888 to RGB24 only.
int SDL_ConvertPixels(int w, int h, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format,
                      void* dst, int dst_pitch);
void SDL_FreeSurface(SDL_Surface* surface);
inline int SDL_LockSurface(SDL_Surface*) { return 0; }
inline void SDL_UnlockSurface(SDL_Surface*) {}
