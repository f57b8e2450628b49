// Small fixtures of the definition-file and town tests: a PNG writer for
// picture sheets, builders of the five definition files, and the log.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace data_fixtures {

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBigEndian(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A plain RGB PNG of w x h pixels (stored deflate blocks, no compression).
inline std::string Png(int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back('\0');  // filter: none
    for (int x = 0; x < w; ++x) raw += std::string{static_cast<char>(x * 7), static_cast<char>(y * 13), '\x40'};
  }
  std::string z = "\x78\x01";
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? '\x01' : '\x00');
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z += raw.substr(at, n);
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(&z, (b << 16) | a);

  auto chunk = [](const std::string& type, const std::string& data) {
    std::string out;
    PutBigEndian(&out, static_cast<uint32_t>(data.size()));
    out += type + data;
    PutBigEndian(&out, Crc32(type + data));
    return out;
  };
  std::string header;
  PutBigEndian(&header, static_cast<uint32_t>(w));
  PutBigEndian(&header, static_cast<uint32_t>(h));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", z) +
         chunk("IEND", "");
}

// One building record: the nine tokens in file order.
struct Building {
  std::string name;  // UTF-8
  int effect_a, effect_b, year, price, residents, kind, frame;
  std::string description;  // UTF-8, written between double quotes
};

// A building file: count, sheet header (frames of 4 x 4 across one row), records.
inline std::string BuildingFile(int count, const std::string& picture, int frames,
                                const std::vector<Building>& records) {
  std::string out = std::to_string(count) + "\r\n" + picture + "," + "4,4,1," +
                    std::to_string(frames) + "," + std::to_string(frames) + "\r\n";
  for (const Building& r : records) {
    out += test_support::Sjis(r.name) + "," + std::to_string(r.effect_a) + "," +
           std::to_string(r.effect_b) + "," + std::to_string(r.year) + "," + std::to_string(r.price) +
           "," + std::to_string(r.residents) + "," + std::to_string(r.kind) + "," +
           std::to_string(r.frame) + ",\"" + test_support::Sjis(r.description) + "\"\r\n";
  }
  return out;
}

// Contents of the log file of a game folder.
inline std::string LogOf(const test_support::TempGameDir& dir) { return dir.Read("log.txt"); }

inline int LogLineCount(const test_support::TempGameDir& dir) {
  const std::string log = LogOf(dir);
  int lines = 0;
  for (char c : log) lines += c == '\n';
  return lines;
}

// Whether the log holds a Shift-JIS message (as UTF-8 with its newlines as
// spaces, or as written).
inline bool LogHas(const test_support::TempGameDir& dir, const char* sjis_message) {
  std::string flat = sjis_message;
  for (char& c : flat) {
    if (c == '\n') c = ' ';
  }
  const std::string log = LogOf(dir);
  return log.find(test_support::Utf8(flat)) != std::string::npos || log.find(flat) != std::string::npos;
}

}  // namespace data_fixtures
