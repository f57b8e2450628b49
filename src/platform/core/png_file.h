// PNG files as the game reads and writes them.
//
// The reader takes the kind of PNG the game's pictures are: 8-bit RGB or
// RGBA, not interlaced, without a transparent colour. It inflates and
// unfilters a row at a time, so a caller can take a large sheet a band of
// rows at a time without ever holding all of it. Any other kind of PNG, or a
// damaged one, is refused, never read past: the caller leaves it to a
// general loader.
//
// The writer writes opaque pictures (screenshots, postcards) as 8-bit RGB.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform::internal {

class PngReader {
 public:
  PngReader() = default;
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader();

  // Takes the whole file (kept, not copied: it must outlive the reader).
  // False when it is not a plain PNG or its chunks are damaged.
  bool Open(const uint8_t* data, size_t size);
  int width() const { return width_; }
  int height() const { return height_; }
  // The next `count` rows as straight-alpha 0xAARRGGBB pixels (opaque for
  // RGB), `width()` a row. False when the image data ends early or is
  // damaged; what was written then is not to be used.
  bool ReadRows(uint32_t* out, int count);

 private:
  bool Inflate(uint8_t* out, size_t n);

  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  int rows_left_ = 0;
  // The image data: the spans of the file's IDAT chunks, in order.
  struct Span {
    const uint8_t* at;
    uint32_t size;
  };
  std::vector<Span> data_;
  size_t next_span_ = 0;
  z_stream zs_{};
  bool zs_open_ = false;
  // The row being read and the row above it, each after its filter byte.
  std::vector<uint8_t> row_, above_;
};

// The most pixels a picture file may declare (the game's largest picture
// has under 6 million).
constexpr uint64_t kLargestPixels = 64ull * 1024 * 1024;
// Whether a declared w x h picture of `bits_per_pixel` is believable: at most
// kLargestPixels, and no more raw rows than `compressed` bytes of deflate
// data can inflate to. A file declaring more is refused before anything is
// allocated for it.
bool DeclaredSizeFits(uint32_t w, uint32_t h, uint32_t bits_per_pixel, uint64_t compressed);
// The same check on the header of a whole PNG file of `size` bytes (any
// colour type or depth); true for a file that is not a PNG.
bool PngSizeFits(const uint8_t* data, size_t size);

// Writes w x h opaque pixels (0xFFRRGGBB, `stride` pixels a row; the alpha
// byte is not looked at) to `out` as an RGB PNG. False when a write fails.
bool WriteRgbPng(FILE* out, int w, int h, const uint32_t* pixels, int stride);

}  // namespace platform::internal
