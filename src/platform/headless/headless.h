// The headless devices: no window (the logical screen is only read back), a
// simulated clock, a scripted mouse, and sound requests recorded instead of
// played. Tests, the replay tool and the benchmarks run on them.
#pragma once

#include <memory>

#include "platform/core/devices.h"

namespace platform::internal {

std::unique_ptr<Display> MakeHeadlessDisplay();
std::unique_ptr<Clock> MakeSimulatedClock();
std::unique_ptr<AudioOutput> MakeRecordedAudio();
// Frames after which a started movie sees a press (-1: none).
int MoviePressAfterFrames();

}  // namespace platform::internal
