// The loaders of the building, character and ordinance definition files.
//
// Each record is read field by field in file order; every text is copied with
// CopySjisBounded into its fixed field, and every count is checked before
// anything is allocated, so no file can make a loader write past a field or
// allocate more than a few tens of megabytes.
#include "definitions/definitions.h"

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "resources/game_texts.h"

namespace {

// Upper bounds of the record counts. The game's own files hold a few dozen
// records; a larger count is taken for a broken file (allocation failure).
constexpr int32_t kMaxBuildingRecords = 10000;
constexpr int32_t kMaxCharacters = 1000;
constexpr int32_t kMaxOrdinances = 10000;
// A picture sheet fills at most the 100 graphic IDs of its group.
constexpr int32_t kMaxFrames = 100;
constexpr int32_t kOrdinanceFirstId = 3000;

// The header of a building or ordinance file after its count: image path and
// the five numbers of the frame grid.
struct SheetHeader {
  char path[1024];
  int32_t width, height, down, across, total;
};

void ReadSheetHeader(DATA_READER& reader, size_t path_size, SheetHeader* header) {
  platform::CopySjisBounded(header->path, path_size, reader.NextWord());
  header->width = (reader.NextWord(), reader.Number());
  header->height = (reader.NextWord(), reader.Number());
  header->down = (reader.NextWord(), reader.Number());
  header->across = (reader.NextWord(), reader.Number());
  header->total = (reader.NextWord(), reader.Number());
}

// Cuts the sheet into graph[0 ..]; never more than 100 frames are stored.
// A grid wider or taller than 100 frames places those 100 frames exactly as
// the full grid does, so it is narrowed to keep the platform's arithmetic small.
// The pictures the new frames replace (those of the town opened before) are
// deleted, so that opening town after town does not pile up pictures; when
// the sheet cannot be loaded, the IDs keep what they held.
int LoadSheet(const SheetHeader& header, int32_t* graph) {
  const int total = header.total > kMaxFrames ? kMaxFrames : header.total;
  const int across = header.across > kMaxFrames ? kMaxFrames : header.across;
  const int down = header.down > kMaxFrames ? kMaxFrames : header.down;
  int32_t loaded[kMaxFrames];
  const std::string path = EditionPath(header.path);  // signs have English versions
  if (platform::LoadDividedPicture(path.c_str(), total, across, down, header.width, header.height, loaded) ==
      -1) {
    return -1;
  }
  for (int i = 0; i < total; ++i) {
    if (graph[i] > 0) platform::DeletePicture(graph[i]);
    graph[i] = loaded[i];
  }
  return 0;
}

// Reads a count by the number rule and checks it against `limit`.
bool ReadCount(DATA_READER& reader, int32_t limit, int32_t* count) {
  reader.NextWord();
  *count = reader.Number();
  if (*count < 0 || *count > limit) {
    platform::LogSjis(texts::kErrorMemory);
    return false;
  }
  return true;
}

// The file of the edition in use.
bool OpenDefinitionFile(DATA_READER& reader, const char* japanese_path) {
  const std::string path = EditionPath(japanese_path);
  const char* game_path = path.c_str();
  if (reader.Open(game_path) != 0) {
    platform::Log("definition file %s cannot be opened; it reads as empty", game_path);
    return false;
  }
  return true;
}

}  // namespace

bool LoadBuildingTable(DATA_READER& reader, int group, std::vector<TILE_DATA>* table, int32_t* graph) {
  table->clear();
  int32_t count = 0;
  if (!ReadCount(reader, kMaxBuildingRecords, &count)) return false;

  TILE_DATA blank;
  std::memset(&blank, 0, sizeof blank);
  blank.Construct();
  blank.sprite.graphic_group = group;
  blank.sprite.graphic_frame = 0;
  blank.category = group;
  table->assign(static_cast<size_t>(count), blank);

  SheetHeader header;
  ReadSheetHeader(reader, 256, &header);
  if (graph != nullptr && LoadSheet(header, graph + group * 100) == -1) {
    platform::LogSjis(texts::kErrorPicture);
    return false;
  }

  for (TILE_DATA& record : *table) {
    platform::CopySjisBounded(record.name, sizeof record.name, reader.NextWord());
    record.effect_a = (reader.NextWord(), reader.Number());
    record.effect_b = (reader.NextWord(), reader.Number());
    record.year = (reader.NextWord(), reader.Number());
    record.price = (reader.NextWord(), reader.Number());
    record.residents = (reader.NextWord(), reader.Number());
    record.kind = (reader.NextWord(), reader.Number());
    record.sprite.graphic_frame = (reader.NextWord(), reader.Number());
    platform::CopySjisBounded(record.description, sizeof record.description, reader.NextText());
  }
  return true;
}

const char* NameInTable(const TILE_DATA& tile, const std::vector<TILE_DATA>& table) {
  for (const TILE_DATA& record : table) {
    if (record.sprite.graphic_group == tile.sprite.graphic_group &&
        record.sprite.graphic_frame == tile.sprite.graphic_frame) {
      return record.name;
    }
  }
  return tile.name;
}

bool LoadBuildingFile(const char* game_path, int group, std::vector<TILE_DATA>* table, int32_t* graph) {
  DATA_READER reader;
  OpenDefinitionFile(reader, game_path);
  return LoadBuildingTable(reader, group, table, graph);
}

bool LoadCharacterTable(DATA_READER& reader, std::vector<CHARACTER_DATA>* characters) {
  characters->clear();
  int32_t count = 0;
  if (!ReadCount(reader, kMaxCharacters, &count)) return false;
  // Zero-filled: records and lines the file does not give read as empty.
  characters->resize(static_cast<size_t>(count));

  for (CHARACTER_DATA& character : *characters) {
    // Every token before the keyword is skipped; the end of the data ends
    // the search (the remaining records stay empty).
    while (std::strcmp(reader.NextWord(), "Character") != 0) {
      if (reader.token[0] == '\0') return true;
    }
    reader.NextWord();  // the "{" or any other word
    platform::CopySjisBounded(character.name, sizeof character.name, reader.NextWord());
    character.hair = (reader.NextWord(), reader.Number());
    character.body = (reader.NextWord(), reader.Number());
    int32_t lines = (reader.NextWord(), reader.Number());
    if (lines < 0) lines = 0;
    if (lines > 100) lines = 100;
    character.line_count = lines;
    for (int32_t i = 0; i < lines; ++i) {
      platform::CopySjisBounded(character.lines[i], sizeof character.lines[i], reader.NextText());
    }
  }
  return true;
}

bool LoadCharacterFile(const char* game_path, std::vector<CHARACTER_DATA>* characters) {
  DATA_READER reader;
  OpenDefinitionFile(reader, game_path);
  return LoadCharacterTable(reader, characters);
}

bool LoadOrdinanceTable(DATA_READER& reader, std::vector<ORDINANCE_DATA>* ordinances, int32_t* graph) {
  ordinances->clear();
  int32_t count = 0;
  if (!ReadCount(reader, kMaxOrdinances, &count)) return false;
  ORDINANCE_DATA blank;
  std::memset(&blank, 0, sizeof blank);
  ordinances->assign(static_cast<size_t>(count), blank);

  SheetHeader header;
  ReadSheetHeader(reader, sizeof header.path, &header);
  // A sheet that cannot be loaded leaves its IDs empty; it is not reported.
  if (graph != nullptr) LoadSheet(header, graph + kOrdinanceFirstId);

  for (ORDINANCE_DATA& ordinance : *ordinances) {
    platform::CopySjisBounded(ordinance.name, sizeof ordinance.name, reader.NextWord());
    ordinance.first_year = (reader.NextWord(), reader.Number());
    ordinance.effect_a_factor = (reader.NextWord(), reader.Real());
    ordinance.effect_b_factor = (reader.NextWord(), reader.Real());
    ordinance.economy_factor = (reader.NextWord(), reader.Real());
    ordinance.income_factor = (reader.NextWord(), reader.Real());
    ordinance.population_factor = (reader.NextWord(), reader.Real());
    ordinance.accessory = (reader.NextWord(), reader.Number());
  }
  return true;
}

bool LoadOrdinanceFile(const char* game_path, std::vector<ORDINANCE_DATA>* ordinances, int32_t* graph) {
  DATA_READER reader;
  OpenDefinitionFile(reader, game_path);
  return LoadOrdinanceTable(reader, ordinances, graph);
}
