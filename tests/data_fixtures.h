// Small fixtures of the definition-file and town tests: picture sheets,
// builders of the definition files, and the log.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/png_writer.h"
#include "support/test_support.h"

namespace data_fixtures {

// A picture sheet of w x h pixels at a path below the game folder.
inline void WriteSheet(const test_support::TempGameDir& dir, const std::string& relative, int w, int h) {
  test_support::WritePng(dir.File(relative), w, h, test_support::Solid(w, h, {200, 100, 50, 255}));
}

// One building record: the nine tokens in file order.
struct Building {
  std::string name;  // UTF-8
  int effect_a, effect_b, year, price, residents, kind, frame;
  std::string description;  // UTF-8, written between double quotes
};

// A building file: count, sheet header (frames of 4 x 4 across one row), records.
inline std::string BuildingFile(int count, const std::string& picture, int frames,
                                const std::vector<Building>& records) {
  std::string out = std::to_string(count) + "\r\n" + picture + "," + "4,4,1," + std::to_string(frames) + "," +
                    std::to_string(frames) + "\r\n";
  for (const Building& r : records) {
    out += test_support::Sjis(r.name) + "," + std::to_string(r.effect_a) + "," + std::to_string(r.effect_b) +
           "," + std::to_string(r.year) + "," + std::to_string(r.price) + "," + std::to_string(r.residents) +
           "," + std::to_string(r.kind) + "," + std::to_string(r.frame) + ",\"" +
           test_support::Sjis(r.description) + "\"\r\n";
  }
  return out;
}

// Contents of the log file of a game folder.
inline std::string LogOf(const test_support::TempGameDir& dir) { return dir.Read("log.txt"); }

inline int LogLineCount(const test_support::TempGameDir& dir) {
  const std::string log = LogOf(dir);
  int lines = 0;
  for (char c : log) lines += c == '\n';
  return lines;
}

// The lines a piece of code adds to the log of a game folder.
class LogWatch {
 public:
  explicit LogWatch(const test_support::TempGameDir& dir) : dir_(dir), base_(LogLineCount(dir)) {}
  int NewLines() const { return LogLineCount(dir_) - base_; }

 private:
  const test_support::TempGameDir& dir_;
  int base_;
};

// How often the log holds a Shift-JIS message (as UTF-8, newlines as spaces).
inline int LogCount(const test_support::TempGameDir& dir, const char* sjis_message) {
  std::string flat = sjis_message;
  for (char& c : flat) {
    if (c == '\n') c = ' ';
  }
  const std::string utf8 = test_support::Utf8(flat);
  const std::string log = LogOf(dir);
  int count = 0;
  for (size_t at = log.find(utf8); at != std::string::npos; at = log.find(utf8, at + 1)) ++count;
  return count;
}

inline bool LogHas(const test_support::TempGameDir& dir, const char* sjis_message) {
  return LogCount(dir, sjis_message) > 0;
}

}  // namespace data_fixtures
