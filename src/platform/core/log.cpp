// The log: log.txt in the player's log folder (log_file.cpp), one line per
// message. Before Init and after Shutdown lines go to the standard error.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/devices.h"
#include "platform/core/log_file.h"
#include "platform/core/state.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace platform {
namespace internal {

void OpenLog() { S().log = StartLog(); }

void CloseLog() {
  State& s = S();
  FinishLog(s.log);
  if (s.log) fclose(s.log);
  s.log = nullptr;
}

namespace {

void Write(const std::string& line) {
  // A line its source has written its share of is not echoed either.
  if (WriteLogLine(S().log, line) && D().display) D().display->Echo(line);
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
  internal::Write(buffer);
}

void LogSjis(const char* sjis_message) { internal::Write(SjisToUtf8(sjis_message)); }

}  // namespace platform
