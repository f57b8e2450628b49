// The town's history: one record per year end, kept in the file
// "data\savedata\town history" beside the save, so that the town's story can
// be drawn as a chart. The history only looks back: nothing in the game's
// rules reads it, and the save file stays the truth about the town.
//
// File layout (little-endian), version 1:
//   header   12 bytes: "PHST", version (int32, 1), record size (int32, 288)
//   records  288 bytes each, in increasing year order:
//            year, money, population, economy_points, tax_rate, ordinance,
//            tile (7 x int32), building name (256 bytes, Shift-JIS, NUL-
//            terminated, zero after the terminator), CRC-32 of the 284 bytes
//            before it (int32)
// The file is always written whole (temporary file, flushed, renamed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "town_state/record_bytes.h"
#include "town_state/town_data.h"

// One year end, as the town stood after it.
struct HISTORY_YEAR {
  int32_t year;  // the year the town entered (1966..2016)
  int32_t money;
  int32_t population;
  int32_t economy_points;
  int32_t tax_rate;    // the rate in force over the year that ended (1..20)
  int32_t ordinance;   // the ordinance in force over it, or -1
  int32_t tile;        // row * 10 + column of the building placed in it, or -1
  char building[256];  // that building's name

  // The figures of `town` right after its year end, with the building the
  // mayor placed at (row, column).
  static HISTORY_YEAR After(const TOWN_DATA& town, const TILE_DATA& built, int row, int column);
  // The figures every town starts from, in 1965, before its first year end
  // (a blank town; no building, no ordinance).
  static HISTORY_YEAR Start();
};

inline constexpr char kHistoryFilePath[] = "data\\savedata\\town history";
inline constexpr int32_t kHistoryVersion = 1;
inline constexpr size_t kHistoryHeaderSize = kRecordFileHeaderSize;
inline constexpr size_t kHistoryRecordSize = 288;

// What a read of the history file found.
struct HISTORY_READ {
  std::vector<HISTORY_YEAR> years;  // the valid records, increasing years
  int damaged = 0;                  // records dropped: checksum, values out of range, out of order
  bool cut_off = false;             // the file ended inside a record
  bool bad_header = false;          // not a history file: nothing could be read
  bool newer = false;               // written by a newer game: left as it is
};

// The file's bytes for `years` (in the order given).
std::string EncodeHistory(const std::vector<HISTORY_YEAR>& years);
// Reads the bytes of a history file; never fails, keeps what is valid.
HISTORY_READ DecodeHistory(const char* bytes, size_t size);

// The history of the town being played (or ended), in memory.
class TOWN_HISTORY {
 public:
  std::vector<HISTORY_YEAR> years;

  // Reads the history file and keeps the valid years up to `last_year` (the
  // year of the saved town): years after it belong to a future the save does
  // not know. A missing file is an empty history; anything dropped is told
  // in one log line.
  void Load(int32_t last_year);
  // Records the year end that brought `record.year`: the first year end of a
  // town starts a new history, any later one replaces the years from
  // `record.year` on. Writes the file whole; false (with one log line, the
  // old file kept) when it cannot be written, or when the file belongs to a
  // newer game and is left alone.
  bool RecordYear(const HISTORY_YEAR& record, bool first_year_end);

 private:
  bool keep_file_ = false;  // the file was written by a newer game
};
