// The little pieces of the game's own record files (the town's history, the
// records of finished towns): little-endian integers and the CRC-32 that
// checks each record.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const unsigned char* bytes, size_t size);
void PutInt(unsigned char* at, int32_t value);
int32_t GetInt(const unsigned char* at);
