#include "platform/core/png_file.h"

#include <endian.h>

#include <cstdlib>
#include <cstring>

namespace platform::internal {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kLargestSide = 32768;
// How pictures are compressed when written: quick, as they are written while
// the game runs, at a size close to the best.
constexpr int kWriteLevel = 6;
constexpr int kWriteStrategy = Z_DEFAULT_STRATEGY;

uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool IsType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The predictor of the Paeth filter (distances of left + up - up_left to
// each, worked out without that sum).
inline uint8_t Paeth(int left, int up, int up_left) {
  const int pa = std::abs(up - up_left), pb = std::abs(left - up_left),
            pc = std::abs(left + up - 2 * up_left);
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
      for (size_t i = bpp; i < n; ++i)
        row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + above[i]) >> 1));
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

// Deflate turns at most 258 bytes into 2 bits: no stream of n bytes inflates
// to more than about 1032 n (a margin added).
constexpr uint64_t kMostInflatedPerByte = 1040;

}  // namespace

bool DeclaredSizeFits(uint32_t w, uint32_t h, uint32_t bits_per_pixel, uint64_t compressed) {
  if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return false;
  if (static_cast<uint64_t>(w) * h > kLargestPixels) return false;
  const uint64_t raw = static_cast<uint64_t>(h) * (1 + (static_cast<uint64_t>(w) * bits_per_pixel + 7) / 8);
  return raw <= compressed * kMostInflatedPerByte + 4096;
}

bool PngSizeFits(const uint8_t* data, size_t size) {
  if (size < 33 || std::memcmp(data, kSignature, sizeof kSignature) != 0) return true;  // not a PNG
  if (!IsType(data + 12, "IHDR")) return false;
  const uint8_t* body = data + 16;
  static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const uint32_t depth = body[8], colour = body[9];
  const uint32_t channels = colour < 7 ? kChannels[colour] : 0;
  if (channels == 0 || depth == 0 || depth > 16) return false;
  return DeclaredSizeFits(Be32(body), Be32(body + 4), depth * channels, size);
}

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
  // The declared size is believed only as far as the image data can fill it:
  // nothing is allocated for rows the file cannot hold.
  uint64_t compressed = 0;
  for (const Span& span : data_) compressed += span.size;
  if (!DeclaredSizeFits(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_),
                        8u * static_cast<uint32_t>(channels_), compressed)) {
    return false;
  }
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
        dst[x] =
            0xFF000000u | (static_cast<uint32_t>(px[0]) << 16) | (static_cast<uint32_t>(px[1]) << 8) | px[2];
    }
    row_.swap(above_);  // the row just read is the one above the next
  }
  rows_left_ -= count;
  return true;
}

namespace {

// Writes one chunk: its length, type, body and CRC.
bool PutChunk(FILE* out, const char* type, const uint8_t* body, uint32_t n) {
  uint8_t head[8] = {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                     static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
  if (n > 0) crc = crc32(crc, body, n);
  const uint8_t tail[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                           static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
  return fwrite(head, 1, 8, out) == 8 && (n == 0 || fwrite(body, 1, n, out) == n) &&
         fwrite(tail, 1, 4, out) == 4;
}

}  // namespace

bool WriteRgbPng(FILE* out, int w, int h, const uint32_t* pixels, int stride) {
  if (!out || !pixels || w <= 0 || h <= 0 || w > static_cast<int>(kLargestSide) ||
      h > static_cast<int>(kLargestSide))
    return false;
  uint8_t header[13] = {static_cast<uint8_t>(w >> 24),
                        static_cast<uint8_t>(w >> 16),
                        static_cast<uint8_t>(w >> 8),
                        static_cast<uint8_t>(w),
                        static_cast<uint8_t>(h >> 24),
                        static_cast<uint8_t>(h >> 16),
                        static_cast<uint8_t>(h >> 8),
                        static_cast<uint8_t>(h),
                        8,
                        2,
                        0,
                        0,
                        0};
  if (fwrite(kSignature, 1, sizeof kSignature, out) != sizeof kSignature ||
      !PutChunk(out, "IHDR", header, 13))
    return false;
  z_stream zs{};
  if (deflateInit2(&zs, kWriteLevel, Z_DEFLATED, 15, 8, kWriteStrategy) != Z_OK) return false;
  const size_t stride_bytes = static_cast<size_t>(w) * 3;
  // Each row as RGB, and as written: its filter byte, then each byte less
  // the one of the pixel to its left (the Sub filter, which turns the game's
  // wide stretches of one colour into runs of zeros).
  std::vector<uint8_t> rgb(stride_bytes), row(stride_bytes + 1);
  // Compressed data gathers here and goes out an IDAT chunk at a time.
  std::vector<uint8_t> chunk(1 << 16);
  zs.next_out = chunk.data();
  zs.avail_out = static_cast<uInt>(chunk.size());
  bool ok = true;
  auto drain = [&](int flush) {
    for (;;) {
      const int r = deflate(&zs, flush);
      if (r == Z_STREAM_ERROR) return false;
      const bool done = flush == Z_FINISH ? r == Z_STREAM_END : zs.avail_in == 0;
      if (zs.avail_out == 0 || (done && flush == Z_FINISH)) {
        const uint32_t n = static_cast<uint32_t>(chunk.size() - zs.avail_out);
        if (n > 0 && !PutChunk(out, "IDAT", chunk.data(), n)) return false;
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
      }
      if (done) return true;
    }
  };
  for (int y = 0; y < h && ok; ++y) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      rgb[3 * x] = static_cast<uint8_t>(in[x] >> 16);
      rgb[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
      rgb[3 * x + 2] = static_cast<uint8_t>(in[x]);
    }
    row[0] = 1;
    for (size_t i = 0; i < 3; ++i) row[1 + i] = rgb[i];
    for (size_t i = 3; i < stride_bytes; ++i) row[1 + i] = static_cast<uint8_t>(rgb[i] - rgb[i - 3]);
    zs.next_in = row.data();
    zs.avail_in = static_cast<uInt>(row.size());
    ok = drain(Z_NO_FLUSH);
  }
  zs.next_in = nullptr;
  zs.avail_in = 0;
  ok = ok && drain(Z_FINISH);
  deflateEnd(&zs);
  return ok && PutChunk(out, "IEND", nullptr, 0);
}

}  // namespace platform::internal
