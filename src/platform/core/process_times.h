// What the systems' process figures (MsSinceProcessStart in platform.h) fall
// back on when the system keeps no start time for the process.
#pragma once

namespace platform::internal {

// Milliseconds since the program's statics were made, just before main.
long long MsSinceStaticsMade();

}  // namespace platform::internal
