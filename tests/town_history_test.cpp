// The town's history file: what a year end records, how a new town and a
// continued town treat it, and what is kept of a damaged, short or missing
// file (with the one log line that says what was dropped).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "shell/game_manager.h"
#include "support/test_support.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "town_state/town_history.h"

namespace {

using test_support::HeadlessSession;
using test_support::TempGameDir;

constexpr char kHistoryFile[] = "data/savedata/town history";

HISTORY_YEAR Year(int32_t year, int32_t money = 1000, int32_t ordinance = -1) {
  HISTORY_YEAR y;
  std::memset(&y, 0, sizeof y);
  y.year = year;
  y.money = money;
  y.population = (year - 1965) * 100;
  y.economy_points = 500 - (year - 1965);
  y.tax_rate = 3 + (year % 5);
  y.ordinance = ordinance;
  y.tile = 44;
  std::strcpy(y.building, test_support::Sjis("駅前商店").c_str());
  return y;
}

std::vector<HISTORY_YEAR> Years(int32_t first, int32_t last) {
  std::vector<HISTORY_YEAR> years;
  for (int32_t y = first; y <= last; ++y) years.push_back(Year(y));
  return years;
}

std::vector<int32_t> YearsOf(const std::vector<HISTORY_YEAR>& years) {
  std::vector<int32_t> out;
  for (const HISTORY_YEAR& y : years) out.push_back(y.year);
  return out;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> out;
  for (int32_t y = first; y <= last; ++y) out.push_back(y);
  return out;
}

// The history's lines of the log, from byte `from` on.
std::vector<std::string> HistoryLogLines(const TempGameDir& dir, size_t from = 0) {
  std::vector<std::string> lines;
  const std::string log = dir.Read("log.txt");
  size_t at = from;
  while (at < log.size()) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.find("town history") != std::string::npos) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

class HistoryFileTest : public ::testing::Test {
 protected:
  TempGameDir dir_{false};
  HeadlessSession session_{dir_.path()};
};

TEST_F(HistoryFileTest, EncodedYearsReadBackFieldForField) {
  std::vector<HISTORY_YEAR> years = Years(1966, 1968);
  years[1].money = -2147483647 - 1;
  years[1].economy_points = -350;
  years[1].ordinance = 2;
  years[2].tile = -1;
  years[2].building[0] = '\0';
  const std::string bytes = EncodeHistory(years);
  ASSERT_EQ(bytes.size(), kHistoryHeaderSize + 3 * kHistoryRecordSize);
  EXPECT_EQ(bytes.substr(0, 4), "PHST");

  const HISTORY_READ read = DecodeHistory(bytes.data(), bytes.size());
  ASSERT_EQ(read.years.size(), 3u);
  EXPECT_EQ(read.damaged, 0);
  EXPECT_FALSE(read.cut_off);
  for (size_t i = 0; i < 3; ++i) {
    const HISTORY_YEAR& a = read.years[i];
    const HISTORY_YEAR& b = years[i];
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.population, b.population);
    EXPECT_EQ(a.economy_points, b.economy_points);
    EXPECT_EQ(a.tax_rate, b.tax_rate);
    EXPECT_EQ(a.ordinance, b.ordinance);
    EXPECT_EQ(a.tile, b.tile);
    EXPECT_STREQ(a.building, b.building);
  }
  // Only the name's own bytes are written: the rest of the field is zero.
  EXPECT_EQ(bytes.substr(kHistoryHeaderSize + 2 * kHistoryRecordSize + 28, 256), std::string(256, '\0'));
}

// A file of five years made byte by byte by another writer (the fuzzing
// corpus): the layout a player's history relies on stays readable.
TEST_F(HistoryFileTest, AFileOfTheFirstVersionReadsAsWritten) {
  std::ifstream in(test_support::SourceDir() + "/fuzz/corpus/history/five_years", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), kHistoryHeaderSize + 5 * kHistoryRecordSize);
  const HISTORY_READ read = DecodeHistory(bytes.data(), bytes.size());
  EXPECT_EQ(read.damaged, 0);
  ASSERT_EQ(YearsOf(read.years), Range(1966, 1970));
  const HISTORY_YEAR& y = read.years[3];  // 1969
  EXPECT_EQ(y.money, 3000 + 1969);
  EXPECT_EQ(y.population, 4 * 50);
  EXPECT_EQ(y.economy_points, 500 - 1969 % 7);
  EXPECT_EQ(y.tax_rate, 3 + 1969 % 4);
  EXPECT_EQ(y.ordinance, 0);
  EXPECT_EQ(y.tile, 44 + 1969 % 3);
  EXPECT_EQ(test_support::Utf8(y.building), "商店");
  EXPECT_EQ(EncodeHistory(read.years), bytes) << "written back byte for byte";
}

TEST_F(HistoryFileTest, YearEndsAppendAndANewTownStartsAgain) {
  TOWN_HISTORY history;
  history.Load(1965);
  EXPECT_TRUE(history.years.empty()) << "no file: an empty history";
  EXPECT_TRUE(HistoryLogLines(dir_).empty()) << "a missing history is not worth a log line";

  for (int32_t y = 1966; y <= 1970; ++y) ASSERT_TRUE(history.RecordYear(Year(y), y == 1966));
  TOWN_HISTORY again;
  again.Load(1970);
  EXPECT_EQ(YearsOf(again.years), Range(1966, 1970));
  EXPECT_TRUE(test_support::FilesStartingWith(dir_.File("data/savedata"), "town history.tmp").empty());

  // Continuing an older save replays its years: they replace the old ones.
  again.Load(1968);
  ASSERT_TRUE(again.RecordYear(Year(1969, 7777), false));
  TOWN_HISTORY replayed;
  replayed.Load(2016);
  EXPECT_EQ(YearsOf(replayed.years), Range(1966, 1969));
  EXPECT_EQ(replayed.years.back().money, 7777);

  // The first year end of a new town drops the old town's years.
  ASSERT_TRUE(replayed.RecordYear(Year(1966, 1234), true));
  TOWN_HISTORY fresh;
  fresh.Load(2016);
  ASSERT_EQ(YearsOf(fresh.years), Range(1966, 1966));
  EXPECT_EQ(fresh.years[0].money, 1234);
}

TEST_F(HistoryFileTest, YearsAfterTheSavedYearAreDropped) {
  dir_.Write(kHistoryFile, EncodeHistory(Years(1966, 1995)));
  TOWN_HISTORY history;
  history.Load(1990);
  EXPECT_EQ(YearsOf(history.years), Range(1966, 1990));
  const auto lines = HistoryLogLines(dir_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("5 year(s) after the saved year 1990"), std::string::npos) << lines[0];
}

// Damage of every kind: the valid years are kept, one log line names the rest.
TEST_F(HistoryFileTest, DamagedFilesKeepTheirValidYears) {
  const std::string whole = EncodeHistory(Years(1966, 1975));
  auto record = [](int i) { return kHistoryHeaderSize + static_cast<size_t>(i) * kHistoryRecordSize; };
  auto with = [&whole](size_t at, const std::string& bytes) {
    std::string copy = whole;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  // A record whose values lie outside what a history holds, checksum and all.
  std::vector<HISTORY_YEAR> odd = Years(1966, 1975);
  odd[4].tax_rate = 0;
  odd[6].year = 1968;  // out of order
  odd[7].tile = 100;
  const std::string flipped = with(record(2) + 9, "\x7f");

  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int32_t> kept;
    const char* logged;  // nullptr: no log line
  };
  std::vector<int32_t> without_third = Range(1966, 1975);
  without_third.erase(without_third.begin() + 2);
  std::vector<int32_t> without_odd = {1966, 1967, 1968, 1969, 1971, 1974, 1975};
  const Case cases[] = {
      {"whole", whole, Range(1966, 1975), nullptr},
      {"one changed byte", flipped, without_third, "1 damaged record(s)"},
      {"values out of range or out of order", EncodeHistory(odd), without_odd, "3 damaged record(s)"},
      {"cut inside the last record", whole.substr(0, record(9) + 100), Range(1966, 1974),
       "a cut-off record at the end"},
      {"cut inside the header", whole.substr(0, 7), {}, "not a history file"},
      {"empty file", "", {}, "not a history file"},
      {"another file's bytes", std::string(4000, 'x'), {}, "not a history file"},
      {"another record size", with(8, std::string("\x21\x01\0\0", 4)), {}, "not a history file"},
      {"header only", whole.substr(0, kHistoryHeaderSize), {}, nullptr},
  };
  for (const Case& c : cases) {
    const size_t log_size = dir_.Read("log.txt").size();
    dir_.Write(kHistoryFile, c.bytes);
    TOWN_HISTORY history;
    history.Load(2016);
    EXPECT_EQ(YearsOf(history.years), c.kept) << c.name;
    const auto lines = HistoryLogLines(dir_, log_size);
    if (c.logged == nullptr) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
    }
    // A damaged file is kept aside, as the line says, before anything is
    // written over it.
    const auto copies = test_support::FilesStartingWith(dir_.File("data/savedata"), "town history.damaged-");
    if (c.logged == nullptr) {
      EXPECT_TRUE(copies.empty()) << c.name;
    } else {
      ASSERT_EQ(copies.size(), 1u) << c.name;
      EXPECT_EQ(dir_.Read("data/savedata/" + copies[0]), c.bytes) << c.name;
      EXPECT_NE(lines[0].find("kept as " + dir_.File("data/savedata/" + copies[0])), std::string::npos)
          << lines[0];
      std::filesystem::remove(dir_.File("data/savedata/" + copies[0]));
    }
    // The next year end writes a whole file again from what was kept.
    const int32_t next = c.kept.empty() ? 1966 : c.kept.back() + 1;
    ASSERT_TRUE(history.RecordYear(Year(next), false)) << c.name;
    TOWN_HISTORY reread;
    reread.Load(2016);
    std::vector<int32_t> expected = c.kept;
    expected.push_back(next);
    EXPECT_EQ(YearsOf(reread.years), expected) << c.name;
  }
}

TEST_F(HistoryFileTest, AFileOfANewerGameIsLeftAlone) {
  std::string newer = EncodeHistory(Years(1966, 1970));
  newer[4] = 2;  // version 2
  dir_.Write(kHistoryFile, newer);
  TOWN_HISTORY history;
  history.Load(2016);
  EXPECT_TRUE(history.years.empty());
  EXPECT_FALSE(history.RecordYear(Year(1971), false));
  EXPECT_FALSE(history.RecordYear(Year(1966), true));
  EXPECT_EQ(dir_.Read(kHistoryFile), newer);
  ASSERT_EQ(HistoryLogLines(dir_).size(), 1u);
}

TEST_F(HistoryFileTest, AHistoryThatCannotBeWrittenKeepsTheOldFileAndPlayGoesOn) {
  dir_.Write(kHistoryFile, EncodeHistory(Years(1966, 1967)));
  const std::string before = dir_.Read(kHistoryFile);
  // The disk is full (files may not grow past 870 bytes; the new history
  // has 876): the write fails.
  TOWN_HISTORY history;
  history.Load(2016);
  EXPECT_TRUE(test_support::WithFileSizeLimit(870, [&] {
    return !history.RecordYear(Year(1968), false) && YearsOf(history.years) == Range(1966, 1968);
  })) << "the write fails, and the chart still shows the year";
  EXPECT_EQ(dir_.Read(kHistoryFile), before);
  EXPECT_TRUE(test_support::FilesStartingWith(dir_.File("data/savedata"), "town history.tmp").empty());
  const auto lines = HistoryLogLines(dir_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("1968 could not be written"), std::string::npos) << lines[0];
}

// An installed game keeps the history where it keeps the save: in the XDG
// data folder, never beside the read-only assets.
TEST(HistoryFileInstalled, TheHistoryLivesBesideTheSaveInTheDataFolder) {
  TempGameDir dir(false);
  // Every XDG folder inside the scratch folder, for the length of the test.
  const char* const kNames[] = {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : kNames) {
    const char* value = std::getenv(name);
    kept.emplace_back(name, value ? value : "");
    setenv(name, dir.File(std::string("xdg-") + name).c_str(), 1);
  }
  setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
  {
    platform::Config config;
    config.backend = platform::Backend::kHeadless;
    config.game_dir = dir.File("game");
    config.layout = platform::Layout::kInstalled;
    ASSERT_TRUE(platform::Init(config));
    auto town = std::make_unique<TOWN_DATA>();
    town->MakeBlankTown();
    town->year = 1966;
    ASSERT_TRUE(town->SaveTown());
    TOWN_HISTORY history;
    ASSERT_TRUE(history.RecordYear(Year(1966), true));
    platform::Shutdown();
  }
  for (const auto& [name, value] : kept) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  EXPECT_EQ(dir.Read("xdg/polonga/savedata/town data").size(), sizeof(TOWN_DATA));
  EXPECT_EQ(dir.Read("xdg/polonga/savedata/town history").size(), kHistoryHeaderSize + kHistoryRecordSize);
  EXPECT_FALSE(std::filesystem::exists(dir.File("game/data/savedata/town history")));
}

// The town-play scene on the built assets: its year end records the year
// after the save, and continuing trims the history to the save.
class HistoryInPlayTest : public ::testing::Test {
 protected:
  void SaveTown(int32_t year) {
    auto town = std::make_unique<TOWN_DATA>();
    town->MakeBlankTown();
    town->year = year;
    town->years_passed = year - 1965;
    town->can_continue = 1;
    dir_.Write("data/savedata/town data",
               std::string(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA)));
  }

  // A fresh town-play scene, owned by the manager.
  void MakeScene() {
    delete manager_->scene;
    game_ = new GAME_MAIN(manager_->Context());
    manager_->scene = game_;
  }

  // The year-end frame of a building placed at (row, column).
  void EndTheYear(int row, int column) {
    BUILD_WINDOW& bw = *game_->build_window;
    bw.selected = 0;
    bw.offered_event = -1;
    bw.target_row = row;
    bw.target_column = column;
    bw.state = BuildState::kYearEnd;
    game_->year_end_acknowledged = 1;
    manager_->graphics->fade_level = 256;
    manager_->input->Sample();
    game_->Update();
    ASSERT_EQ(bw.state, BuildState::kIdle) << "the year's work ran";
  }

  TempGameDir dir_;
  HeadlessSession session_{dir_.path()};
  std::unique_ptr<GAME_MANAGER> manager_ = std::make_unique<GAME_MANAGER>(NewScene, std::nullopt);
  GAME_MAIN* game_ = nullptr;
};

TEST_F(HistoryInPlayTest, EachYearEndRecordsTheTownAfterTheSave) {
  MakeScene();
  game_->StartNewTown();
  game_->mode = TownMode::kPlay;
  game_->town->tax_rate = 7;
  EndTheYear(2, 8);
  EndTheYear(8, 1);

  TOWN_HISTORY history;
  history.Load(2016);
  ASSERT_EQ(YearsOf(history.years), Range(1966, 1967));
  const HISTORY_YEAR& last = history.years.back();
  const TOWN_DATA& town = *game_->town;
  EXPECT_EQ(last.money, town.money);
  EXPECT_EQ(last.population, town.population);
  EXPECT_EQ(last.economy_points, town.economy_points);
  EXPECT_EQ(last.tax_rate, 7);
  EXPECT_EQ(last.ordinance, -1);
  EXPECT_EQ(last.tile, 81);
  EXPECT_STREQ(last.building, game_->build_window->mayor_buildings[0].name);
  EXPECT_EQ(history.years[0].tile, 28);
  EXPECT_EQ(YearsOf(game_->history_window->history.years), Range(1966, 1967));

  // The save is the same as without a history: it holds the town as it stands.
  auto saved = std::make_unique<TOWN_DATA>();
  saved->LoadTown();
  EXPECT_EQ(saved->year, 1967);
  EXPECT_EQ(saved->money, town.money);
}

TEST_F(HistoryInPlayTest, ContinuingTrimsToTheSaveAndANewTownHasNoPast) {
  dir_.Write(kHistoryFile, EncodeHistory(Years(1966, 1995)));
  SaveTown(1990);
  MakeScene();
  EXPECT_EQ(YearsOf(game_->history_window->history.years), Range(1966, 1990));
  ASSERT_EQ(HistoryLogLines(dir_).size(), 1u);

  EndTheYear(0, 0);
  TOWN_HISTORY history;
  history.Load(2016);
  EXPECT_EQ(YearsOf(history.years), Range(1966, 1991)) << "1991 replaces the dropped future";

  // A new town: no past in the chart, and the old file stays until its first year end.
  MakeScene();
  game_->StartNewTown();
  game_->mode = TownMode::kPlay;
  EXPECT_TRUE(game_->history_window->history.years.empty());
  history.Load(2016);
  EXPECT_EQ(history.years.size(), 26u);
  EndTheYear(0, 0);
  history.Load(2016);
  EXPECT_EQ(YearsOf(history.years), Range(1966, 1966));
}

}  // namespace
