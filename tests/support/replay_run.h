// Running build/replay on a scratch game folder and reading what it left:
// the trace by frame, pixels of its captures, and saved towns to start from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace replay_run {

// Colours the additions over the original screens draw in (0xRRGGBB).
constexpr uint32_t kGold = 0xFFD55B;   // warnings: money short, a building replaced
constexpr uint32_t kWhite = 0xFFFFFF;  // notes
constexpr uint32_t kNavy = 0x264262;   // the windows' panel colour, under bands

// Plays `script` for `frames` frames with seed 3 (captures: "N=NAME.png ..."
// written into the folder). Returns every trace line, by frame (index 0 is
// frame 1).
std::vector<std::string> Replay(const test_support::TempGameDir& dir, const std::string& script, int frames,
                                const std::string& captures = "");
// True when the trace line of `frame` holds `what`.
bool Has(const std::vector<std::string>& lines, int frame, const std::string& what);
// The save file's bytes of a blank town in `year`, with `money`, that can be
// continued.
std::string SavedTown(int32_t year, int32_t money = 12345);
// 0xRRGGBB pixels of a capture in the folder (needs a headless session).
class Capture {
 public:
  Capture(const test_support::TempGameDir& dir, const std::string& name);
  uint32_t Pixel(int x, int y) const;
  // True when some pixel of the rectangle (x1, y1)-(x2, y2), exclusive, is `rgb`.
  bool Holds(int x1, int y1, int x2, int y2, uint32_t rgb) const;
  bool loaded() const { return !pixels_.empty(); }

 private:
  std::vector<uint32_t> pixels_;
};

}  // namespace replay_run
