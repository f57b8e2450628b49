// The chart of the town's history: its scales on a few histories, what it
// draws where, the window that the status bar opens in town play, and the
// chart the ending shows after the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/history_chart.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "scenes/game_end.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"
#include "support/test_support.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"
#include "town_state/town_history.h"

namespace {

using test_support::HeadlessSession;
using test_support::TempGameDir;

HISTORY_YEAR Year(int32_t year, int32_t population, int32_t money, int32_t economy, int32_t tax = 3,
                  int32_t ordinance = -1) {
  HISTORY_YEAR y;
  std::memset(&y, 0, sizeof y);
  y.year = year;
  y.population = population;
  y.money = money;
  y.economy_points = economy;
  y.tax_rate = tax;
  y.ordinance = ordinance;
  y.tile = -1;
  return y;
}

// 51 years of a growing town; the economy dips below zero in the slump.
std::vector<HISTORY_YEAR> WholeTown() {
  std::vector<HISTORY_YEAR> years;
  for (int32_t y = 1966; y <= 2016; ++y) {
    const int32_t economy = y >= 1991 && y <= 1993 ? -300 : 500 + (y - 1966) * 40;
    years.push_back(Year(y, (y - 1965) * 1200, 3000 + (y - 1965) * 25000, economy, y < 1980 ? 3 : 12,
                         y >= 1990 && y <= 2000 ? 1 : -1));
  }
  return years;
}

bool IsNiceStep(int64_t step) {
  while (step % 10 == 0) step /= 10;
  return step == 1 || step == 2 || step == 5;
}

TEST(HistoryChartScales, AxesCoverTheValuesInAFewNiceSteps) {
  struct Case {
    int64_t low, high;
  };
  const Case cases[] = {{0, 0},        {10, 10},    {0, 1},     {3000, 3100},   {-250, 600},
                        {-7, -3},      {499, 4999}, {0, 60000}, {40000, 41000}, {-2147483648LL, 2147483647LL},
                        {1, 999999999}};
  for (const Case& c : cases) {
    const CHART_AXIS axis = NiceAxis(c.low, c.high);
    const std::string name = std::to_string(c.low) + ".." + std::to_string(c.high);
    EXPECT_LE(axis.low, c.low) << name;
    EXPECT_GE(axis.high, c.high) << name;
    EXPECT_LT(axis.low, axis.high) << name << ": never an empty axis";
    EXPECT_TRUE(IsNiceStep(axis.step)) << name << ": step " << axis.step;
    EXPECT_EQ(axis.low % axis.step, 0) << name;
    EXPECT_EQ(axis.high % axis.step, 0) << name;
    const int64_t steps = (axis.high - axis.low) / axis.step;
    EXPECT_GE(steps, 2) << name;
    EXPECT_LE(steps, 5) << name;
  }
  // Positive values start from zero while the lowest is within half the highest.
  EXPECT_EQ(NiceAxis(200, 900).low, 0);
  EXPECT_GT(NiceAxis(40000, 41000).low, 30000);
}

TEST(HistoryChartScales, TimeAxisAndValueAxesOfAFewHistories) {
  // One year played: a ten-year axis labelled every year.
  const CHART_LAYOUT one = LayoutHistoryChart({Year(1966, 10, 2515, 500)}, 1966);
  EXPECT_EQ(one.first_year, 1965);
  EXPECT_EQ(one.last_year, 1975);
  EXPECT_EQ(one.year_step, 1);
  EXPECT_LE(one.population.low, 10);
  EXPECT_GE(one.population.high, 10);
  EXPECT_GE(one.money.high, HISTORY_YEAR::Start().money) << "the start is on the scale too";
  EXPECT_EQ(ChartX(one, 1965), 212);
  EXPECT_EQ(ChartX(one, 1975), 1188);

  // 51 years: the whole game, labelled every five years.
  const std::vector<HISTORY_YEAR> whole = WholeTown();
  const CHART_LAYOUT all = LayoutHistoryChart(whole, 2016);
  EXPECT_EQ(all.last_year, 2016);
  EXPECT_EQ(all.year_step, 5);
  EXPECT_EQ(ChartX(all, 2016), 1188);
  EXPECT_EQ(all.population.low, 0);
  EXPECT_GE(all.population.high, 51 * 1200);
  EXPECT_GE(all.money.high, 3000 + 51 * 25000);

  // A negative economy: the axis reaches below zero and zero is one of its ticks.
  EXPECT_LE(all.economy.low, -300);
  EXPECT_GE(all.economy.high, 500 + 50 * 40);
  EXPECT_EQ(all.economy.low % all.economy.step, 0);

  // Mid-game the axis runs to the next multiple of five.
  EXPECT_EQ(LayoutHistoryChart(WholeTown(), 1991).last_year, 2016) << "never shorter than the years";
  EXPECT_EQ(LayoutHistoryChart({}, 1991).last_year, 1995);
  EXPECT_EQ(LayoutHistoryChart({}, 1991).year_step, 5);
  EXPECT_EQ(LayoutHistoryChart({}, 1983).year_step, 2);

  // A taller value is always drawn higher, inside its well.
  for (int well = 0; well < 3; ++well) {
    const CHART_AXIS axis{-500, 1500, 500};
    EXPECT_LT(ChartY(well, axis, 1500), ChartY(well, axis, 0));
    EXPECT_LT(ChartY(well, axis, 0), ChartY(well, axis, -500));
  }
}

TEST(HistoryChartScales, AxisNumbers) {
  struct Case {
    int64_t value, step;
    const char* utf8;
  };
  const Case cases[] = {{0, 10000, "0"},
                        {50000, 10000, "5万"},
                        {-20000, 10000, "-2万"},
                        {15000, 5000, "15000"},
                        {-500, 500, "-500"},
                        {1200000, 200000, "120万"},
                        {7, 1, "7"}};
  for (const Case& c : cases) {
    EXPECT_EQ(test_support::Utf8(AxisLabel(c.value, c.step)), c.utf8) << c.value << " step " << c.step;
  }
}

// Drawing on the built pictures.
class HistoryChartDrawing : public ::testing::Test {
 protected:
  void SetUp() override { manager_->graphics->LoadImages(); }

  static int Red(uint32_t rgb) { return (rgb >> 16) & 255; }
  static int Blue(uint32_t rgb) { return rgb & 255; }

  TempGameDir dir_;
  HeadlessSession session_{dir_.path()};
  std::unique_ptr<GAME_MANAGER> manager_ = std::make_unique<GAME_MANAGER>(NewScene, std::nullopt);
};

TEST_F(HistoryChartDrawing, BandsLinesAndTheTaxStepsFallWhereTheScalesSay) {
  const std::vector<HISTORY_YEAR> years = WholeTown();
  const CHART_LAYOUT layout = LayoutHistoryChart(years, 2016);
  platform::ClearScreen();
  DrawHistoryChart(manager_->graphics, years, 2016, {}, -1);
  using platform::headless::ReadPixel;

  // The well (#172a40) under no band, and the boom and slump tints, near the
  // top of every well where no line or grid passes.
  for (const int y : {112, 256, 400, 548}) {
    const uint32_t plain = ReadPixel(ChartX(layout, 1970), y);
    const uint32_t boom = ReadPixel(ChartX(layout, 1988), y);
    const uint32_t slump = ReadPixel(ChartX(layout, 1992), y);
    EXPECT_EQ(plain, 0x172a40u) << y;
    EXPECT_GT(Red(boom), Red(plain) + 30) << y << ": gold over the boom";
    EXPECT_GT(Blue(slump), Blue(plain) + 20) << y << ": sky over the slump";
  }
  // The markers of each series sit on their values.
  struct Marker {
    int well;
    CHART_AXIS axis;
    int64_t value;
    uint32_t colour;
  };
  const HISTORY_YEAR& y2000 = years[2000 - 1966];
  const Marker markers[] = {{0, layout.population, y2000.population, 0xf7a8c4u},
                            {1, layout.money, y2000.money, 0xffd45au},
                            {2, layout.economy, y2000.economy_points, 0x7cc95au},
                            {2, layout.economy, -300, 0x7cc95au}};
  for (const Marker& m : markers) {
    const int x = m.value == -300 ? ChartX(layout, 1992) : ChartX(layout, 2000);
    EXPECT_EQ(ReadPixel(x, ChartY(m.well, m.axis, m.value)), m.colour) << m.well << " " << m.value;
  }
  // Each series starts at 1965 from the figures every town starts with.
  const HISTORY_YEAR start = HISTORY_YEAR::Start();
  const Marker starts[] = {{0, layout.population, start.population, 0xf7a8c4u},
                           {1, layout.money, start.money, 0xffd45au},
                           {2, layout.economy, start.economy_points, 0x7cc95au}};
  for (const Marker& m : starts) {
    EXPECT_EQ(ReadPixel(ChartX(layout, 1965), ChartY(m.well, m.axis, m.value)), m.colour)
        << "start of well " << m.well;
  }
  // The tax rate of 1985 (12 %), held over the year that led to it.
  const CHART_AXIS tax{0, 20, 10};
  EXPECT_EQ(ReadPixel((ChartX(layout, 1984) + ChartX(layout, 1985)) / 2, ChartY(3, tax, 12)), 0x8fd3f4u);
  EXPECT_EQ(ReadPixel((ChartX(layout, 1970) + ChartX(layout, 1971)) / 2, ChartY(3, tax, 3)), 0x8fd3f4u);
}

// Ordinance names in the tax well: a name runs on past its period when the
// next period is further on; between two periods it goes on a second line,
// an English name broken between words.
TEST_F(HistoryChartDrawing, OrdinanceNamesRunOnOrWrapBetweenPeriods) {
  std::vector<ORDINANCE_DATA> ordinances(3);
  std::snprintf(ordinances[0].name, sizeof ordinances[0].name, "%s",
                test_support::Sjis("リゾート条例").c_str());
  std::snprintf(ordinances[1].name, sizeof ordinances[1].name, "Resort Plan");
  std::snprintf(ordinances[2].name, sizeof ordinances[2].name, "%s",
                test_support::Sjis("子育て支援条例").c_str());
  std::vector<HISTORY_YEAR> years = WholeTown();
  for (HISTORY_YEAR& y : years) {
    y.ordinance = y.year >= 1986 && y.year <= 1990   ? 0
                  : y.year >= 1991 && y.year <= 1995 ? 1
                  : y.year >= 1996 && y.year <= 1998 ? 2
                                                     : -1;
  }
  platform::headless::RecordTexts(true);
  DrawHistoryChart(manager_->graphics, years, 2016, ordinances, -1);
  const std::vector<std::string> drawn = platform::headless::DrawnTexts();
  platform::headless::RecordTexts(false);
  auto shown = [&](const std::string& text) {
    return std::find(drawn.begin(), drawn.end(), text) != drawn.end();
  };

  // Five years before another period: two lines that together are the name.
  const std::string resort = ordinances[0].name;
  bool wrapped = false;
  for (size_t cut = 2; cut < resort.size(); cut += 2) {
    wrapped |= shown(resort.substr(0, cut)) && shown(resort.substr(cut));
  }
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(shown("Resort") && shown("Plan")) << "broken at the space";
  EXPECT_TRUE(shown(ordinances[2].name)) << "three years, then room to run on";
}

// The town-play scene on the built assets, frame by frame.
class HistoryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_->graphics->LoadImages();
    game_ = new GAME_MAIN(manager_->Context());
    manager_->scene = game_;
    game_->town->MakeBlankTown();
    game_->mode = TownMode::kPlay;
    game_->history_window->history.years = {Year(1966, 10, 2515, 500), Year(1967, 30, 2800, 520)};
    game_->town->year = 1967;
    manager_->graphics->fade_level = -1;
    Frame(640, 300, 0);  // the start of the year
  }
  void TearDown() override { platform::headless::SetKey(platform::Key::kEscape, false); }

  void Frame(int x, int y, int buttons) {
    platform::headless::SetMouse(x, y, buttons);
    platform::ProcessMessages();
    manager_->input->Sample();
    platform::ClearScreen();
    game_->Update();
  }
  void Click(int x, int y) {
    Frame(x, y, 1);
    Frame(x, y, 0);
  }
  int Clicks() {
    int n = 0;
    for (const auto& e : platform::headless::SoundEvents()) {
      if (e.what == "play" && e.path.find("button") != std::string::npos) ++n;
    }
    return n;
  }
  int state() const { return game_->history_window->open ? 1 : 0; }
  // The chart window's own well colour, where the idle view shows the map.
  static bool ChartOnScreen() { return platform::headless::ReadPixel(300, 200) == 0x172a40u; }

  TempGameDir dir_;
  HeadlessSession session_{dir_.path()};
  std::unique_ptr<GAME_MANAGER> manager_ = std::make_unique<GAME_MANAGER>(NewScene, std::nullopt);
  GAME_MAIN* game_ = nullptr;  // owned by the manager
};

TEST_F(HistoryWindowTest, TheStatusBarOpensItAClickOrEscClosesIt) {
  EXPECT_FALSE(ChartOnScreen());
  for (const int y : {613, 614, 719}) {
    Frame(640, y, 1);
    EXPECT_EQ(state(), y >= 614 ? 1 : 0) << y;
    Frame(640, y, 0);
    if (y < 614) continue;
    EXPECT_TRUE(ChartOnScreen());
    const int before = static_cast<int>(game_->build_window->state) +
                       static_cast<int>(game_->administration->state) + static_cast<int>(game_->mode);
    Click(185, 280);  // over the build button: closes the chart, nothing more
    EXPECT_EQ(state(), 0);
    Frame(185, 280, 0);
    EXPECT_FALSE(ChartOnScreen());
    EXPECT_EQ(static_cast<int>(game_->build_window->state) + static_cast<int>(game_->administration->state) +
                  static_cast<int>(game_->mode),
              before);
  }

  Click(20, 700);
  ASSERT_EQ(state(), 1);
  platform::headless::SetKey(platform::Key::kEscape, true);
  Frame(20, 700, 0);
  platform::headless::SetKey(platform::Key::kEscape, false);
  EXPECT_EQ(state(), 0);
}

// Clicks on the status bar that belong to something else leave the chart shut.
TEST_F(HistoryWindowTest, ClicksThatCloseAWindowOrComeDuringAFadeDoNotOpenIt) {
  // The administration window's cancel button lies over the status bar.
  game_->administration->state = AdminState::kWindow;
  Frame(896, 616, 0);
  Frame(896, 616, 1);
  EXPECT_EQ(game_->administration->state, AdminState::kClosed) << "cancelled";
  EXPECT_EQ(state(), 0);
  Frame(896, 616, 0);

  // The advice talk is clicked away over the status bar.
  game_->mode = TownMode::kAdvice;
  Frame(640, 680, 0);
  Frame(640, 680, 1);
  EXPECT_EQ(game_->mode, TownMode::kPlay);
  EXPECT_EQ(state(), 0);
  Frame(640, 680, 0);

  // The fade-in after a year end.
  manager_->graphics->fade_level = 120;
  Frame(640, 680, 1);
  EXPECT_EQ(state(), 0);
  Frame(640, 680, 0);
  manager_->graphics->fade_level = -1;
  Frame(640, 680, 1);
  EXPECT_EQ(state(), 1) << "once revealed it opens";
}

// The ending: once the score is on screen a click shows the chart of the
// whole town with the score; the next click leaves for the title.
TEST(HistoryAtTheEnding, TheClickOnTheScoreShowsTheChartThenTheTitle) {
  TempGameDir dir;
  HeadlessSession session(dir.path());
  platform::headless::SetMoviePressAfterFrames(1);
  auto town = std::make_unique<TOWN_DATA>();
  town->MakeBlankTown();
  town->years_passed = 51;
  town->year = 2016;
  town->economy_points = 600;
  town->population = 6000;  // score 15
  dir.Write("data/savedata/town data",
            std::string(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA)));
  std::vector<HISTORY_YEAR> years = WholeTown();
  years.back().economy_points = 600;
  years.back().population = 6000;
  dir.Write("data/savedata/town history", EncodeHistory(years));

  auto manager = std::make_unique<GAME_MANAGER>(NewScene, std::nullopt);
  manager->graphics->LoadImages();
  manager->graphics->fade_level = -1;
  auto ending = std::make_unique<GAME_END>(manager->Context());
  SCENE_REQUEST& request = *manager->Context().request;
  ASSERT_EQ(ending->history.years.size(), 51u);

  auto frame = [&](int buttons) {
    platform::headless::SetClock(platform::Milliseconds() + 16);
    platform::headless::SetMouse(640, 360, buttons);
    manager->input->Sample();
    platform::ClearScreen();
    ending->Update();
  };
  // Clicks before the score is shown do nothing.
  int frames = 0;
  while (!IsScoreShown(ending->result) && frames < 1000) {
    frame(frames % 2);
    ++frames;
  }
  ASSERT_TRUE(IsScoreShown(ending->result));
  EXPECT_EQ(ending->showing_chart, 0);
  frame(0);
  frame(1);
  ASSERT_EQ(ending->showing_chart, 1);
  EXPECT_EQ(ending->result.score_wait, 0) << "the evaluation is over";
  for (int slot = 80; slot <= 93; ++slot) EXPECT_EQ(manager->sounds->ready[slot], 1) << slot;

  // The chart stays until the next click, with the final score at the top right.
  for (int i = 0; i < 600; ++i) {
    frame(0);
    ASSERT_FALSE(request.Pending());
  }
  EXPECT_EQ(ending->fading_out, 0);
  int red = 0;
  for (int x = 1100; x < 1232; ++x) {
    for (int y = 30; y < 75; ++y) {
      const uint32_t p = platform::headless::ReadPixel(x, y);
      if (((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60) ++red;
    }
  }
  EXPECT_GT(red, 100) << "the score in red";

  frame(1);
  EXPECT_EQ(ending->fading_out, 1);
  for (int i = 0; i < 200 && !request.Pending(); ++i) frame(0);
  ASSERT_TRUE(request.Pending());
  EXPECT_EQ(request.Next(), SceneId::kTitle);
}

}  // namespace
