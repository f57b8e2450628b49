// The game's two random generators, apart from the rest of the platform so
// that the town's rules can use them without the window, drawing and sound.
#pragma once

#include <cstdint>

namespace platform {

// The simulation's generator: uniform 0..32767 (next = next * 1103515245 +
// 12345, result (next / 65536) % 32768; seed 1 until seeded).
int SimRand();
void SeedSimRand(uint32_t seed);
// The talk system's generator, independent of SimRand: uniform 0..max
// inclusive (0 for max <= 0).
int RandomInt(int max);
void SeedRandomInt(uint32_t seed);

}  // namespace platform
