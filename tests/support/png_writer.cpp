/*
 * Builds a PNG in memory from RGBA pixels and writes it to disk. WritePng puts a zero filter byte
 * before each row, wraps the rows in a zlib stream of uncompressed stored blocks ended by an
 * Adler-32 sum, and frames the signature, header, data and end chunks with Chunk, which appends
 * each chunk's CRC-32. Put32 writes every number big-endian.
 */
#include "support/png_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace test_support {
namespace {

// Bitwise CRC-32 with no table: 0u - (crc & 1u) is all ones only when the low bit is set, so the
// polynomial is folded in just then.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts only the body, while the checksum covers the type and the body together.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  Put32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Put32(out, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

bool WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels) {
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * h) return false;
  std::vector<uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < w; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y) * w + x];
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  // zlib stream of stored blocks.
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  do {
    // A stored block holds at most 65535 bytes; 200 x 100 pixels give 100 rows of 801 bytes, 80100
    // in all, split into blocks of 65535 and 14565.
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});

  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose is checked as well, since buffered bytes may fail to reach the disk only when the file
  // is closed.
  return std::fclose(f) == 0 && ok;
}

std::vector<Rgba> Solid(int w, int h, Rgba colour) {
  return std::vector<Rgba>(static_cast<size_t>(w) * h, colour);
}

}  // namespace test_support
