#include "platform/png_reader.h"

#include <endian.h>

#include <cstdlib>
#include <cstring>

namespace platform::internal {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kLargestSide = 32768;

uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool IsType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The predictor of the Paeth filter (distances of left + up - up_left to
// each, worked out without that sum).
inline uint8_t Paeth(int left, int up, int up_left) {
  const int pa = std::abs(up - up_left), pb = std::abs(left - up_left), pc = std::abs(left + up - 2 * up_left);
  const int near = pb <= pc ? up : up_left;
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? left : near);
}

// Undoes a row's filter in place; `above` is the row above, unfiltered (all
// zero for the first row). False for an unknown filter.
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* above, size_t n, int bpp) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      return true;
    case 3:
      for (int i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (above[i] >> 1));
      for (size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + above[i]) >> 1));
      return true;
    case 4:
      for (int i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      for (size_t i = bpp; i < n; ++i)
        row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - bpp], above[i], above[i - bpp]));
      return true;
    default:
      return false;
  }
}

}  // namespace

PngReader::~PngReader() {
  if (zs_open_) inflateEnd(&zs_);
}

bool PngReader::Open(const uint8_t* data, size_t size) {
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
  size_t at = sizeof kSignature;
  bool header = false, end = false;
  while (!end) {
    if (size - at < 12) return false;
    const uint32_t length = Be32(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 12) return false;
    const uint8_t* body = type + 4;
    if (crc32(crc32(0, nullptr, 0), type, length + 4) != Be32(body + length)) return false;
    if (!header) {
      // The header comes first and says what kind of picture this is.
      if (!IsType(type, "IHDR") || length != 13) return false;
      const uint32_t w = Be32(body), h = Be32(body + 4);
      const uint8_t depth = body[8], colour = body[9];
      if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide || depth != 8 ||
          (colour != 2 && colour != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0) {
        return false;
      }
      width_ = static_cast<int>(w);
      height_ = static_cast<int>(h);
      channels_ = colour == 6 ? 4 : 3;
      header = true;
    } else if (IsType(type, "IDAT")) {
      if (length > 0) data_.push_back({body, length});
    } else if (IsType(type, "IEND")) {
      end = true;
    } else if (IsType(type, "tRNS")) {
      return false;  // a transparent colour: left to the general loader
    } else if ((type[0] & 0x20) == 0 && !IsType(type, "PLTE")) {
      return false;  // another critical chunk this reader does not know
    }
    at += 12 + static_cast<size_t>(length);
  }
  if (data_.empty() || data_[0].size < 2) return false;
  // The zlib header: deflate with a window of at most 32 KiB, no preset
  // dictionary. The data is then inflated raw: the chunks' CRCs already
  // vouch for it, so zlib's own checksum at the end is not worked out.
  const uint8_t cmf = data_[0].at[0], flg = data_[0].at[1];
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flg & 0x20) != 0 || ((cmf << 8) | flg) % 31 != 0) return false;
  data_[0].at += 2;
  data_[0].size -= 2;
  if (inflateInit2(&zs_, -15) != Z_OK) return false;
  zs_open_ = true;
  rows_left_ = height_;
  const size_t stride = static_cast<size_t>(width_) * channels_;
  row_.assign(stride + 1, 0);
  above_.assign(stride + 1, 0);
  return true;
}

// Inflates exactly n bytes of the image data into `out`.
bool PngReader::Inflate(uint8_t* out, size_t n) {
  zs_.next_out = out;
  zs_.avail_out = static_cast<uInt>(n);
  while (zs_.avail_out > 0) {
    if (zs_.avail_in == 0) {
      if (next_span_ == data_.size()) return false;
      zs_.next_in = const_cast<Bytef*>(data_[next_span_].at);
      zs_.avail_in = data_[next_span_].size;
      ++next_span_;
    }
    const int r = inflate(&zs_, Z_NO_FLUSH);
    if (r == Z_STREAM_END) return zs_.avail_out == 0;
    if (r != Z_OK) return false;
  }
  return true;
}

bool PngReader::ReadRows(uint32_t* out, int count) {
  if (!zs_open_ || count < 0 || count > rows_left_) return false;
  const size_t stride = static_cast<size_t>(width_) * channels_;
  for (int y = 0; y < count; ++y) {
    if (!Inflate(row_.data(), stride + 1)) return false;
    uint8_t* px = row_.data() + 1;
    if (!Unfilter(row_[0], px, above_.data() + 1, stride, channels_)) return false;
    uint32_t* dst = out + static_cast<size_t>(y) * width_;
    if (channels_ == 4) {
      // R, G, B, A in the file; as a little-endian word that is A B G R.
      for (int x = 0; x < width_; ++x, px += 4) {
        uint32_t v;
        std::memcpy(&v, px, 4);
        v = le32toh(v);
        dst[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
      }
    } else {
      for (int x = 0; x < width_; ++x, px += 3)
        dst[x] = 0xFF000000u | (static_cast<uint32_t>(px[0]) << 16) | (static_cast<uint32_t>(px[1]) << 8) | px[2];
    }
    row_.swap(above_);  // the row just read is the one above the next
  }
  rows_left_ -= count;
  return true;
}

}  // namespace platform::internal
