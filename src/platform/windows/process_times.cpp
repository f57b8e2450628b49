// The process's start and CPU time on Windows: GetProcessTimes gives its
// creation time and the time its threads spent in the kernel and in user
// code, in 100 ns steps.
#include <windows.h>

#include "platform/core/process_times.h"
#include "platform/platform.h"

namespace platform {

namespace {

long long Ticks(const FILETIME& t) {
  return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

long long MsSinceProcessStart() {
  FILETIME created, exited, kernel, user, now;
  if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    GetSystemTimeAsFileTime(&now);
    const long long elapsed = Ticks(now) - Ticks(created);
    if (elapsed >= 0) return elapsed / 10000;
  }
  return internal::MsSinceStaticsMade();
}

long long ProcessCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
  return (Ticks(kernel) + Ticks(user)) / 10000;
}

}  // namespace platform
