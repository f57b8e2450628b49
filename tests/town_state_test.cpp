// The town record: blank town, building placement, the save file's layout,
// and loading and saving with damaged files and failing disks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_fixtures.h"
#include "resources/game_texts.h"
#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

// Value-initialises the record through make_unique, so every tile and figure starts at zero before
// any call fills it.
std::unique_ptr<TOWN_DATA> NewTown() { return std::make_unique<TOWN_DATA>(); }

// Views an object's raw bytes as a string, so whole records and single fields can be compared with
// the save file byte for byte.
std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

// Renders each byte as two upper-case hex digits and a space, so a field of width n gives 3n
// characters; the field check below divides by 3 to get its width back.
std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

class TownFile : public ::testing::Test {
 protected:
  // dir_ is declared before session_, so it is built first and its path exists when the session is
  // given it.
  TownFile() : dir_(false), session_(dir_.path()) {}

  // A continuable town in 1990 with a building at (3, 4).
  std::unique_ptr<TOWN_DATA> Town1990() {
    auto town = NewTown();
    town->MakeBlankTown();
    TILE_DATA shop;
    std::memset(&shop, 0, sizeof shop);
    shop.Construct();
    shop.sprite.graphic_group = 80;
    shop.sprite.graphic_frame = 7;
    std::strcpy(shop.name, test_support::Sjis("商店").c_str());
    shop.residents = 20;
    shop.price = 800;
    shop.category = 80;
    shop.effect_a = 3;
    shop.year = 1970;
    // Row 3, column 4 is tile index 34, whose bytes the save tests look for at offset 34 × 1336 =
    // 45,424.
    town->PutBuilding(3, 4, shop);
    town->years_passed = 25;
    town->year = 1990;
    town->money = 12345;
    town->population = 640;
    town->economy_points = 900;
    town->tax_rate = 7;
    // A value of its own in one history slot shows up if a round trip drops or moves the history.
    town->tax_history[1] = 9;
    town->ordinance = 1;
    town->can_continue = 1;
    return town;
  }

  void WriteSave(const std::string& bytes) { dir_.Write("data/savedata/town data", bytes); }

  test_support::TempGameDir dir_;
  test_support::HeadlessSession session_;
};

TEST(TownRecord, BlankTownBytes) {
  auto town = NewTown();
  town->MakeBlankTown();
  // The 48 bytes from years_passed to the end of the record: 100 tiles of 1336 bytes end at offset
  // 133,600, and 133,600 + 48 is the 133,648-byte save.
  const std::string tail = Bytes(&town->years_passed, 48);
  EXPECT_EQ(Hex(tail),
            "00 00 00 00 AD 07 00 00 B8 0B 00 00 00 00 00 00 F4 01 00 00 "
            "03 00 00 00 03 00 00 00 03 00 00 00 03 00 00 00 03 00 00 00 "
            "FF FF FF FF 00 00 00 00 ");
  for (int i = 0; i < 100; ++i) {
    const TILE_DATA& tile = town->tiles[i];
    ASSERT_EQ(Hex(Bytes(&tile, 8)), "58 00 00 00 00 00 00 00 ") << i;
    ASSERT_EQ(Hex(Bytes(tile.name, 5)), "91 90 8C B4 00 ") << i;
    // The first eight bytes above are graphic_group and graphic_frame as little-endian ints, so
    // group 88 and frame 0 give 8800.
    ASSERT_EQ(tile.sprite.graphic_group * 100 + tile.sprite.graphic_frame, 8800);
    ASSERT_EQ(
        tile.residents + tile.price + tile.kind + tile.category + tile.effect_a + tile.effect_b + tile.year,
        0);
    ASSERT_EQ(tile.sprite.scale_x, 1.0f);
  }
  struct Corner {
    int row, column;
    float x, y;
  };
  // The blank town's tile positions follow x = (row − column) × 128 and y = (row + column) × 64;
  // for (3, 4) that is x = −128 and y = 448.
  for (const Corner& c : {Corner{0, 0, 0, 0}, Corner{9, 0, 1152, 576}, Corner{0, 9, -1152, 576},
                          Corner{9, 9, 0, 1152}, Corner{3, 4, -128, 448}}) {
    EXPECT_EQ(town->Tile(c.row, c.column).sprite.x, c.x) << c.row << "," << c.column;
    EXPECT_EQ(town->Tile(c.row, c.column).sprite.y, c.y) << c.row << "," << c.column;
  }
  // Tile(row, column) addresses tiles[row × 10 + column], so (3, 4) is tiles[34].
  EXPECT_EQ(&town->Tile(3, 4), &town->tiles[34]);
}

TEST(TownRecord, PutBuildingKeepsDescriptionAndPaddingBytes) {
  auto town = NewTown();
  // The 0xAB fill marks every byte PutBuilding leaves alone; the padding and description checks
  // rely on it.
  std::memset(static_cast<void*>(town.get()), 0xAB, sizeof *town);
  TILE_DATA source;
  // The 0x11 fill before Construct shows which source bytes reach the tile: the sprite flag
  // arrives as 0, while the description and padding are not copied at all.
  std::memset(&source, 0x11, sizeof source);
  source.Construct();
  source.sprite.graphic_group = 82;
  source.sprite.graphic_frame = 4;
  source.sprite.x = 5.0f;
  std::strcpy(source.name, "Mill");
  std::strcpy(source.description, "not copied");
  source.effect_b = -9;
  town->PutBuilding(2, 5, source);
  const TILE_DATA& tile = town->Tile(2, 5);
  EXPECT_EQ(tile.sprite.graphic_group, 82);
  EXPECT_EQ(tile.sprite.graphic_frame, 4);
  EXPECT_EQ(tile.sprite.x, 5.0f);
  EXPECT_EQ(tile.sprite.flag, 0);
  EXPECT_STREQ(tile.name, "Mill");
  EXPECT_EQ(tile.effect_b, -9);
  EXPECT_EQ(Bytes(tile.sprite.padding, 3), std::string(3, '\xAB'));
  EXPECT_EQ(Bytes(tile.description, sizeof tile.description), std::string(1024, '\xAB'));

  // A source name that fills its whole field is still copied with a terminator.
  std::memset(source.name, 'N', sizeof source.name);
  town->PutBuilding(2, 5, source);
  // The name field is 256 bytes, so a full field of 'N' comes out as 255 characters with a
  // terminator in the last byte.
  EXPECT_EQ(std::string(tile.name), std::string(255, 'N'));
  // Out-of-map positions change nothing.
  const std::string before = Bytes(town.get(), sizeof *town);
  town->PutBuilding(10, 0, source);
  town->PutBuilding(0, -1, source);
  EXPECT_EQ(Bytes(town.get(), sizeof *town), before);
}

TEST_F(TownFile, SaveWritesTheRecordAndSetsCanContinueFromTheYear) {
  data_fixtures::LogWatch log(dir_);
  auto town = Town1990();
  for (int year : {2015, 2016}) {
    SCOPED_TRACE(year);
    town->year = year;
    ASSERT_TRUE(town->SaveTown());
    const std::string saved = dir_.Read("data/savedata/town data");
    ASSERT_EQ(saved.size(), 133648u);
    EXPECT_EQ(saved, Bytes(town.get(), sizeof *town));
    // SaveTown sets can_continue from the year: 2015 still gives 1, while 2016 gives 0.
    const int expected = year <= 2015 ? 1 : 0;
    EXPECT_EQ(town->can_continue, expected);
    // can_continue is the last int of the record, at 133,648 − 4 = 133,644.
    EXPECT_EQ(saved[133644], expected);
    // Tile (3, 4) is index 34 at byte 45,424.
    EXPECT_EQ(Hex(saved.substr(45424, 8)), "50 00 00 00 07 00 00 00 ");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("data/savedata/town data.tmp")));
  }
  // The finished town (2016) loads as a blank town.
  auto loaded = NewTown();
  loaded->LoadTown();
  EXPECT_EQ(loaded->year, 1965);
  EXPECT_EQ(loaded->money, 3000);
  EXPECT_EQ(loaded->economy_points, 500);
  EXPECT_EQ(loaded->can_continue, 0);
  EXPECT_STREQ(loaded->Tile(3, 4).name, texts::kGrassName);
  EXPECT_EQ(log.NewLines(), 0);
}

TEST_F(TownFile, AContinuableTownLoadsByteForByte) {
  data_fixtures::LogWatch log(dir_);
  auto town = Town1990();
  ASSERT_TRUE(town->SaveTown());
  auto loaded = NewTown();
  // Filling with 0x5A first means a field LoadTown failed to write would differ from the saved
  // town.
  std::memset(static_cast<void*>(loaded.get()), 0x5A, sizeof *loaded);
  loaded->LoadTown();
  EXPECT_EQ(Bytes(loaded.get(), sizeof *loaded), Bytes(town.get(), sizeof *town));
  EXPECT_EQ(log.NewLines(), 0);
}

TEST_F(TownFile, MissingSaveGivesABlankTownWithoutMessage) {
  data_fixtures::LogWatch log(dir_);
  auto town = NewTown();
  town->LoadTown();
  EXPECT_EQ(town->year, 1965);
  EXPECT_EQ(town->ordinance, -1);
  EXPECT_STREQ(town->Tile(9, 9).name, texts::kGrassName);
  EXPECT_EQ(log.NewLines(), 0);
}

TEST_F(TownFile, DamagedSavesGiveABlankTownAndAreKeptAsideWithALogLineSayingWhere) {
  // The byte image of a valid town; each case below damages a copy of it.
  const std::string good = Bytes(Town1990().get(), sizeof(TOWN_DATA));
  // Overwrites one native 4-byte int at a record offset: 133,600 is years_passed, 133,604 the
  // year, 133,620 tax_rate, 133,624 to 133,636 tax_history[0..3], 133,640 ordinance and 133,644
  // can_continue.
  auto with = [&](size_t offset, int32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Four cases get the size wrong by any amount, including empty; the rest keep the size but set
  // one field to a value the loader must refuse.
  const std::vector<Case> cases = {
      {"short", good.substr(0, 133647)},
      {"tiny", good.substr(0, 100)},
      {"long", good + "x"},
      {"empty", ""},
      {"years_passed 52", with(133600, 52)},
      {"years_passed -1", with(133600, -1)},
      {"year 1964", with(133604, 1964)},
      {"year 2017", with(133604, 2017)},
      {"tax_rate 0", with(133620, 0)},
      {"tax_rate 21", with(133620, 21)},
      {"tax_history[3] 0", with(133636, 0)},
      {"tax_history[0] 99", with(133624, 99)},
      {"ordinance -2", with(133640, -2)},
      {"can_continue 2", with(133644, 2)},
      {"can_continue -1", with(133644, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is a start of its own (the log counts repeated lines per run).
    platform::Shutdown();
    test_support::HeadlessSession run(dir_.path());
    data_fixtures::LogWatch log(dir_);
    WriteSave(c.bytes);
    auto town = NewTown();
    town->LoadTown();
    EXPECT_EQ(town->year, 1965);
    EXPECT_EQ(town->money, 3000);
    EXPECT_EQ(town->can_continue, 0);
    EXPECT_STREQ(town->Tile(3, 4).name, texts::kGrassName);
    // One line for the damage, one for where the file is kept: aside, so that
    // a new town's first year end cannot write over it.
    EXPECT_EQ(log.NewLines(), 2);
    // The damaged file no longer sits at the save's name; it is only found under the kept name.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("data/savedata/town data")));
    const auto kept = test_support::FilesStartingWith(dir_.File("data/savedata"), "town data.damaged-");
    ASSERT_EQ(kept.size(), 1u) << "one copy is kept";
    // The kept copy holds exactly the bytes that were written, so nothing was repaired in place.
    EXPECT_EQ(dir_.Read("data/savedata/" + kept[0]), c.bytes);
    EXPECT_NE(data_fixtures::LogOf(dir_).find("the damaged save is kept as " +
                                              dir_.File("data/savedata/" + kept[0])),
              std::string::npos);
  }
}

TEST_F(TownFile, LoadedTilesAreMadeSafe) {
  auto town = Town1990();
  TILE_DATA& tile = town->Tile(1, 1);
  std::memset(tile.name, 'A', sizeof tile.name);
  std::memset(tile.description, 'B', sizeof tile.description);
  tile.sprite.x = std::nanf("");
  tile.sprite.scale_y = INFINITY;
  tile.sprite.graphic_group = 12345;  // kept: drawing ignores IDs outside the table
  std::string bytes = Bytes(town.get(), sizeof *town);
  auto loaded = NewTown();
  // Loading from memory succeeds for this record: bad tile fields are repaired instead of the file
  // being refused.
  ASSERT_TRUE(LoadTownFromBytes(*loaded, bytes.data(), bytes.size()));
  const TILE_DATA& safe = loaded->Tile(1, 1);
  // Unterminated text is cut to the field size minus one, 255 for the name and 1023 for the
  // description.
  EXPECT_EQ(std::strlen(safe.name), 255u);
  EXPECT_EQ(std::strlen(safe.description), 1023u);
  // A NaN position becomes 0 and an infinite scale becomes 1.
  EXPECT_EQ(safe.sprite.x, 0.0f);
  EXPECT_EQ(safe.sprite.scale_y, 1.0f);
  EXPECT_EQ(safe.sprite.graphic_group, 12345);
  EXPECT_EQ(loaded->year, 1990);
}

// Every field of a tile lands at its own offset of the save file: a tile of
// distinct values, put at (3, 4) and saved, read back byte by byte.
TEST_F(TownFile, TileFieldsSitAtTheirOffsetsInTheSaveFile) {
  auto town = NewTown();
  town->MakeBlankTown();
  town->year = 1990;
  TILE_DATA b;
  std::memset(&b, 0, sizeof b);
  b.Construct();
  b.sprite.graphic_group = 0x11121314;
  b.sprite.graphic_frame = 0x21222324;
  b.sprite.x = 1.5f;
  b.sprite.y = -2.25f;
  b.sprite.scale_x = 0.75f;
  b.sprite.scale_y = 3.0f;
  std::memset(b.name, 'n', 255);
  b.name[255] = '\0';
  b.residents = 0x41424344;
  b.price = 0x51525354;
  b.kind = 0x61626364;
  b.category = 0x71727374;
  b.effect_a = 0x0A0B0C0D;
  b.effect_b = 0x1A1B1C1D;
  b.year = 1999;
  town->PutBuilding(3, 4, b);
  std::memset(town->Tile(3, 4).description, 'd', 1023);
  town->Tile(3, 4).description[1023] = '\0';
  ASSERT_TRUE(town->SaveTown());
  const std::string file = dir_.Read("data/savedata/town data");
  ASSERT_EQ(file.size(), kSaveFileSize);
  // Tile 34 starts at 34 × 1336 = 45,424; offsets below are within that tile.
  const size_t tile = 45424;  // tile 34
  struct Field {
    size_t offset;
    std::string hex;
  } fields[] = {
      {0, "14 13 12 11 "},   {4, "24 23 22 21 "},   {8, "00 "},
      {12, "00 00 C0 3F "},  {16, "00 00 10 C0 "},  {20, "00 00 40 3F "},
      {24, "00 00 40 40 "},  {28, "6E 6E 6E 6E "},  {282, "6E 00 "},
      {284, "44 43 42 41 "}, {288, "54 53 52 51 "}, {292, "64 63 62 61 "},
      {296, "74 73 72 71 "}, {300, "0D 0C 0B 0A "}, {304, "1D 1C 1B 1A "},
      {308, "CF 07 00 00 "}, {312, "64 64 64 64 "}, {1334, "64 00 "},
  };
  // The expected bytes are little-endian: 0x11121314 is stored as 14 13 12 11 at offset 0. The
  // name spans offsets 28 to 283 and the description 312 to 1335.
  for (const Field& f : fields) {
    const size_t width = f.hex.size() / 3;
    EXPECT_EQ(Hex(file.substr(tile + f.offset, width)), f.hex) << "offset " << f.offset;
  }
  // The neighbours are untouched grass.
  EXPECT_EQ(Hex(file.substr(tile - 1336, 8)), "58 00 00 00 00 00 00 00 ");
  EXPECT_EQ(Hex(file.substr(tile + 1336, 8)), "58 00 00 00 00 00 00 00 ");
}

TEST_F(TownFile, AFailedSaveKeepsThePreviousFileWhole) {
  data_fixtures::LogWatch log(dir_);
  auto town = Town1990();
  ASSERT_TRUE(town->SaveTown());
  town->year = 1991;
  town->money = 1;

  // Whatever lies at a temporary file's name (a folder, a FIFO, a symlink to
  // a file elsewhere) is never opened: the save goes through, the file the
  // symlink names is untouched, and the save is a file of its own.
  const std::string outside = dir_.File("outside.txt");
  dir_.Write("outside.txt", "the player's own file");
  std::filesystem::create_directory(dir_.File("data/savedata/town data.tmp"));
  // Opening a FIFO for writing with no reader blocks, so a save that opened this name would hang
  // the test.
  ASSERT_EQ(mkfifo(dir_.File("data/savedata/town data.tmp-1").c_str(), 0600), 0);
  std::filesystem::create_symlink(outside, dir_.File("data/savedata/town data.tmp-2"));
  EXPECT_TRUE(town->SaveTown());
  EXPECT_EQ(dir_.Read("outside.txt"), "the player's own file");
  EXPECT_FALSE(std::filesystem::is_symlink(dir_.File("data/savedata/town data")));
  EXPECT_EQ(dir_.Read("data/savedata/town data"), Bytes(town.get(), sizeof *town));
  EXPECT_EQ(log.NewLines(), 0);
  const std::string saved = dir_.Read("data/savedata/town data");
  town->year = 1992;

  // The disk is full: the write fails part-way, the old file stays whole and
  // nothing is left behind.
  std::string why;
  // A 50,000-byte limit is below the 133,648-byte record, so the write must fail part-way; the
  // reason is handed back through why.
  EXPECT_FALSE(test_support::WithFileSizeLimit(50000, [&] { return town->SaveTown(&why); }));
  EXPECT_EQ(dir_.Read("data/savedata/town data"), saved);
  // The prefix "town data.tmp-" leaves out the planted "town data.tmp" folder, so the two names
  // left are .tmp-1 and .tmp-2, and no temporary file of the failed save remains.
  EXPECT_EQ(test_support::FilesStartingWith(dir_.File("data/savedata"), "town data.tmp-").size(), 2u)
      << "only the planted FIFO and symlink";
  EXPECT_EQ(log.NewLines(), 1);
  // "File too large" is the system's text for the error raised past the size limit, passed into
  // the log line.
  EXPECT_NE(dir_.Read("log.txt").find("File too large"), std::string::npos) << dir_.Read("log.txt");

  // The folder is a file.
  std::filesystem::remove_all(dir_.File("data/savedata"));
  dir_.Write("data/savedata", "not a folder");
  // With a regular file where the folder should be, the save fails and that file keeps its
  // contents.
  EXPECT_FALSE(town->SaveTown());
  EXPECT_EQ(dir_.Read("data/savedata"), "not a folder");

  // A missing folder is created.
  std::filesystem::remove(dir_.File("data/savedata"));
  // With the folder gone, the save creates it and writes the full record.
  EXPECT_TRUE(town->SaveTown());
  EXPECT_EQ(dir_.Read("data/savedata/town data"), Bytes(town.get(), sizeof *town));
}

}  // namespace
