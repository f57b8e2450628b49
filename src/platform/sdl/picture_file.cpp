// The picture loader of the desktop back ends: every kind of picture file
// SDL_image reads (the core's own reader takes plain PNGs).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/picture_pack.h"
#include "platform/core/png_file.h"
#include "platform/sdl/sdl.h"

namespace platform::internal {

namespace {

// A picture file larger than this is not read.
constexpr size_t kLargestPictureFile = 256u * 1024u * 1024u;

// Loads a picture as 32-bit pixels with alpha, straight (not premultiplied):
// ARGB8888, or ABGR8888 as decoded (`swap_rb`), which saves a converted copy.
// A failure writes one log line.
SDL_Surface* LoadPixels(const char* game_path, bool* swap_rb) {
  const std::string path = ResolvePath(game_path);
  // Read whole first: a PNG declaring more pixels than it can hold is refused
  // before the loader allocates them.
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, kLargestPictureFile, &file)) {
    Log("picture %s: cannot load: it cannot be read", path.c_str());
    return nullptr;
  }
  if (!PngSizeFits(file.data(), file.size())) {
    Log("picture %s: cannot load: it declares a size it cannot hold", path.c_str());
    return nullptr;
  }
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  if (!loaded) {
    Log("picture %s: cannot load: %s", path.c_str(), IMG_GetError());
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
  if (!argb) Log("picture %s: cannot convert: %s", path.c_str(), SDL_GetError());
  return argb;
}

class SdlImageLoader final : public PictureLoader {
 public:
  bool Decode(const char* game_path, int total, int across, int w, int h, Frames* frames) override;
};

}  // namespace

std::unique_ptr<PictureLoader> MakeSdlImageLoader() { return std::make_unique<SdlImageLoader>(); }

bool SdlImageLoader::Decode(const char* game_path, int total, int across, int w, int h, Frames* frames) {
  frames->clear();
  bool swap_rb = false;
  SDL_Surface* surface = LoadPixels(game_path, &swap_rb);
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
      Log("picture %s: %d x %d is smaller than %d frames of %d x %d, %d across", game_path, surface->w,
          surface->h, total, w, h, across);
      ok = false;
    } else {
      for (int i = 0; i < total; ++i) {
        const int fx = (i % across) * w;
        const int fy = (i / across) * h;
        frames->push_back(
            Premultiply(w, h, pixels + static_cast<size_t>(fy) * stride + fx, stride, true, swap_rb));
      }
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace platform::internal
