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

#include "platform/platform.h"
#include "resources/game_texts.h"
#include "town_state/whole_file.h"

void SPRITE_DATA::Construct() {
  flag = 0;
  x = 0.0f;
  y = 0.0f;
  scale_x = 1.0f;
  scale_y = 1.0f;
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

bool LoadTownFromBytes(TOWN_DATA& town, const char* bytes, size_t size) {
  for (TILE_DATA& tile : town.tiles) tile.Construct();
  if (size != kSaveFileSize) {
    platform::Log("save file has %zu bytes instead of %zu; a blank town is used", size,
                  kSaveFileSize);
    town.MakeBlankTown();
    return false;
  }
  std::memcpy(static_cast<void*>(&town), bytes, kSaveFileSize);
  if (const char* field = InvalidTailField(town)) {
    platform::Log("save file is damaged (%s out of range); a blank town is used", field);
    town.MakeBlankTown();
    return false;
  }
  if (town.can_continue == 0) {
    town.MakeBlankTown();
    return false;
  }
  for (TILE_DATA& tile : town.tiles) {
    tile.name[sizeof tile.name - 1] = '\0';
    tile.description[sizeof tile.description - 1] = '\0';
    MakeSpriteSafe(tile.sprite);
  }
  return true;
}

void TOWN_DATA::LoadTown() {
  FILE* file = platform::OpenFile(kSaveFilePath, "rb");
  if (!file) {
    for (TILE_DATA& tile : tiles) tile.Construct();
    MakeBlankTown();
    return;
  }
  // One byte more than a record, so that a longer file is seen as such.
  std::vector<char> bytes(kSaveFileSize + 1);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  LoadTownFromBytes(*this, bytes.data(), got);
}

bool TOWN_DATA::SaveTown() {
  can_continue = year <= 2015 ? 1 : 0;
  std::string why;
  if (WriteFileWhole(platform::ResolvePath(kSaveFilePath), this, sizeof *this, &why)) return true;
  platform::Log("the town could not be saved (%s); the previous save is kept", why.c_str());
  return false;
}
