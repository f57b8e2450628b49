// Fuzzes the PNG reader the pictures load through: whatever the bytes, it
// either refuses the file or reads rows of the size it announced, and it
// never reads or writes outside the file and the rows it was given. Rows go
// into room for the whole picture, taken as the game takes it, so that a
// file declaring more than it holds shows as memory spent.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/picture.h"
#include "platform/core/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::internal::PngReader png;
  // The reader keeps the bytes it is given: a copy of exactly their size
  // lets the sanitizer see any read past them.
  std::vector<uint8_t> file(data, data + size);
  if (!png.Open(file.data(), file.size())) return 0;
  if (png.width() <= 0 || png.height() <= 0 || png.width() > 32768 || png.height() > 32768) std::abort();
  if (static_cast<uint64_t>(png.width()) * png.height() > platform::internal::kLargestPixels) std::abort();
  if (!platform::internal::PngSizeFits(file.data(), file.size())) std::abort();
  // The whole picture, as the game decodes a picture of one frame; kept from
  // run to run as the game keeps its decode room.
  static platform::internal::Scratch& scratch = *new platform::internal::Scratch();
  const size_t w = static_cast<size_t>(png.width());
  uint32_t* picture = scratch.Get(w * static_cast<size_t>(png.height()));
  // A band of two rows where it fits, to reach the band path as well.
  int y = 0;
  if (png.height() >= 2 && png.ReadRows(picture, 2)) y = 2;
  for (; y < png.height(); ++y) {
    if (!png.ReadRows(picture + w * static_cast<size_t>(y), 1)) return 0;
  }
  std::vector<uint32_t> row(w);
  if (png.ReadRows(row.data(), 1)) std::abort();  // every row has been read
  return 0;
}
