// The token reader and the loaders of the five definition files.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "data_fixtures.h"
#include "definitions/data_reader.h"
#include "definitions/definitions.h"
#include "resources/game_texts.h"
#include "support/test_support.h"

using data_fixtures::Building;
using data_fixtures::BuildingFile;
using test_support::Sjis;

namespace {

// One two-byte character; the long-token tests place it either across the 2047-byte cut or just
// before it.
const std::string kA = Sjis("あ");  // one double-byte character

// ---- Reader -------------------------------------------------------------------

struct ReadStep {
  char kind;  // 'w' word, 't' text
  std::string expected;
};

// One labelled byte string and the reads made from it in order, so each step sees where the
// previous read stopped.
struct ReaderCase {
  const char* what;
  std::string bytes;
  std::vector<ReadStep> steps;
};

// Each case checks both what a read returns and that the reads go on from where the last one
// stopped. For example, "12,abc;" gives "12" and "abc", and every read past the end then keeps
// returning an empty token. In "ab\r,cd;x" read as text, the comma right after CR is kept as a
// plain byte, so the text is "ab,cd" and the semicolon ends it.
TEST(DataReader, TokensFollowTheSeparatorAndTerminatorRules) {
  const std::vector<ReaderCase> cases = {
      {"comma and semicolon end words", "12,abc;", {{'w', "12"}, {'w', "abc"}, {'w', ""}, {'w', ""}}},
      {"a space is part of a word", "a b", {{'w', "a b"}, {'w', ""}}},
      {"a brace at the start is a token", "{x", {{'w', "{"}, {'w', "x"}}},
      {"a brace inside is a byte", "x{", {{'w', "x{"}, {'w', ""}}},
      {"closing brace then text", "}abc", {{'t', "}"}, {'t', "abc"}}},
      {"quoted two-line text", "\"one\r\ntwo\",word\n", {{'t', "one\ntwo"}, {'w', "word"}, {'w', ""}}},
      {"line feed and space stay in a text", "a b\nc;d", {{'t', "a b\nc"}, {'t', "d"}}},
      {"a word ends at a line feed", "ab\ncd", {{'w', "ab"}, {'w', "cd"}}},
      {"the byte after CR is taken whatever it is", "ab\r,cd;x", {{'t', "ab,cd"}, {'w', "x"}}},
      {"CR at the end of the data", "ab\r", {{'t', "ab"}, {'t', ""}}},
      {"the first NUL ends the data", std::string("ab\0cd", 5), {{'w', "ab"}, {'w', ""}}},
      {"a brace byte inside a character",
       Sjis("ボール,マ{") + ",",
       {{'w', Sjis("ボール")}, {'w', Sjis("マ{")}}},
      {"empty data", "", {{'w', ""}, {'t', ""}, {'w', ""}}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh reader for each case, so no position or token carries over between cases.
    DATA_READER reader;
    // The size is passed explicitly, so the NUL case hands over all five bytes, and the expected
    // "ab" shows the reader stops at the NUL itself.
    reader.OpenBytes(c.bytes.data(), c.bytes.size());
    for (const ReadStep& step : c.steps) {
      const char* token = step.kind == 'w' ? reader.NextWord() : reader.NextText();
      // The returned pointer is the reader's own token member rather than a separate buffer, which
      // is why each token is turned into a std::string before the next read.
      EXPECT_EQ(token, reader.token);
      EXPECT_EQ(std::string(token), step.expected);
    }
  }
}

// Number gives -1 for a sign or a non-digit first byte, including "+3". It reads digits until the
// first non-digit, so "12ab" gives 12, and it clamps anything above INT32_MAX to INT32_MAX.
TEST(DataReader, NumberAndRealRules) {
  const std::vector<std::pair<std::string, int32_t>> numbers = {{"-5", -1},
                                                                {"abc", -1},
                                                                {"007", 7},
                                                                {"12ab", 12},
                                                                {"+3", -1},
                                                                {"0", 0},
                                                                {"2147483647", INT32_MAX},
                                                                {"99999999999999999999", INT32_MAX}};
  for (const auto& [word, value] : numbers) {
    DATA_READER reader;
    reader.OpenBytes(word.data(), word.size());
    // Number converts the current token, so a word must be read first.
    reader.NextWord();
    EXPECT_EQ(reader.Number(), value) << word;
  }
  DATA_READER empty;
  empty.OpenBytes("", 0);
  empty.NextWord();
  // An empty token has no digits, so it reads as -1, like any other non-number.
  EXPECT_EQ(empty.Number(), -1);

  // Real accepts a leading sign and a leading point, and stops at trailing junk: "1.5x" gives 1.5.
  // Words and "nan" give 0, and out-of-range values clamp to ±FLT_MAX.
  const std::vector<std::pair<std::string, float>> reals = {
      {"2", 2.0f},    {"-0.5", -0.5f}, {".25", 0.25f},     {"word", 0.0f},
      {"1.5x", 1.5f}, {"nan", 0.0f},   {"1e999", FLT_MAX}, {"-1e300", -FLT_MAX}};
  for (const auto& [word, value] : reals) {
    DATA_READER reader;
    reader.OpenBytes(word.data(), word.size());
    reader.NextWord();
    // Exact float equality is fine here because every expected value (2, -0.5, 0.25, 1.5, 0 and
    // ±FLT_MAX) is exactly representable.
    EXPECT_EQ(reader.Real(), value) << word;
  }
}

// Tokens keep at most 2047 bytes, and the cut never splits a two-byte character. With 2046 single
// bytes, the character would take bytes 2047 and 2048, so it is dropped and 2046 bytes remain.
// With 2045 single bytes, it ends exactly at byte 2047 and is kept.
TEST(DataReader, OverLongTokensAreCutAtACharacterBoundary) {
  struct Case {
    const char* what;
    std::string token;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"single bytes", std::string(3000, 'a'), std::string(2047, 'a')},
      {"a double-byte character across the end is dropped", std::string(2046, 'a') + kA + "b",
       std::string(2046, 'a')},
      {"a double-byte character that ends at 2047 is kept", std::string(2045, 'a') + kA + "b",
       std::string(2045, 'a') + kA},
  };
  for (const Case& c : cases) {
    // Words and texts share the same length limit, so every case is run through both reads.
    for (char kind : {'w', 't'}) {
      SCOPED_TRACE(std::string(c.what) + (kind == 'w' ? " (word)" : " (text)"));
      // The trailing ",next" lets the second read show that the cut-off remainder was consumed,
      // not returned as another token.
      const std::string bytes = c.token + ",next";
      DATA_READER reader;
      reader.OpenBytes(bytes.data(), bytes.size());
      EXPECT_EQ(std::string(kind == 'w' ? reader.NextWord() : reader.NextText()), c.kept);
      EXPECT_STREQ(reader.NextWord(), "next");  // the rest of the long token was skipped
    }
  }
}

TEST(DataReader, MissingFileReadsAsEmptyAndEmptyFileOpens) {
  test_support::TempGameDir dir(false);
  test_support::HeadlessSession session(dir.path());
  dir.Write("data/empty.data", "");
  DATA_READER missing;
  // A missing file returns non-zero from Open, yet the reader still answers later reads with empty
  // tokens instead of failing.
  EXPECT_NE(missing.Open("data\\nothing.data"), 0);
  EXPECT_STREQ(missing.NextWord(), "");
  EXPECT_STREQ(missing.NextText(), "");
  DATA_READER empty;
  // An empty file opens successfully (0), which separates it from a missing file even though both
  // read as empty.
  EXPECT_EQ(empty.Open("data\\empty.data"), 0);
  EXPECT_STREQ(empty.NextWord(), "");
}

// ---- Building tables -------------------------------------------------------

class BuildingTables : public ::testing::Test {
 protected:
  BuildingTables() : dir_(false), session_(dir_.path()) {
    // The sheet is 40 pixels wide and 4 high, which holds ten 4 by 4 frames; the building files
    // below declare 10 frames.
    data_fixtures::WriteSheet(dir_, "pics/build.png", 40, 4);
  }

  // Loads a building file given as bytes.
  bool Load(const std::string& bytes, int group, std::vector<TILE_DATA>* table, int32_t* graph = nullptr) {
    dir_.Write("data/build data/test.data", bytes);
    return LoadBuildingFile("data\\build data\\test.data", group, table, graph);
  }

  test_support::TempGameDir dir_;
  test_support::HeadlessSession session_;
  // Picture slots are indexed by group * 100 + frame, and 0 means nothing loaded. For example,
  // group 82 with 10 frames fills slots 8200 to 8209.
  std::vector<int32_t> graph_ = std::vector<int32_t>(10000, 0);
};

// A record is name, effect_a, effect_b, year, price, residents, kind, frame and a quoted
// description. The loader sets the group, not the file, and fills both graphic_group and category
// with it.
TEST_F(BuildingTables, RecordsTakeTheNineTokensInFileOrderAndTheGroup) {
  const std::string file = BuildingFile(2, "pics\\build.png", 10,
                                        {{"家", 1, 2, 1970, 300, 40, 0, 3, "家を建てますか?\r\n二行目"},
                                         {"店", 5, 6, 1980, 500, 0, 2, 9, "店"}});
  for (int group : {kMayorGroup, kAutoGroup, kEventGroup}) {
    SCOPED_TRACE(group);
    std::vector<TILE_DATA> table;
    ASSERT_TRUE(Load(file, group, &table));
    ASSERT_EQ(table.size(), 2u);
    const TILE_DATA& r = table[0];
    EXPECT_EQ(r.sprite.graphic_group, group);
    EXPECT_EQ(r.category, group);
    EXPECT_EQ(r.sprite.graphic_frame, 3);
    EXPECT_EQ(std::string(r.name), Sjis("家"));
    EXPECT_EQ(r.effect_a, 1);
    EXPECT_EQ(r.effect_b, 2);
    EXPECT_EQ(r.year, 1970);
    EXPECT_EQ(r.price, 300);
    EXPECT_EQ(r.residents, 40);
    EXPECT_EQ(r.kind, 0);
    // The CR LF pair inside the quoted description is stored as a single line feed.
    EXPECT_EQ(std::string(r.description), Sjis("家を建てますか?\n二行目"));
    // Fields the file does not give take fixed defaults: flag 0, x 0 and both scales 1.
    EXPECT_EQ(r.sprite.flag, 0);
    EXPECT_EQ(r.sprite.x, 0.0f);
    EXPECT_EQ(r.sprite.scale_x, 1.0f);
    EXPECT_EQ(r.sprite.scale_y, 1.0f);
    EXPECT_EQ(table[1].kind, 2);
    EXPECT_EQ(table[1].sprite.graphic_frame, 9);
  }
}

// When the count exceeds the records present, the extra entries still exist and carry the group,
// but their strings are empty and each number is -1, because Number gives -1 for the empty tokens
// at the end of the data.
TEST_F(BuildingTables, BrokenRecordsReadAsTheRulesSay) {
  // A count larger than the records: the missing ones are empty with -1 numbers.
  std::vector<TILE_DATA> table;
  ASSERT_TRUE(Load(BuildingFile(3, "pics\\build.png", 10, {{"A", 1, 1, 1965, 1, 1, 1, 0, "d"}}), 80, &table));
  ASSERT_EQ(table.size(), 3u);
  for (int i : {1, 2}) {
    EXPECT_STREQ(table[i].name, "");
    EXPECT_STREQ(table[i].description, "");
    EXPECT_EQ(table[i].effect_a, -1);
    EXPECT_EQ(table[i].year, -1);
    EXPECT_EQ(table[i].sprite.graphic_frame, -1);
    EXPECT_EQ(table[i].sprite.graphic_group, 80);
  }

  // A comma in a name cuts it there and shifts every later field by one.
  ASSERT_TRUE(Load("1,pics\\build.png,4,4,1,1,1\nAB,CD,1,2,3,4,5,6,7,\"d\"", 80, &table));
  EXPECT_STREQ(table[0].name, "AB");
  EXPECT_EQ(table[0].effect_a, -1);  // "CD"
  EXPECT_EQ(table[0].effect_b, 1);
  EXPECT_EQ(table[0].sprite.graphic_frame, 6);
  EXPECT_STREQ(table[0].description, "7");

  // A minus sign reads as -1; a missing closing quote runs on.
  ASSERT_TRUE(Load("2,p,4,4,1,1,1\nA,1,1,1,1,1,-3,0,\"open\nB,2", 80, &table));
  EXPECT_EQ(table[0].kind, -1);
  EXPECT_EQ(std::string(table[0].description), "open\nB");
}

// With a count of 0, the header and picture are still processed: ten frames fill 8200 to 8209,
// slot 8210 stays 0, and nothing is logged.
TEST_F(BuildingTables, CountZeroStillReadsTheHeaderAndLoadsThePicture) {
  data_fixtures::LogWatch log(dir_);
  std::vector<TILE_DATA> table;
  EXPECT_TRUE(Load(BuildingFile(0, "pics\\build.png", 10, {}), 82, &table, graph_.data()));
  EXPECT_TRUE(table.empty());
  for (int id = 8200; id < 8210; ++id) EXPECT_NE(graph_[id], 0) << id;
  EXPECT_EQ(graph_[8210], 0);
  EXPECT_EQ(log.NewLines(), 0);
}

// Counts outside 0 to 10000 are rejected. "abc", "-1" and "" read as -1, and "99999999999" clamps
// to INT32_MAX. Each rejected count empties the table and logs one memory error, so five cases
// give five lines.
TEST_F(BuildingTables, BadCountsAreTheAllocationFailure) {
  for (const std::string count : {"abc", "-1", "10001", "99999999999", ""}) {
    SCOPED_TRACE(count);
    // The table starts with one entry, so clearing it on failure is visible.
    std::vector<TILE_DATA> table(1);
    EXPECT_FALSE(Load(count + "\npics\\build.png,4,4,1,1,1\nA,1,1,1,1,1,1,0,\"d\"", 80, &table));
    EXPECT_TRUE(table.empty());
  }
  EXPECT_EQ(data_fixtures::LogCount(dir_, texts::kErrorMemory), 5);

  // A file that cannot be opened reads as empty: no count, empty table.
  std::vector<TILE_DATA> table(1);
  EXPECT_FALSE(LoadBuildingFile("data\\build data\\missing.data", 80, &table, graph_.data()));
  EXPECT_TRUE(table.empty());
}

// A picture that cannot load makes the load return false after the table is sized to the count.
// Its entries carry only the group, with frame and year 0 instead of the -1 that missing records
// get.
TEST_F(BuildingTables, PictureFailureLeavesRecordsUnreadWithGroupAndFrameZero) {
  std::vector<TILE_DATA> table;
  EXPECT_FALSE(Load(BuildingFile(2, "pics\\missing.png", 10, {{"A", 1, 1, 1, 1, 1, 1, 5, "d"}}), 87, &table,
                    graph_.data()));
  EXPECT_TRUE(data_fixtures::LogHas(dir_, texts::kErrorPicture));
  ASSERT_EQ(table.size(), 2u);
  for (const TILE_DATA& r : table) {
    EXPECT_EQ(r.sprite.graphic_group, 87);
    EXPECT_EQ(r.sprite.graphic_frame, 0);
    EXPECT_EQ(r.category, 87);
    EXPECT_STREQ(r.name, "");
    EXPECT_EQ(r.year, 0);
  }
}

// The header's path token is the 255-byte path plus "EXTRA", so only a cut at 255 bytes names the
// sheet. The 600-pixel sheet holds 150 frames, but only 100 are stored, in 8000 to 8099.
TEST_F(BuildingTables, OverLongFieldsAreCutAndSheetsStopAtOneHundredFrames) {
  // The image path is cut to 255 bytes: a file named by those 255 bytes loads.
  const std::string path = "pics/" + std::string(246, 'p') + ".png";
  ASSERT_EQ(path.size(), 255u);
  data_fixtures::WriteSheet(dir_, path, 4 * 150, 4);
  // The name is "n" plus 200 two-byte characters, 401 bytes in all. The stored 255 bytes are "n"
  // and 127 characters, which is 1 + 127 * 2 bytes.
  const std::string name = std::string(1, 'n') + [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += kA;
    return s;
  }();
  // 1500 bytes of description are cut to the 1023 checked below.
  const std::string description(1500, 'd');
  const std::string file =
      "1\n" + path + "EXTRA,4,4,1,150,150\n" + name + ",1,2,3,4,5,6,7,\"" + description + "\"";
  std::vector<TILE_DATA> table;
  graph_[8100] = -7;
  ASSERT_TRUE(Load(file, 80, &table, graph_.data()));
  for (int id = 8000; id < 8100; ++id) ASSERT_NE(graph_[id], 0) << id;
  EXPECT_EQ(graph_[8100], -7);  // the next group is untouched
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(std::strlen(table[0].name), 255u);  // "n" and 127 characters
  EXPECT_EQ(std::string(table[0].name), name.substr(0, 255));
  EXPECT_EQ(std::strlen(table[0].description), 1023u);
  // The cut-off rest of the name was skipped rather than read as the next field, so effect_a still
  // gets its own value, 1.
  EXPECT_EQ(table[0].effect_a, 1);
}

// In the header the value after the frame size is the number of rows (2) and the next is the
// number of columns (2147483647). The frames still go to consecutive slots 8000 to 8002.
TEST_F(BuildingTables, AnOverWideFrameGridStillPlacesItsFrames) {
  // 3 frames in one row of a grid 2^31 - 1 across and 2 down.
  data_fixtures::WriteSheet(dir_, "pics/wide.png", 12, 4);
  std::vector<TILE_DATA> table;
  EXPECT_TRUE(Load("1,pics\\wide.png,4,4,2,2147483647,3\nA,1,1,1,1,1,1,2,\"d\"", 80, &table, graph_.data()));
  for (int id = 8000; id < 8003; ++id) EXPECT_NE(graph_[id], 0) << id;
  EXPECT_EQ(graph_[8003], 0);
  EXPECT_STREQ(table.at(0).name, "A");
}

// ---- Characters --------------------------------------------------------------

class CharacterTable : public ::testing::Test {
 protected:
  // The reader reads bytes directly, with no file or picture involved, and the return value must
  // match expect_ok before the table is handed back.
  std::vector<CHARACTER_DATA> Load(const std::string& bytes, bool expect_ok = true) {
    DATA_READER reader;
    reader.OpenBytes(bytes.data(), bytes.size());
    std::vector<CHARACTER_DATA> characters;
    EXPECT_EQ(LoadCharacterTable(reader, &characters), expect_ok);
    return characters;
  }
};

// Tokens are skipped until one is exactly "Character". The lowercase "character" block, with its
// "Lower" record, is therefore passed over. A record is a brace, then the name, hair, body, line
// count and that many quoted lines. The lines may be separated by comma, semicolon or whitespace,
// and lines beyond the count are ignored.
TEST_F(CharacterTable, SearchesTheExactKeywordAndStopsAtTheEnd) {
  const auto c = Load(
      "3\nstray\nwords\n}\ncharacter\n{\nLower\n1\n1\n1\n\"never\"\n"
      "Character\n{\n" +
      Sjis("秘書") +
      "\n4\n5\n3\n\"zero\",\"one\r\ntwo\";\"two\"\t\"fourth\"\n}\n"
      "Character\n{\nNext\n7\n8\n1\n\"x\"");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(std::string(c[0].name), Sjis("秘書"));
  EXPECT_EQ(c[0].hair, 4);
  EXPECT_EQ(c[0].body, 5);
  EXPECT_EQ(c[0].line_count, 3);
  EXPECT_STREQ(c[0].lines[0], "zero");
  EXPECT_STREQ(c[0].lines[1], "one\ntwo");
  EXPECT_STREQ(c[0].lines[2], "two");
  EXPECT_STREQ(c[0].lines[3], "");  // the fourth quoted line was skipped
  EXPECT_STREQ(c[1].name, "Next");
  EXPECT_STREQ(c[1].lines[0], "x");
  // The third record is missing: the search ended at the end of the data.
  EXPECT_STREQ(c[2].name, "");
  EXPECT_EQ(c[2].line_count, 0);
  EXPECT_EQ(c[2].hair, 0);
}

// Names and lines keep 499 bytes: "x" plus 300 two-byte characters is cut to "x" and 249
// characters. A count of 150 is capped at 100, and since lines[0] is the long text, lines[99] is
// "L98".
TEST_F(CharacterTable, LimitsOfNamesLinesAndCounts) {
  std::string lines;
  for (int i = 0; i < 120; ++i) lines += "\"L" + std::to_string(i) + "\",";
  const std::string long_text = "x" + [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += kA;
    return s;
  }();
  auto c = Load("1\nCharacter\n{\n" + long_text + "\n1\n2\n150\n\"" + long_text + "\"," + lines);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(std::strlen(c[0].name), 499u);
  EXPECT_EQ(std::strlen(c[0].lines[0]), 499u);
  EXPECT_EQ(c[0].line_count, 100);
  EXPECT_STREQ(c[0].lines[99], "L98");

  // A count of "-" reads as -1 and leaves no lines stored.
  c = Load("1\nCharacter\n{\nA\n1\n2\n-\n\"line\"");
  EXPECT_EQ(c[0].line_count, 0);
  EXPECT_STREQ(c[0].lines[0], "");

  // Counts above 1000 or below zero make the load fail with an empty table.
  for (const char* count : {"1001", "x", "-2"}) {
    EXPECT_TRUE(Load(std::string(count) + "\nCharacter\n{\nA\n1\n2\n0", false).empty()) << count;
  }
}

// ---- Ordinances --------------------------------------------------------------

class OrdinanceTable : public ::testing::Test {
 protected:
  OrdinanceTable() : dir_(false), session_(dir_.path()) {
    // The sheet is 600 pixels wide, so it holds 150 frames of 4 by 4.
    data_fixtures::WriteSheet(dir_, "pics/admin.png", 4 * 150, 4);
  }
  bool Load(const std::string& bytes, std::vector<ORDINANCE_DATA>* table) {
    dir_.Write("data/admin data/admin.data", bytes);
    // kOrdinancesPath must name the file written just above, or the tests would load nothing.
    return LoadOrdinanceFile(kOrdinancesPath, table, graph_.data());
  }
  test_support::TempGameDir dir_;
  test_support::HeadlessSession session_;
  std::vector<int32_t> graph_ = std::vector<int32_t>(10000, 0);
};

// A record is name, first year, the effect_a, effect_b, economy, income and population factors,
// then accessory. Factors use Real, so "word" gives 0. The missing third record gets -1 numbers
// and 0 factors. Three frames fill 3000 to 3002.
TEST_F(OrdinanceTable, FactorsAccessoriesAndMissingRecords) {
  std::vector<ORDINANCE_DATA> t;
  ASSERT_TRUE(Load("3\npics\\admin.png,4,4,1,3,3\n" + Sjis("緑化条例") +
                       ",1970,2,word,-0.5,.5,1.25,2\n"
                       "B,1980,1,1,1,1,1,-1\n",
                   &t));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(std::string(t[0].name), Sjis("緑化条例"));
  EXPECT_EQ(t[0].first_year, 1970);
  EXPECT_EQ(t[0].effect_a_factor, 2.0f);
  EXPECT_EQ(t[0].effect_b_factor, 0.0f);
  EXPECT_EQ(t[0].economy_factor, -0.5f);
  EXPECT_EQ(t[0].income_factor, 0.5f);
  EXPECT_EQ(t[0].population_factor, 1.25f);
  EXPECT_EQ(t[0].accessory, 2);
  EXPECT_EQ(t[1].accessory, -1);
  EXPECT_STREQ(t[2].name, "");
  EXPECT_EQ(t[2].first_year, -1);
  EXPECT_EQ(t[2].income_factor, 0.0f);
  EXPECT_EQ(t[2].accessory, -1);
  EXPECT_NE(graph_[3002], 0);
  EXPECT_EQ(graph_[3003], 0);
}

TEST_F(OrdinanceTable, CountZeroSheetLimitPathLimitAndBadCounts) {
  std::vector<ORDINANCE_DATA> t(1);
  graph_[3100] = -7;
  // A 1023-byte path (cut from a longer one) over 150 frames: 100 are stored.
  std::string path = "pics";
  while (path.size() < 1023 - 201) path += "/" + std::string(200, 'q');
  path += "/" + std::string(1023 - path.size() - 1, 'r');
  ASSERT_EQ(path.size(), 1023u);
  data_fixtures::WriteSheet(dir_, path, 4 * 150, 4);
  // The header token is 1027 bytes ("MORE" included), and only a cut at 1023 names the sheet. Of
  // its 150 frames, 100 go to 3000 to 3099 and the sentinel in 3100 survives.
  ASSERT_TRUE(Load("0\n" + path + "MORE,4,4,1,150,150", &t));
  EXPECT_TRUE(t.empty());
  for (int id = 3000; id < 3100; ++id) ASSERT_NE(graph_[id], 0) << id;
  EXPECT_EQ(graph_[3100], -7);

  // A picture that cannot be loaded is not reported; the records are read.
  ASSERT_TRUE(Load("1,pics\\none.png,4,4,1,1,1,A,1,1,1,1,1,1,0", &t));
  EXPECT_STREQ(t[0].name, "A");
  EXPECT_FALSE(data_fixtures::LogHas(dir_, texts::kErrorPicture));

  for (const char* count : {"10001", "none", "-4"}) {
    EXPECT_FALSE(Load(std::string(count) + ",pics\\admin.png,4,4,1,1,1", &t)) << count;
    EXPECT_TRUE(t.empty());
  }
  // The earlier loads in this test logged no memory error, so the total is exactly one per bad
  // count.
  EXPECT_EQ(data_fixtures::LogCount(dir_, texts::kErrorMemory), 3);
}

}  // namespace
