// The little pieces of the game's own record files (the town's history, the
// records of finished towns): little-endian integers, the CRC-32 that checks
// each record, and the header both files start with.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const unsigned char* bytes, size_t size);
void PutInt(unsigned char* at, int32_t value);
int32_t GetInt(const unsigned char* at);

// The header: 4 bytes naming the file, its version, its record size.
inline constexpr size_t kRecordFileHeaderSize = 12;
void PutRecordFileHeader(unsigned char* at, const char (&magic)[4], int32_t version, size_t record_size);
// What a file's first bytes say: a file of this version and record size, one
// written by a newer game, or something else (too short, another name, an
// older version or another record size).
enum class RecordFileHeader { kGood, kNewer, kBad };
RecordFileHeader CheckRecordFileHeader(const unsigned char* bytes, size_t size, const char (&magic)[4],
                                       int32_t version, size_t record_size);
