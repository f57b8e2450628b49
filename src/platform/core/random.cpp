// The talks' random generator, seeded apart from the town's so that a
// replay plays back exactly.
#include <cstdint>

#include "platform/platform.h"

namespace platform {

namespace {
uint64_t g_talk_state = 0x853c49e6748fea9bULL;

uint64_t SplitMix64() {
  uint64_t z = (g_talk_state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

int RandomInt(int max) {
  if (max <= 0) return 0;
  // Rejection sampling: exactly uniform over 0..max.
  const uint64_t range = static_cast<uint64_t>(max) + 1;
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t v;
  do {
    v = SplitMix64();
  } while (v >= limit);
  return static_cast<int>(v % range);
}

void SeedRandomInt(uint32_t seed) { g_talk_state = 0x853c49e6748fea9bULL ^ seed; }

}  // namespace platform
