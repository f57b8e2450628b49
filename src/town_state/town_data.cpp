// The town record: tile and sprite construction, building placement, the
// blank town, and the save file.
//
// Loading never trusts the file: only a record of the exact size whose tail
// lies within its valid ranges is continued. Saving never destroys the
// previous save: the record goes to a temporary file that is flushed to disk
// and then renamed over the old one.
#include "town_state/town_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/platform.h"
#include "resources/game_texts.h"

void SPRITE_DATA::Construct() {
  flag = 0;
  x = 0.0f;
  y = 0.0f;
  scale_x = 1.0f;
  scale_y = 1.0f;
}

void SPRITE_DATA::Place(int32_t group, int32_t frame, float x_, float y_) {
  Construct();
  graphic_group = group;
  graphic_frame = frame;
  x = x_;
  y = y_;
}

void TILE_DATA::Construct() {
  sprite.Construct();
  name[0] = '\0';
  residents = 0;
  price = 0;
  kind = 0;
  category = 0;
  effect_a = 0;
  effect_b = 0;
  year = 0;
  description[0] = '\0';
}

void TOWN_DATA::PutBuilding(int row, int column, const TILE_DATA& source) {
  if (row < 0 || row > 9 || column < 0 || column > 9) return;
  TILE_DATA& tile = Tile(row, column);
  tile.sprite.graphic_group = source.sprite.graphic_group;
  tile.sprite.graphic_frame = source.sprite.graphic_frame;
  tile.sprite.flag = source.sprite.flag;
  tile.sprite.x = source.sprite.x;
  tile.sprite.y = source.sprite.y;
  tile.sprite.scale_x = source.sprite.scale_x;
  tile.sprite.scale_y = source.sprite.scale_y;
  const size_t length = strnlen(source.name, sizeof tile.name - 1);
  std::memmove(tile.name, source.name, length);
  tile.name[length] = '\0';
  tile.residents = source.residents;
  tile.price = source.price;
  tile.kind = source.kind;
  tile.category = source.category;
  tile.effect_a = source.effect_a;
  tile.effect_b = source.effect_b;
  tile.year = source.year;
}

void TOWN_DATA::MakeBlankTown() {
  years_passed = 0;
  year = 1965;
  money = 3000;
  population = 0;
  economy_points = 500;
  tax_rate = 3;
  for (int32_t& rate : tax_history) rate = 3;
  ordinance = -1;

  TILE_DATA grass;
  std::memset(&grass, 0, sizeof grass);
  grass.Construct();
  grass.sprite.graphic_group = 88;
  grass.sprite.graphic_frame = 0;
  std::strcpy(grass.name, texts::kGrassName);
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 10; ++column) {
      grass.sprite.x = static_cast<float>((row - column) * 128);
      grass.sprite.y = static_cast<float>((row + column) * 64);
      PutBuilding(row, column, grass);
    }
  }
  can_continue = 0;
}

namespace {

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The first tail field outside its valid range, or nullptr.
const char* InvalidTailField(const TOWN_DATA& town) {
  if (!InRange(town.can_continue, 0, 1)) return "can_continue";
  if (!InRange(town.years_passed, 0, 51)) return "years_passed";
  if (!InRange(town.year, 1965, 2016)) return "year";
  if (!InRange(town.tax_rate, 1, 20)) return "tax_rate";
  for (int32_t rate : town.tax_history) {
    if (!InRange(rate, 1, 20)) return "tax_history";
  }
  if (town.ordinance < -1) return "ordinance";
  return nullptr;
}

// Positions and scales of a tile kept finite and within reach of the screen
// arithmetic; the map view rewrites the positions every frame anyway.
void MakeSpriteSafe(SPRITE_DATA& sprite) {
  auto wild = [](float v, float limit) { return !std::isfinite(v) || std::fabs(v) > limit; };
  if (wild(sprite.x, 1.0e6f)) sprite.x = 0.0f;
  if (wild(sprite.y, 1.0e6f)) sprite.y = 0.0f;
  if (wild(sprite.scale_x, 100.0f)) sprite.scale_x = 1.0f;
  if (wild(sprite.scale_y, 100.0f)) sprite.scale_y = 1.0f;
}

}  // namespace

bool ReadTownRecord(TOWN_DATA& town, const char* bytes, size_t size, bool* damaged) {
  for (TILE_DATA& tile : town.tiles) tile.Construct();
  if (damaged) *damaged = true;
  if (size != kSaveFileSize) {
    platform::Log("save file has %zu bytes instead of %zu; a blank town is used", size, kSaveFileSize);
    town.MakeBlankTown();
    return false;
  }
  std::memcpy(static_cast<void*>(&town), bytes, kSaveFileSize);
  if (const char* field = InvalidTailField(town)) {
    platform::Log("save file is damaged (%s out of range); a blank town is used", field);
    town.MakeBlankTown();
    return false;
  }
  if (damaged) *damaged = false;
  for (TILE_DATA& tile : town.tiles) {
    tile.name[sizeof tile.name - 1] = '\0';
    tile.description[sizeof tile.description - 1] = '\0';
    MakeSpriteSafe(tile.sprite);
  }
  return true;
}

bool LoadTownFromBytes(TOWN_DATA& town, const char* bytes, size_t size, bool* damaged) {
  if (!ReadTownRecord(town, bytes, size, damaged)) return false;
  if (town.can_continue == 0) {
    town.MakeBlankTown();
    return false;
  }
  return true;
}

void TOWN_DATA::LoadTown() {
  const std::string path = platform::ResolvePath(kSaveFilePath);
  std::string bytes, why;
  // One byte more than a record may be read, so that a longer file is seen as such.
  const platform::ReadResult read = platform::ReadPlayerFile(path, kSaveFileSize + 1, &bytes, &why);
  if (read == platform::ReadResult::kMissing) {
    for (TILE_DATA& tile : tiles) tile.Construct();
    MakeBlankTown();
    return;
  }
  // A damaged save is kept aside before a new town's first year end could
  // write over it.
  std::string kept;
  if (read == platform::ReadResult::kRefused) {
    for (TILE_DATA& tile : tiles) tile.Construct();
    MakeBlankTown();
    const bool moved = platform::KeepDamagedFile(path, &kept);
    platform::Log("save file %s cannot be read (%s); a blank town is used%s%s", path.c_str(), why.c_str(),
                  moved ? "; it is kept as " : "", kept.c_str());
    return;
  }
  bool damaged = false;
  if (LoadTownFromBytes(*this, bytes.data(), bytes.size(), &damaged) || !damaged) return;
  if (platform::KeepDamagedFile(path, &kept))
    platform::Log("save file: the damaged save is kept as %s", kept.c_str());
}

bool TOWN_DATA::SaveTown(std::string* why) {
  can_continue = year <= 2015 ? 1 : 0;
  std::string reason;
  if (platform::WriteFileWhole(platform::ResolvePath(kSaveFilePath), this, sizeof *this, &reason))
    return true;
  platform::Log("the town could not be saved (%s); the previous save is kept", reason.c_str());
  if (why) *why = reason;
  return false;
}
