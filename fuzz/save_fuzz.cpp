// Fuzzes the checks of the save file: raw bytes, and the bytes laid over a
// valid continued town so that the accepting path is reached as well (run
// with a -max_len of a few kilobytes: the overlay reaches every tile). A
// record that is taken must be well-formed; anything else is a blank town.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "platform/platform.h"
#include "town_state/town_data.h"

// The loader's messages and files are not part of this target.
namespace platform {
__attribute__((weak)) void Log(const char*, ...) {}
__attribute__((weak)) FILE* OpenFile(const char*, const char*) { return nullptr; }
__attribute__((weak)) std::string ResolvePath(const char* game_path) { return game_path; }
}  // namespace platform

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckTown(const TOWN_DATA& town, bool taken) {
  if (!taken) {
    Check(town.year == 1965 && town.money == 3000 && town.can_continue == 0 && town.ordinance == -1);
    return;
  }
  Check(town.can_continue == 1 && town.years_passed >= 0 && town.years_passed <= 51);
  Check(town.year >= 1965 && town.year <= 2016 && town.tax_rate >= 1 && town.tax_rate <= 20);
  for (int32_t rate : town.tax_history) Check(rate >= 1 && rate <= 20);
  Check(town.ordinance >= -1);
  for (const TILE_DATA& tile : town.tiles) {
    Check(strnlen(tile.name, sizeof tile.name) < sizeof tile.name);
    Check(strnlen(tile.description, sizeof tile.description) < sizeof tile.description);
    // The drawing arithmetic on positions and scales stays defined.
    Check(static_cast<int>(tile.sprite.x) + static_cast<int>(tile.sprite.y) < 3000000);
    Check(static_cast<int>(tile.sprite.scale_x * 512) <= 51200);
    Check(static_cast<int>(tile.sprite.scale_y * 512) <= 51200);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The records live between runs, so that no run maps fresh pages for a
  // record of 133,648 bytes.
  static TOWN_DATA* const town = new TOWN_DATA();
  static TOWN_DATA* const record = new TOWN_DATA();
  static TOWN_DATA* const base = [] {
    auto* t = new TOWN_DATA();
    t->MakeBlankTown();
    t->year = 1990;
    t->years_passed = 25;
    t->can_continue = 1;
    return t;
  }();
  const char* bytes = reinterpret_cast<const char*>(data);
  CheckTown(*town, LoadTownFromBytes(*town, bytes, size));

  // The input laid over a valid town, so that the accepting path is reached
  // with short inputs too: its last bytes over the tail, the rest over the
  // tiles again and again, so that every tile sees them.
  std::memcpy(static_cast<void*>(record), base, sizeof *record);
  char* raw = reinterpret_cast<char*>(record);
  const size_t tail = size < 48 ? size : 48;
  if (tail > 0) std::memcpy(raw + kSaveFileSize - tail, bytes + size - tail, tail);
  const size_t head = size - tail < kSaveFileSize - 48 ? size - tail : kSaveFileSize - 48;
  if (head > 0) {
    // The pattern doubles with each copy: a few copies fill the tiles.
    const size_t tiles = kSaveFileSize - 48;
    std::memcpy(raw, bytes, head);
    for (size_t filled = head; filled < tiles; filled *= 2) {
      std::memcpy(raw + filled, raw, std::min(filled, tiles - filled));
    }
  }
  CheckTown(*town, LoadTownFromBytes(*town, raw, kSaveFileSize));
  // Placing every tile back onto the map keeps the record well-formed.
  for (int i = 0; i < 100; ++i) {
    const TILE_DATA copy = town->tiles[i];
    town->PutBuilding(i / 10, i % 10, copy);
  }
  return 0;
}
