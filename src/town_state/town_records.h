// The records of finished towns: one record per ending, kept in the file
// "data\savedata\town records" beside the save, so that a town's score is
// not lost when the next one begins. Nothing in the game's rules reads it.
//
// File layout (little-endian), version 1:
//   header   12 bytes: "PREC", version (int32, 1), record size (int32, 304)
//   records  304 bytes each, oldest first:
//            date (YYYYMMDD), time (HHMMSS), final year, score (0..100),
//            population, economy points, money, period count (0..12),
//            12 ordinance periods (ordinance, first year, last year; unused
//            ones zero), postcard file name (124 bytes, NUL-terminated, zero
//            after the terminator, "" when none was saved), CRC-32 of the 300
//            bytes before it (int32)
// The file is always written whole (temporary file, flushed, renamed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "town_state/town_history.h"

// One period in which an ordinance was in force, in the years that ended.
struct ORDINANCE_PERIOD {
  int32_t ordinance;
  int32_t first_year, last_year;
};

struct TOWN_RECORD {
  int32_t date;  // YYYYMMDD, local time of the ending
  int32_t time;  // HHMMSS
  int32_t final_year;
  int32_t score;
  int32_t population;
  int32_t economy_points;
  int32_t money;
  std::vector<ORDINANCE_PERIOD> periods;  // at most kRecordPeriods
  std::string postcard;                   // the postcard's file name, "" none
};

inline constexpr char kRecordsFilePath[] = "data\\savedata\\town records";
inline constexpr int32_t kRecordsVersion = 1;
inline constexpr size_t kRecordsHeaderSize = kRecordFileHeaderSize;
inline constexpr size_t kRecordSize = 304;
inline constexpr size_t kRecordPeriods = 12;
inline constexpr size_t kRecordPostcardBytes = 124;

// The ordinance periods of a town from its history: each run of years under
// one ordinance, in order (the first kRecordPeriods of them).
std::vector<ORDINANCE_PERIOD> OrdinancePeriods(const std::vector<HISTORY_YEAR>& years);

struct RECORDS_READ {
  std::vector<TOWN_RECORD> records;  // the valid records, oldest first
  int damaged = 0;                   // records dropped: checksum or values
  bool cut_off = false;              // the file ended inside a record
  bool bad_header = false;           // not a records file, or one that cannot be read
  bool newer = false;                // written by a newer game: left alone
};

std::string EncodeRecords(const std::vector<TOWN_RECORD>& records);
RECORDS_READ DecodeRecords(const char* bytes, size_t size);

// Reads the file (a missing file is no records; anything dropped is told in
// one log line).
RECORDS_READ LoadRecords();
// Adds `record` at the end of the file, written whole. False (one log line,
// the old file kept) when it cannot be written or belongs to a newer game.
bool AddRecord(const TOWN_RECORD& record);
