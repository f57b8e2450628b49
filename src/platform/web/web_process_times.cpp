// The process's figures in a browser, which keeps no start time for the
// program and tells no CPU time: the start is when the program's statics were
// made, and the CPU time is the page's time since it began to load (its
// performance clock), which its one thread cannot exceed.
#include <emscripten.h>

#include "platform/core/process_times.h"
#include "platform/platform.h"

namespace platform {

long long MsSinceProcessStart() { return internal::MsSinceStaticsMade(); }

long long ProcessCpuMs() { return static_cast<long long>(emscripten_get_now()); }

}  // namespace platform
