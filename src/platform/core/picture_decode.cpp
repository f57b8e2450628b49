// Decoding picture files into frames: plain RGB and RGBA PNGs by our own
// reader, a band of frames at a time; any other kind through the back end's
// general loader.
// The pixel loops are compiled optimised in every build type: the debug and
// sanitizer builds run long headless replays whose time is spent here.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include <algorithm>

#include "platform/core/files.h"
#include "platform/core/picture.h"
#include "platform/core/png_file.h"

namespace platform::internal {

namespace {

// A picture file larger than this is left to the general loader.
constexpr size_t kLargestPictureFile = 256u * 1024u * 1024u;

enum class Direct { kDone, kTooSmall, kOtherwise };

// `total` frames of w x h, `across` to a row, lie inside an iw x ih picture.
bool GridFits(int total, int across, int w, int h, int iw, int ih) {
  const int rows = (total + across - 1) / across;
  const int cols = std::min(total, across);
  return static_cast<int64_t>(cols) * w <= iw && static_cast<int64_t>(rows) * h <= ih;
}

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
  if (!GridFits(total, across, w, h, iw, ih)) return Direct::kTooSmall;
  const int rows = (total + across - 1) / across;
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

bool LooksDecodable(const char* game_path, int total, int across, int w, int h) {
  std::vector<uint8_t> file;
  PngReader png;
  return ReadWholeFile(ResolvePath(game_path), kLargestPictureFile, &file) && png.Open(file.data(), file.size()) &&
         (total == 0 || GridFits(total, across, w, h, png.width(), png.height()));
}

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
  // Off the main thread, what the direct reader cannot take is left to the
  // picture's own load (the general loader may keep per-thread state).
  if (!log) return false;
  return DecodeFramesGeneral(game_path, total, across, w, h, frames);
}

}  // namespace platform::internal
