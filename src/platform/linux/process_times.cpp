// The process's start and CPU time on Linux: the start time the kernel keeps
// in /proc/self/stat (clock ticks after boot) against the boot-time clock, and
// the process's CPU-time clock.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/core/process_times.h"
#include "platform/platform.h"

namespace platform {

long long MsSinceProcessStart() {
  if (FILE* f = std::fopen("/proc/self/stat", "r")) {
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // Field 22 (start time in clock ticks after boot) counts from the ')' closing field 2.
    const char* p = std::strrchr(buffer, ')');
    unsigned long long start_ticks = 0;
    if (p &&
        std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &start_ticks) == 1) {
      timespec now{};
      const long hz = sysconf(_SC_CLK_TCK);
      if (hz > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const long long now_ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        const long long start_ms = static_cast<long long>(start_ticks) * 1000 / hz;
        if (now_ms >= start_ms) return now_ms - start_ms;
      }
    }
  }
  return internal::MsSinceStaticsMade();
}

long long ProcessCpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return -1;
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace platform
