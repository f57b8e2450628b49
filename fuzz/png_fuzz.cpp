// Fuzzes the PNG reader the pictures load through: whatever the bytes, it
// either refuses the file or reads rows of the size it announced, and it
// never reads or writes outside the file and the rows it was given.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::internal::PngReader png;
  // The reader keeps the bytes it is given: a copy of exactly their size
  // lets the sanitizer see any read past them.
  std::vector<uint8_t> file(data, data + size);
  if (!png.Open(file.data(), file.size())) return 0;
  if (png.width() <= 0 || png.height() <= 0 || png.width() > 32768 || png.height() > 32768) std::abort();
  std::vector<uint32_t> row(static_cast<size_t>(png.width()));
  // A band of two rows where it fits, to reach the band path as well.
  std::vector<uint32_t> band(row.size() * 2);
  int y = 0;
  if (png.height() >= 2 && png.ReadRows(band.data(), 2)) y = 2;
  for (; y < png.height(); ++y) {
    if (!png.ReadRows(row.data(), 1)) return 0;
  }
  if (png.ReadRows(row.data(), 1)) std::abort();  // every row has been read
  return 0;
}
