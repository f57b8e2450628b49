// The loaders of the five definition files: the three building tables, the
// character table and the ordinance table. Each loader reads one file through
// a DATA_READER and never writes past a field: over-long texts are cut at a
// Shift-JIS character boundary, counts are bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "definitions/data_reader.h"
#include "town_state/town_data.h"

struct CHARACTER_DATA {
  char name[500];
  int32_t hair;  // graphic 4100 + hair
  int32_t body;  // graphic 4000 + body
  int32_t line_count;
  char lines[100][500];
};

struct ORDINANCE_DATA {
  char name[256];
  int32_t first_year;
  float effect_a_factor;
  float effect_b_factor;
  float economy_factor;
  float income_factor;
  float population_factor;
  int32_t accessory;  // 0..2, or -1 for none
};

// Game paths of the five files.
inline constexpr char kMayorBuildingsPath[] = "data\\build data\\build-mayor.data";
inline constexpr char kAutoBuildingsPath[] = "data\\build data\\build-auto.data";
inline constexpr char kEventBuildingsPath[] = "data\\build data\\build-event.data";
inline constexpr char kCharactersPath[] = "data\\char data\\char.data";
inline constexpr char kOrdinancesPath[] = "data\\admin data\\admin.data";

// Building groups of the three tables.
inline constexpr int kMayorGroup = 80;
inline constexpr int kAutoGroup = 82;
inline constexpr int kEventGroup = 87;

// Reads one building file into `table` (count = table->size()); the frames of
// its picture go to graph[group * 100 ...]. `graph` is the graphic table's
// graph area (10,000 entries); nullptr loads no picture (tools, fuzzing).
// Logs the two error messages where the file's data calls for them.
bool LoadBuildingTable(DATA_READER& reader, int group, std::vector<TILE_DATA>* table, int32_t* graph);
bool LoadBuildingFile(const char* game_path, int group, std::vector<TILE_DATA>* table, int32_t* graph);

bool LoadCharacterTable(DATA_READER& reader, std::vector<CHARACTER_DATA>* characters);
bool LoadCharacterFile(const char* game_path, std::vector<CHARACTER_DATA>* characters);

// Frames of the header's picture go to graph[3000 ...].
bool LoadOrdinanceTable(DATA_READER& reader, std::vector<ORDINANCE_DATA>* ordinances, int32_t* graph);
bool LoadOrdinanceFile(const char* game_path, std::vector<ORDINANCE_DATA>* ordinances, int32_t* graph);

// The name the edition in use gives the building on `tile`: the name of the
// record of `table` whose picture the tile shows (same group and frame), else
// the name the tile carries (a save keeps the names of the edition it was
// played in).
const char* NameInTable(const TILE_DATA& tile, const std::vector<TILE_DATA>& table);
