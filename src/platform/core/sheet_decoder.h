// A picture file decoded by our own PNG reader a few rows at a time: the
// frames of a row of the grid (the whole picture for a single one) are packed
// as soon as their rows are read, so that only that band of pixels is held.
// A picture decoded in small steps is the same as one decoded at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/picture.h"
#include "platform/core/png_file.h"

namespace platform::internal {

class SheetDecoder {
 public:
  enum class Opened { kReady, kTooSmall, kOtherwise };

  // `scratch`, when given, holds the band being read (it must outlive the
  // decoder); otherwise the decoder keeps its own.
  explicit SheetDecoder(Scratch* scratch = nullptr) : scratch_(scratch ? scratch : &own_) {}
  SheetDecoder(const SheetDecoder&) = delete;
  SheetDecoder& operator=(const SheetDecoder&) = delete;

  // Reads the file and its header for `total` frames of w x h, `across` to a
  // row (total 0: one picture of the file's size). kTooSmall: the grid does
  // not fit (image_w / image_h say the file's size); kOtherwise: not a file
  // the direct reader takes.
  Opened Open(const char* game_path, int total, int across, int w, int h);
  // Reads up to `rows` more rows (at least one while any is left). False when
  // the image data ends early or is damaged: the frames are then not to be used.
  bool Read(int rows);
  bool Done() const { return band_ == bands_; }
  int image_w() const { return image_w_; }
  int image_h() const { return image_h_; }
  Frames TakeFrames() { return std::move(frames_); }

 private:
  std::vector<uint8_t> file_;  // the reader reads from here
  PngReader png_;
  Scratch own_;
  Scratch* scratch_;
  int total_ = 0, across_ = 1, w_ = 0;
  int image_w_ = 0, image_h_ = 0;
  int band_h_ = 0, bands_ = 0;
  int band_ = 0;      // the band being read
  int band_row_ = 0;  // rows of it read so far
  uint32_t* band_px_ = nullptr;
  Frames frames_;
};

}  // namespace platform::internal
