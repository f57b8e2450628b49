// A record of every town: each ending adds the finished town to the records
// file beside the save (written whole, versioned, each record checked); the
// ending's chart links to the records page, and the title opens it with R or
// its small button. Two endings are played through the replay tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/replay_run.h"
#include "support/test_support.h"
#include "town_state/town_records.h"

namespace {

using replay_run::Capture;
using replay_run::Has;
using replay_run::kNavy;
using replay_run::Replay;
using replay_run::SavedTown;

// Continue the last year, build a park, the ending; the chart, its link to
// the records (the page waits over the chart), the title; R on the title.
constexpr char kLastYear[] =
    "310 640 592 1\n312 640 592 0\n400 185 280 1\n401 185 280 0\n410 640 200 1\n411 640 200 0\n"
    "420 384 616 1\n421 384 616 0\n428 640 400 1\n429 640 400 0\n432 540 250 1\n433 540 250 0\n"
    "450 300 600 0\n460 300 600 1\n461 300 600 0\n470 540 250 1\n471 540 250 0\n"
    "490 640 400 1\n491 640 400 0\n"
    "900 640 400 1\n901 640 400 0\n1100 640 400 1\n1101 640 400 0\n"
    "1150 905 676 1\n1151 905 676 0\n1200 640 400 1\n1201 640 400 0\n"
    "1300 640 400 1\n1301 640 400 0\n"
    "1450 key r 1\n1451 key r 0\n1470 key escape 1\n1471 key escape 0\n";

std::vector<std::string> Pictures(const test_support::TempGameDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.File("screenshots")))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(RecordsReplay, TwoEndingsLeaveTwoRecordsAndThePagesOpenThem) {
  test_support::TempGameDir dir;
  for (int ending = 1; ending <= 2; ++ending) {
    dir.Write("data/savedata/town data", SavedTown(2015, 40000 + ending));
    const auto lines = Replay(dir, kLastYear, 1480, "1140=chart.png 1160=records.png 1460=title.png");
    ASSERT_EQ(lines.size(), 1480u);
    EXPECT_TRUE(Has(lines, 600, "scene=GAME_END")) << lines[599];
    for (int frame : {1150, 1160, 1199}) {
      EXPECT_TRUE(Has(lines, frame, "scene=GAME_END fading_out=0 chart=1")) << lines[frame - 1];
    }
    EXPECT_TRUE(Has(lines, 1300, "fading_out=1")) << "the next click leaves: " << lines[1299];
    EXPECT_TRUE(Has(lines, 1460, "scene=GAME_START")) << lines[1459];

    const std::string bytes = dir.Read("data/savedata/town records");
    const RECORDS_READ read = DecodeRecords(bytes.data(), bytes.size());
    ASSERT_EQ(read.records.size(), static_cast<size_t>(ending));
    EXPECT_EQ(read.damaged, 0);
    const TOWN_RECORD& r = read.records.back();
    EXPECT_EQ(r.final_year, 2016);
    EXPECT_GE(r.score, 0);
    EXPECT_GT(r.date, 20200101);
    const auto pictures = Pictures(dir);
    EXPECT_EQ(pictures.size(), static_cast<size_t>(ending));
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), r.postcard), pictures.end()) << r.postcard;

    const Capture chart(dir, "chart.png"), records(dir, "records.png"), title(dir, "title.png");
    ASSERT_TRUE(chart.loaded() && records.loaded() && title.loaded());
    EXPECT_NE(chart.Pixel(20, 20), kNavy);
    EXPECT_EQ(records.Pixel(20, 20), kNavy) << "the records page over the chart";
    EXPECT_EQ(title.Pixel(20, 20), kNavy) << "R on the title";
    // A thumbnail of the postcard: the map's background colour in its frame.
    EXPECT_TRUE(records.Holds(60, 134, 316, 316, 0x00AF8F));
  }
}

TOWN_RECORD Sample(int32_t score) {
  TOWN_RECORD r;
  r.date = 20261214;
  r.time = 123456;
  r.final_year = 2016;
  r.score = score;
  r.population = 12345;
  r.economy_points = 2500;
  r.money = -300;
  r.periods = {{0, 1966, 1970}, {4, 1986, 1990}};
  r.postcard = "postcard-20261214-123456.png";
  return r;
}

TEST(TownRecordsFile, RoundTripAndEveryKindOfDamage) {
  const std::vector<TOWN_RECORD> records = {Sample(80), Sample(95), Sample(40)};
  const std::string bytes = EncodeRecords(records);
  ASSERT_EQ(bytes.size(), kRecordsHeaderSize + 3 * kRecordSize);
  RECORDS_READ read = DecodeRecords(bytes.data(), bytes.size());
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[1].score, 95);
  EXPECT_EQ(read.records[0].money, -300);
  ASSERT_EQ(read.records[2].periods.size(), 2u);
  EXPECT_EQ(read.records[2].periods[1].first_year, 1986);
  EXPECT_EQ(read.records[2].postcard, "postcard-20261214-123456.png");

  struct Case {
    const char* what;
    size_t at;  // byte to change (from the file's start), or the size to cut to
    bool cut;
    size_t kept;
    int damaged;
    bool cut_off, bad_header, newer;
  } cases[] = {
      {"a flipped byte in the second record", kRecordsHeaderSize + kRecordSize + 20, false, 2, 1, false,
       false, false},
      {"cut inside the last record", bytes.size() - 10, true, 2, 0, true, false, false},
      {"not a records file", 0, false, 0, 0, false, true, false},
      {"a newer version", 4, false, 0, 0, false, false, true},
  };
  for (const Case& c : cases) {
    std::string damaged = bytes;
    if (c.cut) {
      damaged.resize(c.at);
    } else {
      damaged[c.at] = static_cast<char>(damaged[c.at] + 1);
    }
    read = DecodeRecords(damaged.data(), damaged.size());
    EXPECT_EQ(read.records.size(), c.kept) << c.what;
    EXPECT_EQ(read.damaged, c.damaged) << c.what;
    EXPECT_EQ(read.cut_off, c.cut_off) << c.what;
    EXPECT_EQ(read.bad_header, c.bad_header) << c.what;
    EXPECT_EQ(read.newer, c.newer) << c.what;
  }

  // Values no ending writes, with a sound checksum: dropped all the same.
  TOWN_RECORD high = Sample(101), path = Sample(50);
  path.postcard = "../../etc/passwd";  // a path, not a file name
  for (const TOWN_RECORD& bad : {high, path}) {
    const std::string one = EncodeRecords({bad});
    EXPECT_EQ(DecodeRecords(one.data(), one.size()).damaged, 1) << bad.postcard;
  }
}

TEST(TownRecordsFile, OrdinancePeriodsFromTheHistory) {
  std::vector<HISTORY_YEAR> years;
  const int32_t ordinance_by_year[] = {-1, 0, 0, 0, -1, 2, 2, 1, 1, -1};
  for (int i = 0; i < 10; ++i) {
    HISTORY_YEAR y;
    std::memset(&y, 0, sizeof y);
    y.year = 1966 + i;  // the year entered: the ordinance was in force in the year before
    y.ordinance = ordinance_by_year[i];
    years.push_back(y);
  }
  const auto periods = OrdinancePeriods(years);
  ASSERT_EQ(periods.size(), 3u);
  EXPECT_EQ(periods[0].ordinance, 0);
  EXPECT_EQ(periods[0].first_year, 1966);
  EXPECT_EQ(periods[0].last_year, 1968);
  EXPECT_EQ(periods[1].ordinance, 2);
  EXPECT_EQ(periods[1].first_year, 1970);
  EXPECT_EQ(periods[2].last_year, 1973);
}

}  // namespace
