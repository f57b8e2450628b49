// The log: log.txt in the player's log folder, one line per message.
// Before Init and after Shutdown lines go to the standard error.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/devices.h"
#include "platform/core/state.h"
#include "platform/paths.h"
#include "platform/platform.h"


namespace platform {
namespace internal {

void OpenLog() {
  State& s = S();
  const std::string log_path = PlayerFolder(PlayerFile::kLog) + "/log.txt";
  s.log = fopen(log_path.c_str(), "a");
  if (!s.log) fprintf(stderr, "platform: cannot open %s for the log\n", log_path.c_str());
}

void CloseLog() {
  State& s = S();
  if (s.log) fclose(s.log);
  s.log = nullptr;
}

namespace {

void WriteLogLine(std::string line) {
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  FILE* out = S().log ? S().log : stderr;
  fprintf(out, "%s\n", line.c_str());
  fflush(out);
  if (D().display) D().display->Echo(line);
}

}  // namespace
}  // namespace internal

void Log(const char* format, ...) {
  if (!format) return;
  char buffer[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  internal::WriteLogLine(buffer);
}

void LogSjis(const char* sjis_message) { internal::WriteLogLine(SjisToUtf8(sjis_message)); }

}  // namespace platform
