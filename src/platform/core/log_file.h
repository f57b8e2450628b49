// The game's log file (log.txt in the log folder): opened safely and rotated
// at start, and kept useful: each source (the text of a line before its
// first ':', such as "settings" or "town history") writes at most
// kLogRepeatsShown lines a run; the rest are counted, and the count is written
// at the end of the run ("settings: ...and 32763 more lines like these").
// A line that cannot be written to the file goes to stderr.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform::internal {

constexpr int kLogRepeatsShown = 8;
// Past this size at start, log.txt becomes log.old.txt (the runs before) and
// a new log.txt is started.
constexpr size_t kLogRotateAbove = 512 * 1024;

// Opens the log for this run (nullptr, with one line on stderr, when it
// cannot be: the log then goes to stderr) and forgets the counts of the run
// before. Says once when there is no folder for the player's files at all.
FILE* StartLog();
// Writes one line (newlines flattened), unless its source has written its
// share. True when the line was written (to the log or to stderr).
bool WriteLogLine(FILE* log, std::string line);
// Writes the counts of the lines held back, and forgets them.
void FinishLog(FILE* log);

// The run's log (log.cpp): opened by Init, finished and closed by Shutdown,
// and by a back end that must end the process at once.
void OpenLog();
void CloseLog();

}  // namespace platform::internal
