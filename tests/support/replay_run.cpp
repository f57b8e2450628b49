/*
 * Drives the replay executable through the shell on a scratch game folder and reads back what it
 * produced. Replay writes the click script, turns capture requests into options and returns the
 * trace line by line, which Has indexes by frame. SavedTown makes save-file bytes to start a run
 * from, and Capture copies a captured picture's pixels for Pixel and Holds.
 */
#include "support/replay_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/platform.h"
#include "town_state/town_data.h"

namespace replay_run {

std::vector<std::string> Replay(const test_support::TempGameDir& dir, const std::string& script, int frames,
                                const std::string& captures) {
  dir.Write("clicks.txt", script);
  std::string shots;
  std::istringstream each(captures);
  // Each token "N=NAME" becomes --capture N='folder/NAME', so "30=a.png" asks for frame 30 to be
  // written to a.png in the folder.
  for (std::string shot; each >> shot;) {
    const size_t eq = shot.find('=');
    shots += " --capture " + shot.substr(0, eq) + "='" + dir.File(shot.substr(eq + 1)) + "'";
  }
  const std::string command = "'" + test_support::ReplayPath() + "' --game-dir '" + dir.path() +
                              "' --seed 3 --script '" + dir.File("clicks.txt") + "' --frames " +
                              std::to_string(frames) + shots + " --trace '" + dir.File("trace.txt") +
                              "' > /dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  // The trace is read even after a failed run; a missing trace file reads as empty and gives no
  // lines.
  std::istringstream in(dir.Read("trace.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::vector<std::string>& lines, int frame, const std::string& what) {
  // Frames count from 1, so frame 1 is lines[0]; any frame outside the trace gives false.
  return frame >= 1 && frame <= static_cast<int>(lines.size()) &&
         lines[static_cast<size_t>(frame - 1)].find(what) != std::string::npos;
}

std::string SavedTown(int32_t year, int32_t money) {
  auto town = std::make_unique<TOWN_DATA>();
  town->MakeBlankTown();
  town->year = year;
  // A year of 1980 gives 15 years passed.
  town->years_passed = year - 1965;
  town->money = money;
  town->can_continue = 1;
  return std::string(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA));
}

Capture::Capture(const test_support::TempGameDir& dir, const std::string& name) {
  test_support::HeadlessSession session(dir.path());
  const int picture = platform::LoadPicture(name.c_str());
  // A picture that does not load leaves the pixels empty, so loaded() is false and Pixel answers
  // 0xFFFFFFFF, which has a top byte that no 0xRRGGBB colour has.
  if (picture <= 0) return;
  platform::ClearScreen();
  platform::DrawPicture(0, 0, picture);
  pixels_.resize(1280 * 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      pixels_[static_cast<size_t>(y * 1280 + x)] = platform::headless::ReadPixel(x, y);
}

uint32_t Capture::Pixel(int x, int y) const {
  if (pixels_.empty() || x < 0 || y < 0 || x >= 1280 || y >= 720) return 0xFFFFFFFFu;
  return pixels_[static_cast<size_t>(y * 1280 + x)];
}

bool Capture::Holds(int x1, int y1, int x2, int y2, uint32_t rgb) const {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (Pixel(x, y) == rgb) return true;
  return false;
}

}  // namespace replay_run
