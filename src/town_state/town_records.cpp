/*
 * Keeps the records of finished towns in a versioned binary file and derives a town's ordinance
 * periods from its history. EncodeRecords turns records into fixed 304-byte entries, each ending
 * in a CRC, and DecodeRecords reads them back, dropping entries that fail its checks instead of
 * failing. LoadRecords reads and decodes the file and logs what was dropped; AddRecord loads,
 * appends the new record and rewrites the whole file. A file from a newer game is never written;
 * an unreadable one is kept aside before a new file begins.
 */
#include "town_state/town_records.h"

#include <cstdio>
#include <cstring>

#include "platform/core/files.h"
#include "platform/platform.h"
#include "town_state/record_bytes.h"

namespace {

constexpr char kMagic[4] = {'P', 'R', 'E', 'C'};
// Eight int32 slots, the period count in the eighth at 28, put the periods at 32; twelve 12-byte
// periods put the postcard name at 176 and the CRC at 300.
constexpr size_t kPeriodsOffset = 8 * 4;
constexpr size_t kNameOffset = kPeriodsOffset + kRecordPeriods * 12;
constexpr size_t kCrcOffset = kNameOffset + kRecordPostcardBytes;
static_assert(kCrcOffset + 4 == kRecordSize);

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

bool Plausible(const TOWN_RECORD& r) {
  if (!InRange(r.date, 19700101, 99991231) || !InRange(r.time, 0, 235959) ||
      !InRange(r.final_year, 1965, 2016) || !InRange(r.score, 0, 100)) {
    return false;
  }
  // Each period must name an ordinance of 0 or above and span years inside 1965..2016 with
  // last_year not before first_year.
  for (const ORDINANCE_PERIOD& p : r.periods) {
    if (p.ordinance < 0 || !InRange(p.first_year, 1965, 2016) || !InRange(p.last_year, p.first_year, 2016)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<ORDINANCE_PERIOD> OrdinancePeriods(const std::vector<HISTORY_YEAR>& years) {
  std::vector<ORDINANCE_PERIOD> periods;
  for (const HISTORY_YEAR& y : years) {
    // A history record of year Y holds the ordinance in force over Y - 1, so periods are counted
    // in ended years; a -1 year adds nothing.
    const int32_t ended = y.year - 1;  // the year whose ordinance this is
    if (y.ordinance < 0) continue;
    // A run grows only with the same ordinance in the very next year: ordinance 2 in records 1967
    // and 1968 gives one period 2, 1966..1967, while a gap starts a new period.
    if (!periods.empty() && periods.back().ordinance == y.ordinance &&
        periods.back().last_year == ended - 1) {
      periods.back().last_year = ended;
    } else if (periods.size() < kRecordPeriods) {
      periods.push_back({y.ordinance, ended, ended});
    }
  }
  return periods;
}

std::string EncodeRecords(const std::vector<TOWN_RECORD>& records) {
  // The zero-filled string leaves unused periods and the name tail zero.
  std::string out(kRecordsHeaderSize + records.size() * kRecordSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  PutRecordFileHeader(bytes, kMagic, kRecordsVersion, kRecordSize);
  unsigned char* at = bytes + kRecordsHeaderSize;
  for (const TOWN_RECORD& r : records) {
    // The eighth slot is written as 0 here and then replaced by the period count at offset 28.
    const int32_t fields[8] = {r.date,       r.time,           r.final_year, r.score,
                               r.population, r.economy_points, r.money,      0};
    for (int i = 0; i < 8; ++i) PutInt(at + 4 * i, fields[i]);
    const size_t count = r.periods.size() < kRecordPeriods ? r.periods.size() : kRecordPeriods;
    PutInt(at + 28, static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      PutInt(at + kPeriodsOffset + 12 * i, r.periods[i].ordinance);
      PutInt(at + kPeriodsOffset + 12 * i + 4, r.periods[i].first_year);
      PutInt(at + kPeriodsOffset + 12 * i + 8, r.periods[i].last_year);
    }
    // At most 123 bytes are copied, so the last name byte stays zero, which DecodeRecords
    // requires.
    const size_t name =
        r.postcard.size() < kRecordPostcardBytes - 1 ? r.postcard.size() : kRecordPostcardBytes - 1;
    std::memcpy(at + kNameOffset, r.postcard.data(), name);
    PutInt(at + kCrcOffset, static_cast<int32_t>(Crc32(at, kCrcOffset)));
    at += kRecordSize;
  }
  return out;
}

RECORDS_READ DecodeRecords(const char* data, size_t size) {
  RECORDS_READ read;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  const RecordFileHeader header = CheckRecordFileHeader(bytes, size, kMagic, kRecordsVersion, kRecordSize);
  if (header != RecordFileHeader::kGood) {
    read.newer = header == RecordFileHeader::kNewer;
    // Input of zero bytes is not reported as a bad header.
    read.bad_header = header == RecordFileHeader::kBad && size > 0;  // no file is no damage
    return read;
  }
  const size_t body = size - kRecordsHeaderSize;
  // The records before a cut-off tail are still read: a body of 700 bytes gives two records and
  // cut_off.
  read.cut_off = body % kRecordSize != 0;
  for (size_t n = 0; n < body / kRecordSize; ++n) {
    const unsigned char* at = bytes + kRecordsHeaderSize + n * kRecordSize;
    TOWN_RECORD r;
    r.date = GetInt(at);
    r.time = GetInt(at + 4);
    r.final_year = GetInt(at + 8);
    r.score = GetInt(at + 12);
    r.population = GetInt(at + 16);
    r.economy_points = GetInt(at + 20);
    r.money = GetInt(at + 24);
    const int32_t count = GetInt(at + 28);
    // The count is checked before the periods are read, so at most 12 slots are read; the zero
    // last name byte keeps the string built below inside the field.
    const bool sound = static_cast<uint32_t>(GetInt(at + kCrcOffset)) == Crc32(at, kCrcOffset) &&
                       InRange(count, 0, static_cast<int32_t>(kRecordPeriods)) &&
                       at[kNameOffset + kRecordPostcardBytes - 1] == 0;
    if (!sound) {
      ++read.damaged;
      continue;
    }
    for (int32_t i = 0; i < count; ++i) {
      const unsigned char* p = at + kPeriodsOffset + 12 * static_cast<size_t>(i);
      r.periods.push_back({GetInt(p), GetInt(p + 4), GetInt(p + 8)});
    }
    r.postcard = reinterpret_cast<const char*>(at + kNameOffset);
    // A file name only: no folder, nothing that leads out of the pictures folder.
    if (!Plausible(r) || r.postcard.find('/') != std::string::npos ||
        r.postcard.find('\\') != std::string::npos) {
      ++read.damaged;
      continue;
    }
    read.records.push_back(std::move(r));
  }
  return read;
}

// A refused read is reported as bad_header, so AddRecord keeps the file aside instead of writing
// over it.
RECORDS_READ LoadRecords() {
  const std::string path = platform::ResolvePath(kRecordsFilePath);
  std::string bytes, why;
  constexpr size_t kLimit = kRecordsHeaderSize + 100000 * kRecordSize;
  const platform::ReadResult result = platform::ReadPlayerFile(path, kLimit, &bytes, &why);
  // A missing file gives no records, and AddRecord then starts a new file.
  if (result == platform::ReadResult::kMissing) return {};  // no town finished yet
  if (result == platform::ReadResult::kRefused) {
    platform::Log("town records: %s cannot be read (%s)", path.c_str(), why.c_str());
    RECORDS_READ refused;
    refused.bad_header = true;
    return refused;
  }
  RECORDS_READ read = DecodeRecords(bytes.data(), bytes.size());
  if (read.newer) {
    platform::Log("town records: written by a newer version of the game; left as it is");
  } else if (read.bad_header) {
    platform::Log("town records: not a records file (%zu bytes); it is not read", bytes.size());
  } else if (read.damaged > 0 || read.cut_off) {
    platform::Log("town records: dropped %d damaged record(s)%s; %zu kept", read.damaged,
                  read.cut_off ? " and a cut-off record at the end" : "", read.records.size());
  }
  return read;
}

bool AddRecord(const TOWN_RECORD& record) {
  RECORDS_READ read = LoadRecords();
  // A newer game's file is never written.
  if (read.newer) return false;
  if (read.bad_header) {
    // Kept aside whole, never written over.
    std::string aside, why;
    // If the file cannot be kept aside, false is returned and nothing is written, so the
    // unreadable file survives.
    if (!platform::KeepDamagedFile(platform::ResolvePath(kRecordsFilePath), &aside, &why)) {
      platform::Log("town records: the unreadable file cannot be kept aside (%s); it is left as it is",
                    why.c_str());
      return false;
    }
    platform::Log("town records: the unreadable file was kept as %s; a new one begins", aside.c_str());
  }
  // After a bad header the decoded list is empty, so the new file holds only this record.
  read.records.push_back(record);
  const std::string bytes = EncodeRecords(read.records);
  std::string why;
  // Every earlier record is written again with the new one.
  if (platform::WriteFileWhole(platform::ResolvePath(kRecordsFilePath), bytes.data(), bytes.size(), &why)) {
    return true;
  }
  platform::Log("town records: the town of %d could not be recorded (%s); the old file is kept",
                record.final_year, why.c_str());
  return false;
}
