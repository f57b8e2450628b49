// The log file (log_file.h).
#include "platform/core/log_file.h"

#include <algorithm>
#include <map>

#include "platform/core/files.h"
#include "platform/paths.h"
#include "platform/core/state.h"

namespace platform::internal {

namespace {

// Lines per source this run.
std::map<std::string, long>& Counts() {
  // Shared by WriteLogLine and FinishLog; StartLog and FinishLog empty it, so counts cover one
  // run.
  static std::map<std::string, long> counts;
  return counts;
}

// Text before the first ':', cut to 48 characters; "settings: bad value" gives "settings", and a
// line with no colon is its own source.
std::string SourceOf(const std::string& line) {
  const size_t colon = line.find(':');
  return line.substr(0, std::min<size_t>(colon == std::string::npos ? line.size() : colon, 48));
}

// Fails if either the print or the flush fails, so a write error surfaces on this line and the
// caller can fall back to stderr.
bool Put(FILE* out, const std::string& line) {
  return std::fprintf(out, "%s\n", line.c_str()) >= 0 && std::fflush(out) == 0;
}

}  // namespace

FILE* StartLog() {
  // Cleared even when no folder is found, so held-back counts never carry over.
  Counts().clear();
  const std::string folder = PlayerFolder(PlayerFile::kLog);
  if (folder.empty()) {
    std::fprintf(stderr,
                 "platform: there is no home folder (HOME is not set and the user has none); "
                 "the game plays without keeping its save, settings or log\n");
    return nullptr;
  }
  const std::string path = folder + "/log.txt";
  std::string why;
  long long rotated = 0;
  FILE* log = OpenLogFile(path, folder + "/log.old.txt", kLogRotateAbove, &why, &rotated);
  if (!log) std::fprintf(stderr, "platform: cannot open %s for the log (%s)\n", path.c_str(), why.c_str());
  if (rotated > 0) {
    WriteLogLine(log, "log: the log of the runs before (" + std::to_string(rotated) + " bytes) is kept as " +
                          folder + "/log.old.txt");
  }
  return log;
}

bool WriteLogLine(FILE* log, std::string line) {
  // Flattened first, so the source and the one-line rule see the final text.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // Held-back lines are still counted: with kLogRepeatsShown 8, the ninth "settings" line returns
  // false.
  if (++Counts()[SourceOf(line)] > kLogRepeatsShown) return false;
  // A full disk or a failing log still leaves the line on stderr.
  if (!log || !Put(log, line)) Put(stderr, line);
  return true;
}

void FinishLog(FILE* log) {
  for (const auto& [source, count] : Counts()) {
    // A source counted 40 times reports "...and 32 more lines like these".
    if (count <= kLogRepeatsShown) continue;
    const std::string line =
        source + ": ...and " + std::to_string(count - kLogRepeatsShown) + " more lines like these";
    if (!log || !Put(log, line)) Put(stderr, line);
  }
  Counts().clear();
}

}  // namespace platform::internal
