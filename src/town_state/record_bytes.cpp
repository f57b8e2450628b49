/*
 * Computes CRC-32 over a byte range, stores 32-bit integers least significant byte first, and
 * writes and checks the 12-byte header (four name bytes, version, record size) that
 * CheckRecordFileHeader reads back with GetInt.
 */
#include "town_state/record_bytes.h"

#include <cstring>

uint32_t Crc32(const unsigned char* bytes, size_t size) {
  // The lookup table is built on the first call only, as a static local.
  static const auto table = [] {
    struct Table {
      uint32_t v[256];
    } t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t.v[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table.v[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Example: 258 is written as bytes 02 01 00 00; -1 passes through uint32_t and becomes four 0xFF
// bytes.
void PutInt(unsigned char* at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t GetInt(const unsigned char* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

void PutRecordFileHeader(unsigned char* at, const char (&magic)[4], int32_t version, size_t record_size) {
  std::memcpy(at, magic, 4);
  PutInt(at + 4, version);
  PutInt(at + 8, static_cast<int32_t>(record_size));
}

RecordFileHeader CheckRecordFileHeader(const unsigned char* bytes, size_t size, const char (&magic)[4],
                                       int32_t version, size_t record_size) {
  // A short or misnamed file is rejected before any integer is read, so GetInt always has 12
  // bytes.
  if (size < kRecordFileHeaderSize || std::memcmp(bytes, magic, 4) != 0) {
    return RecordFileHeader::kBad;
  }
  const int32_t found = GetInt(bytes + 4);
  // A newer version is reported whatever its record size; an older one is kBad.
  if (found > version) return RecordFileHeader::kNewer;
  if (found != version || GetInt(bytes + 8) != static_cast<int32_t>(record_size)) {
    return RecordFileHeader::kBad;
  }
  return RecordFileHeader::kGood;
}
