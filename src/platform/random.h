// The talks' random generator, apart from the rest of the platform. (The
// town's own generator is part of its rules: rules/town_random.h.)
#pragma once

#include <cstdint>

namespace platform {

// The talk system's generator: uniform 0..max inclusive (0 for max <= 0).
int RandomInt(int max);
void SeedRandomInt(uint32_t seed);

}  // namespace platform
