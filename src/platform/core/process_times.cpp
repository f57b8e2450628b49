// The start-up clock every system can fall back on (process_times.h).
#include "platform/core/process_times.h"

#include <chrono>

namespace platform::internal {

namespace {
// Made with the program's other statics, before main runs.
const auto kStaticsMade = std::chrono::steady_clock::now();
}  // namespace

long long MsSinceStaticsMade() {
  const auto elapsed = std::chrono::steady_clock::now() - kStaticsMade;
  return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace platform::internal
