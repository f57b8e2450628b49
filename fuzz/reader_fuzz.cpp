// Fuzzes the token reader alone and with each of the three table loaders.
// Whatever the bytes, no read may pass a field or the data, every text read
// must end within its field, and no count may allocate without bound.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/data_reader.h"
#include "definitions/definitions.h"
#include "platform/platform.h"

// The loaders' messages and pictures are not part of this target. These
// stand-ins are the ones linked (the build lets the target's own definitions
// win over the library's), so no message is printed.
namespace platform {
void Log(const char*, ...) {}
void LogSjis(const char*) {}
int LoadDividedPicture(const char*, int, int, int, int, int, int32_t*) { return -1; }
FILE* OpenFile(const char*, const char*) { return nullptr; }
std::string ResolvePath(const char* game_path) { return game_path; }
}  // namespace platform

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Terminated(const char* field, size_t size) { return strnlen(field, size) < size; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The tables live between runs: a loader clears and refills its table, and
  // reusing the memory spares every run fresh pages for its records.
  static std::vector<TILE_DATA>& table = *new std::vector<TILE_DATA>();
  static std::vector<CHARACTER_DATA>& characters = *new std::vector<CHARACTER_DATA>();
  static std::vector<ORDINANCE_DATA>& ordinances = *new std::vector<ORDINANCE_DATA>();
  const char* bytes = reinterpret_cast<const char*>(data);
  {
    DATA_READER reader;
    reader.OpenBytes(bytes, size);
    for (int i = 0; i < 100000; ++i) {
      const bool text = size > 0 && (data[i % size] & 1);
      const char* token = text ? reader.NextText() : reader.NextWord();
      Check(Terminated(token, sizeof reader.token));
      reader.Number();
      reader.Real();
      if (token[0] == '\0') break;
    }
  }
  // A table's records are all read by one loop, whatever their count; the
  // unit tests cover the large counts. Here a count above 64 would only spend
  // the run zero-filling megabytes of records, so such inputs stop at the
  // token reader.
  {
    DATA_READER reader;
    reader.OpenBytes(bytes, size);
    reader.NextWord();
    if (reader.Number() > 64) return 0;
  }
  {
    DATA_READER reader;
    reader.OpenBytes(bytes, size);
    LoadBuildingTable(reader, kEventGroup, &table, nullptr);
    Check(table.size() <= 10000);
    for (const TILE_DATA& r : table) {
      Check(Terminated(r.name, sizeof r.name) && Terminated(r.description, sizeof r.description));
      Check(r.sprite.graphic_group == kEventGroup && r.category == kEventGroup);
    }
  }
  {
    DATA_READER reader;
    reader.OpenBytes(bytes, size);
    LoadCharacterTable(reader, &characters);
    Check(characters.size() <= 1000);
    for (const CHARACTER_DATA& c : characters) {
      Check(Terminated(c.name, sizeof c.name) && c.line_count >= 0 && c.line_count <= 100);
      for (const auto& line : c.lines) Check(Terminated(line, sizeof line));
    }
  }
  {
    DATA_READER reader;
    reader.OpenBytes(bytes, size);
    LoadOrdinanceTable(reader, &ordinances, nullptr);
    Check(ordinances.size() <= 10000);
    for (const ORDINANCE_DATA& o : ordinances) Check(Terminated(o.name, sizeof o.name));
  }
  return 0;
}
