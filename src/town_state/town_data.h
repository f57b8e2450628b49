// The town record: 100 tiles and the town-wide figures. The in-memory record
// and the save file "data\savedata\town data" have the same 133,648-byte
// layout, little-endian, with no header. Pure data and rules: no window needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The drawable record used by tiles, windows, buttons and scroll arrows.
struct SPRITE_DATA {
  int32_t graphic_group;  // drawn with graphic ID graphic_group * 100 + graphic_frame
  int32_t graphic_frame;
  uint8_t flag;  // 0; read by nothing
  uint8_t padding[3];
  float x;  // screen centre
  float y;
  float scale_x;
  float scale_y;

  // flag 0, position 0.0, scales 1.0; group and frame are left to the owner.
  void Construct();
  // Construct, then the picture (group, frame) and the centre (x, y).
  void Place(int32_t group, int32_t frame, float x, float y);
};

// A tile of the town, and also the record of the building definition tables.
struct TILE_DATA {
  SPRITE_DATA sprite;
  char name[256];  // Shift-JIS, NUL-terminated
  int32_t residents;
  int32_t price;
  int32_t kind;
  int32_t category;
  int32_t effect_a;
  int32_t effect_b;
  int32_t year;
  char description[1024];  // definition records only

  // Sprite constructor, empty name and description (first byte only), the
  // seven integers 0; group, frame and the other text bytes stay as they are.
  void Construct();
};

struct TOWN_DATA {
  TILE_DATA tiles[100];  // index = row * 10 + column
  int32_t years_passed;
  int32_t year;
  int32_t money;
  int32_t population;
  int32_t economy_points;
  int32_t tax_rate;
  int32_t tax_history[4];  // newest first
  int32_t ordinance;       // -1 or an index into the ordinance table
  int32_t can_continue;

  TILE_DATA& Tile(int row, int column) { return tiles[row * 10 + column]; }
  const TILE_DATA& Tile(int row, int column) const { return tiles[row * 10 + column]; }

  // Copies group, frame, flag, position, scales, the name (bounded) and the
  // seven integers of `source` into tile (row, column); the tile keeps its
  // description and padding bytes.
  void PutBuilding(int row, int column, const TILE_DATA& source);
  // Grass everywhere and the starting figures; can_continue 0.
  void MakeBlankTown();
  // Reads the save file; a missing, short, long, non-continuable or unsafe
  // file gives a blank town instead.
  void LoadTown();
  // Sets can_continue from the year, then writes the whole record to the save
  // file safely (temporary file, flushed, renamed over the old one). Returns
  // false, leaving the previous file whole, when writing fails, with `why`
  // (when given) saying where and why.
  bool SaveTown(std::string* why = nullptr);
};

static_assert(sizeof(SPRITE_DATA) == 28);
static_assert(offsetof(SPRITE_DATA, x) == 12);
static_assert(sizeof(TILE_DATA) == 1336);
static_assert(offsetof(TILE_DATA, name) == 28);
static_assert(offsetof(TILE_DATA, residents) == 284);
static_assert(offsetof(TILE_DATA, year) == 308);
static_assert(offsetof(TILE_DATA, description) == 312);
static_assert(sizeof(TOWN_DATA) == 133648);
static_assert(offsetof(TOWN_DATA, years_passed) == 133600);
static_assert(offsetof(TOWN_DATA, tax_history) == 133624);
static_assert(offsetof(TOWN_DATA, can_continue) == 133644);

// The checks of LoadTown on the bytes of a save file: a record of exactly
// 133,648 bytes whose tail can be continued and lies within its valid ranges
// is taken (texts terminated within their fields) and true returned; anything
// else gives a blank town and false. Logs one line for a damaged record, and
// sets `damaged` (when given) unless the record was whole (a finished town).
bool LoadTownFromBytes(TOWN_DATA& town, const char* bytes, size_t size, bool* damaged = nullptr);
// The same checks without the rule that a finished town is not continued:
// a whole record is taken as it stands, can_continue included (the ending
// rates the finished town).
bool ReadTownRecord(TOWN_DATA& town, const char* bytes, size_t size, bool* damaged = nullptr);

// The save file's game path.
inline constexpr char kSaveFilePath[] = "data\\savedata\\town data";
inline constexpr size_t kSaveFileSize = sizeof(TOWN_DATA);
