// The town's history file: encoding, a forgiving reader, and the yearly
// record written whole.
#include "town_state/town_history.h"

#include <cstdio>
#include <cstring>

#include "platform/core/files.h"
#include "platform/platform.h"
#include "town_state/record_bytes.h"

namespace {

constexpr char kMagic[4] = {'P', 'H', 'S', 'T'};
// The seven int32 fields fill 28 bytes, so the building name starts at offset 28 and the CRC at 28
// + 256 = 284.
constexpr size_t kNameOffset = 7 * 4;
constexpr size_t kCrcOffset = kNameOffset + 256;
// Ties the offsets to kHistoryRecordSize: 284 + 4 = 288, so resizing a field without the record
// size fails to compile.
static_assert(kCrcOffset + 4 == kHistoryRecordSize);

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// A record's values as a history can hold them.
bool Plausible(const HISTORY_YEAR& y) {
  // Years outside 1966..2016, rates outside 1..20, an ordinance below -1 or a tile outside -1..99
  // make a record count as damaged; money, population and economy points are not bounded.
  return InRange(y.year, 1966, 2016) && InRange(y.tax_rate, 1, 20) && y.ordinance >= -1 &&
         InRange(y.tile, -1, 99);
}

// Lists the seven integers in file order, so EncodeHistory can write them in one loop at offsets 0
// to 24, the same offsets DecodeHistory reads.
void Fields(const HISTORY_YEAR& y, int32_t out[7]) {
  const int32_t v[7] = {y.year, y.money, y.population, y.economy_points, y.tax_rate, y.ordinance, y.tile};
  std::memcpy(out, v, sizeof v);
}

}  // namespace

HISTORY_YEAR HISTORY_YEAR::After(const TOWN_DATA& town, const TILE_DATA& built, int row, int column) {
  HISTORY_YEAR y;
  // Zeroing first keeps building NUL-terminated, since at most 255 name bytes are copied below.
  std::memset(&y, 0, sizeof y);
  y.year = town.year;
  y.money = town.money;
  y.population = town.population;
  y.economy_points = town.economy_points;
  y.tax_rate = town.tax_rate;
  y.ordinance = town.ordinance;
  // A position off the 10 by 10 map, such as Start's (-1, -1), records tile -1; (3, 7) gives 37.
  const bool on_map = row >= 0 && row <= 9 && column >= 0 && column <= 9;
  y.tile = on_map ? row * 10 + column : -1;
  // The bound of 255 cuts a name that fills its whole field, so the last byte of building stays
  // zero.
  const size_t length = strnlen(built.name, sizeof y.building - 1);
  std::memcpy(y.building, built.name, length);
  return y;
}

HISTORY_YEAR HISTORY_YEAR::Start() {
  TOWN_DATA town;
  town.MakeBlankTown();
  TILE_DATA nothing;
  // An all-zero tile gives the start record an empty building name.
  std::memset(&nothing, 0, sizeof nothing);
  return After(town, nothing, -1, -1);
}

std::string EncodeHistory(const std::vector<HISTORY_YEAR>& years) {
  // The string starts zero-filled, so the name bytes after each terminator are already zero as the
  // layout requires.
  std::string out(kHistoryHeaderSize + years.size() * kHistoryRecordSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  PutRecordFileHeader(bytes, kMagic, kHistoryVersion, kHistoryRecordSize);
  unsigned char* at = bytes + kHistoryHeaderSize;
  for (const HISTORY_YEAR& y : years) {
    int32_t fields[7];
    Fields(y, fields);
    for (int i = 0; i < 7; ++i) PutInt(at + 4 * i, fields[i]);
    const size_t length = strnlen(y.building, sizeof y.building - 1);
    std::memcpy(at + kNameOffset, y.building, length);  // the rest stays zero
    // The CRC covers the 284 bytes written above, name included; DecodeHistory recomputes it over
    // the same span.
    PutInt(at + kCrcOffset, static_cast<int32_t>(Crc32(at, kCrcOffset)));
    at += kHistoryRecordSize;
  }
  return out;
}

HISTORY_READ DecodeHistory(const char* data, size_t size) {
  HISTORY_READ read;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  const RecordFileHeader header =
      CheckRecordFileHeader(bytes, size, kMagic, kHistoryVersion, kHistoryRecordSize);
  if (header != RecordFileHeader::kGood) {
    // No years are read unless the header is good; the flags tell Load whether to leave the file
    // alone or keep it aside.
    read.newer = header == RecordFileHeader::kNewer;
    read.bad_header = header == RecordFileHeader::kBad;
    return read;
  }
  size_t at = kHistoryHeaderSize;
  // Only whole records are read; a shorter tail leaves the loop with at < size, which sets
  // cut_off. With 688 bytes, two records are read and at stops at 588.
  for (; at + kHistoryRecordSize <= size; at += kHistoryRecordSize) {
    const unsigned char* r = bytes + at;
    HISTORY_YEAR y;
    std::memset(&y, 0, sizeof y);
    y.year = GetInt(r);
    y.money = GetInt(r + 4);
    y.population = GetInt(r + 8);
    y.economy_points = GetInt(r + 12);
    y.tax_rate = GetInt(r + 16);
    y.ordinance = GetInt(r + 20);
    y.tile = GetInt(r + 24);
    // All 256 bytes are copied, then the memchr check rejects a name with no NUL so later string
    // use stays inside the field.
    std::memcpy(y.building, r + kNameOffset, sizeof y.building);
    const bool terminated = std::memchr(y.building, '\0', sizeof y.building) != nullptr;
    const bool sound = static_cast<uint32_t>(GetInt(r + kCrcOffset)) == Crc32(r, kCrcOffset);
    // Each kept year must exceed the last kept one; a repeated or earlier year counts as damaged,
    // so years stays strictly increasing.
    const bool in_order = read.years.empty() || y.year > read.years.back().year;
    if (!sound || !terminated || !Plausible(y) || !in_order) {
      ++read.damaged;
      continue;
    }
    read.years.push_back(y);
  }
  read.cut_off = at < size;
  return read;
}

// Resetting years and keep_file_ first means every early return leaves an empty history that
// RecordYear may write over.
void TOWN_HISTORY::Load(int32_t last_year) {
  years.clear();
  keep_file_ = false;
  const std::string path = platform::ResolvePath(kHistoryFilePath);
  std::string bytes, why;
  // A history holds at most 51 years; anything far beyond is not ours to read.
  constexpr size_t kLimit = kHistoryHeaderSize + 1000 * kHistoryRecordSize;
  const platform::ReadResult result = platform::ReadPlayerFile(path, kLimit, &bytes, &why);
  // A missing file is an empty history and logs nothing.
  if (result == platform::ReadResult::kMissing) return;  // no history yet
  // A damaged history is kept aside before the next year end writes over it;
  // the note says where.
  std::string kept;
  // Called only on refusal, a bad header or damage; it gives an empty note when the file could not
  // be kept aside.
  auto keep_aside = [&] {
    return platform::KeepDamagedFile(path, &kept) ? "; the damaged file is kept as " + kept : std::string();
  };
  if (result == platform::ReadResult::kRefused) {
    const std::string note = keep_aside();
    platform::Log("town history: %s cannot be read (%s); it starts again%s", path.c_str(), why.c_str(),
                  note.c_str());
    return;
  }

  const HISTORY_READ read = DecodeHistory(bytes.data(), bytes.size());
  if (read.newer) {
    // keep_file_ makes RecordYear skip writing, so the newer file survives while years stays
    // empty.
    keep_file_ = true;
    platform::Log(
        "town history: written by a newer version of the game; it is not shown and "
        "is left as it is");
    return;
  }
  if (read.bad_header) {
    const std::string note = keep_aside();
    platform::Log("town history: not a history file (%zu bytes); it is dropped and starts again%s",
                  bytes.size(), note.c_str());
    return;
  }
  int after_save = 0;
  for (const HISTORY_YEAR& y : read.years) {
    // With last_year 1970 and file years 1966..1972, 1966..1970 are kept and after_save is 2; the
    // file itself is not kept aside for these.
    if (y.year > last_year) {
      ++after_save;
    } else {
      years.push_back(y);
    }
  }
  // A clean read logs nothing.
  if (read.damaged == 0 && !read.cut_off && after_save == 0) return;
  std::string dropped;
  auto add = [&dropped](const std::string& what) { dropped += (dropped.empty() ? "" : ", ") + what; };
  if (read.damaged > 0) add(std::to_string(read.damaged) + " damaged record(s)");
  if (read.cut_off) add("a cut-off record at the end");
  if (after_save > 0) {
    add(std::to_string(after_save) + " year(s) after the saved year " + std::to_string(last_year));
  }
  // Damage (not years a save does not know yet) keeps the file aside.
  const std::string note = read.damaged > 0 || read.cut_off ? keep_aside() : std::string();
  platform::Log("town history: dropped %s; %zu year(s) kept%s", dropped.c_str(), years.size(), note.c_str());
}

bool TOWN_HISTORY::RecordYear(const HISTORY_YEAR& record, bool first_year_end) {
  if (first_year_end) years.clear();  // a new town starts a history of its own
  while (!years.empty() && years.back().year >= record.year) years.pop_back();
  // After trimming the years at or after record.year, the push keeps years increasing: 1966..1970
  // with a 1968 record leaves 1966, 1967, 1968.
  years.push_back(record);
  // For a newer game's file the year is still kept in memory, but nothing is written and false is
  // returned.
  if (keep_file_) return false;

  const std::string bytes = EncodeHistory(years);
  std::string why;
  // The whole list is written every year end, so the file always matches years.
  if (platform::WriteFileWhole(platform::ResolvePath(kHistoryFilePath), bytes.data(), bytes.size(), &why)) {
    return true;
  }
  platform::Log("town history: the year %d could not be written (%s); the old file is kept", record.year,
                why.c_str());
  return false;
}
