// PNG reading and writing for the browser build (see SDL.h beside it).
#pragma once

#include "SDL2/SDL.h"

enum { IMG_INIT_PNG = 2 };

inline int IMG_Init(int flags) { return flags & IMG_INIT_PNG; }
inline void IMG_Quit() {}
// Reads a PNG file as an ARGB8888 surface (straight alpha); nullptr on failure.
SDL_Surface* IMG_Load(const char* path);
// Writes an RGB24 surface as PNG; 0 on success.
int IMG_SavePNG(SDL_Surface* surface, const char* path);
const char* IMG_GetError();
