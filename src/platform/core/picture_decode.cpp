// Decoding picture files into frames: plain RGB and RGBA PNGs by our own
// reader, a band of frames at a time; any other kind through the back end's
// picture loader.
// The pixel loops are compiled optimised in every build type: the debug and
// sanitizer builds run long headless replays whose time is spent here.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include <algorithm>

#include "platform/core/picture_pack.h"
#include "platform/core/picture_decode.h"
#include "platform/core/devices.h"
#include "platform/core/files.h"
#include "platform/core/png_file.h"
#include "platform/core/sheet_decoder.h"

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

// Decodes a plain PNG band by band (SheetDecoder). kOtherwise leaves the
// file to the general loader (another kind of PNG, or a broken one).
Direct DecodePngDirect(const char* game_path, int total, int across, int w, int h, Frames* frames,
                       int* image_w, int* image_h, Scratch* scratch) {
  SheetDecoder decoder(scratch);
  const SheetDecoder::Opened opened = decoder.Open(game_path, total, across, w, h);
  *image_w = decoder.image_w();
  *image_h = decoder.image_h();
  if (opened == SheetDecoder::Opened::kOtherwise) return Direct::kOtherwise;
  if (opened == SheetDecoder::Opened::kTooSmall) return Direct::kTooSmall;
  if (!decoder.Read(decoder.image_h())) return Direct::kOtherwise;
  *frames = decoder.TakeFrames();
  return Direct::kDone;
}

}  // namespace

SheetDecoder::Opened SheetDecoder::Open(const char* game_path, int total, int across, int w, int h) {
  if (!ReadWholeFile(ResolvePath(game_path), kLargestPictureFile, &file_) ||
      !png_.Open(file_.data(), file_.size()))
    return Opened::kOtherwise;
  image_w_ = png_.width();
  image_h_ = png_.height();
  total_ = total;
  across_ = across;
  w_ = w;
  if (total == 0) {
    band_h_ = image_h_;
    bands_ = 1;
  } else {
    if (!GridFits(total, across, w, h, image_w_, image_h_)) return Opened::kTooSmall;
    band_h_ = h;
    bands_ = (total + across - 1) / across;
  }
  return Opened::kReady;
}

bool SheetDecoder::Read(int rows) {
  const int iw = image_w_;
  for (int n = 0; n < std::max(rows, 1) && !Done(); ++n) {
    if (band_row_ == 0) band_px_ = scratch_->Get(static_cast<size_t>(iw) * band_h_);
    // Premultiplied with the colour key applied, while the row is still in
    // the cache.
    uint32_t* row = band_px_ + static_cast<size_t>(band_row_) * iw;
    if (!png_.ReadRows(row, 1)) {
      frames_.clear();
      return false;
    }
    for (int x = 0; x < iw; ++x) row[x] = Premultiplied(row[x], true);
    if (++band_row_ < band_h_) continue;
    if (total_ == 0) {
      frames_.push_back(PackPicture(iw, image_h_, band_px_, iw));
    } else {
      for (int c = 0; c < across_ && band_ * across_ + c < total_; ++c)
        frames_.push_back(PackPicture(w_, band_h_, band_px_ + static_cast<size_t>(c) * w_, iw));
    }
    band_row_ = 0;
    ++band_;
  }
  return true;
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
        Log("picture %s: %d x %d is smaller than %d frames of %d x %d, %d across", game_path, iw, ih, total,
            w, h, across);
      }
      return false;
    case Direct::kOtherwise:
      break;
  }
  frames->clear();
  // Off the main thread, what the direct reader cannot take is left to the
  // picture's own load (the back end's loader may keep per-thread state).
  if (!log) return false;
  if (!D().pictures) {
    Log("picture %s: cannot load: not a plain RGB or RGBA PNG", ResolvePath(game_path).c_str());
    return false;
  }
  return D().pictures->Decode(game_path, total, across, w, h, frames);
}

}  // namespace platform::internal
