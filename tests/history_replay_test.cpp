// The history chart through the replay tool: a town saved in 1990 is
// continued from the title, the status bar opens the chart of its years and a
// click closes it. The history file holds years after the save, which the
// chart leaves out; nothing is written without a year end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"
#include "town_state/town_data.h"
#include "town_state/town_history.h"

namespace {

TEST(HistoryReplay, ContinueOpenTheChartFromTheStatusBarAndCloseIt) {
  test_support::TempGameDir dir;
  auto town = std::make_unique<TOWN_DATA>();
  town->MakeBlankTown();
  town->year = 1990;
  town->years_passed = 25;
  town->money = 45000;
  town->can_continue = 1;
  const std::string save(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA));
  dir.Write("data/savedata/town data", save);
  std::vector<HISTORY_YEAR> years;
  for (int32_t y = 1966; y <= 1995; ++y) {
    HISTORY_YEAR h;
    std::memset(&h, 0, sizeof h);
    h.year = y;
    h.money = 3000 + (y - 1965) * 1700;
    h.population = (y - 1965) * 80;
    h.economy_points = 500 + (y - 1965) * 10;
    h.tax_rate = 5;
    h.ordinance = -1;
    h.tile = -1;
    years.push_back(h);
  }
  const std::string history = EncodeHistory(years);
  dir.Write("data/savedata/town history", history);

  // Continue on the title, wait for the town to show, open, close.
  dir.Write("clicks.txt",
            "301 640 592 1\n302 640 592 0\n"
            "600 640 680 1\n601 640 680 0\n"
            "700 900 300 1\n701 900 300 0\n");
  const std::string command = "'" + test_support::ReplayPath() + "' --game-dir '" + dir.path() +
                              "' --seed 5 --script '" + dir.File("clicks.txt") +
                              "' --frames 720 --capture 650='" + dir.File("chart.png") + "' --trace '" +
                              dir.File("trace.txt") + "' > /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  std::ifstream trace(dir.File("trace.txt"));
  std::string line;
  int first_open = 0, last_open = 0, frames = 0;
  while (std::getline(trace, line)) {
    ++frames;
    if (line.find(" chart=1") == std::string::npos) continue;
    EXPECT_NE(line.find("scene=GAME_MAIN mode=5 build=0 admin=0 chart=1 year=1990"), std::string::npos)
        << line;
    if (!first_open) first_open = frames;
    last_open = frames;
  }
  EXPECT_EQ(frames, 720);
  EXPECT_EQ(first_open, 600) << "open at the end of the frame of the click";
  EXPECT_EQ(last_open, 699) << "closed by the click of frame 700";

  // The capture shows the chart window: its plain well above the lines.
  {
    test_support::HeadlessSession session(dir.path());
    const int capture = platform::LoadPicture("chart.png");
    ASSERT_GT(capture, 0);
    platform::DrawPicture(0, 0, capture);
    EXPECT_EQ(platform::headless::ReadPixel(300, 112), 0x172a40u);
  }
  EXPECT_EQ(dir.Read("data/savedata/town data"), save) << "looking back never saves";
  EXPECT_EQ(dir.Read("data/savedata/town history"), history) << "nor rewrites the history";
  EXPECT_NE(dir.Read("log.txt").find("town history: dropped 5 year(s) after the saved year 1990"),
            std::string::npos);
}

}  // namespace
