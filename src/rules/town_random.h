// The town's own random generator: every draw of the town's rules (the first
// building's tile, growth, the era tune of each year) comes from it, in an
// order and number that are part of the rules, so that a town replays exactly
// from its seed. The play of a town owns one and hands it to the rules.
#pragma once

#include <cstdint>

class TOWN_RANDOM {
 public:
  // The classic generator: next = next * 1103515245 + 12345, each draw
  // (next / 65536) % 32768, uniform 0..32767; seed 1 until seeded.
  explicit TOWN_RANDOM(uint32_t seed = 1) : next_(seed) {}
  void Seed(uint32_t seed) { next_ = seed; }
  int Next() {
    next_ = next_ * 1103515245u + 12345u;
    return static_cast<int>((next_ / 65536u) % 32768u);
  }

 private:
  uint32_t next_;
};
