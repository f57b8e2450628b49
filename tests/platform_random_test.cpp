// The two random number generators: the town's (TOWN_RANDOM), the classic
// rand() sequence, and the talks' RandomInt, independent of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "rules/town_random.h"

namespace {

TEST(RandomTest, TheTownsGeneratorIsTheClassicOneAndDeterministic) {
  TOWN_RANDOM random;  // seed 1 until seeded
  // The first values of next = next * 1103515245 + 12345, (next / 65536) % 32768.
  EXPECT_EQ(random.Next(), 16838);
  EXPECT_EQ(random.Next(), 5758);
  EXPECT_EQ(random.Next(), 10113);
  random.Seed(12345);
  std::vector<int> a;
  for (int i = 0; i < 1000; ++i) a.push_back(random.Next());
  random.Seed(12345);
  int low = 1 << 30, high = -1;
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Next();
    EXPECT_EQ(v, a[i]);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, 0);
  EXPECT_LE(high, 32767);
  EXPECT_GT(high - low, 30000);
}

TEST(RandomTest, RandomIntCoversZeroToMaxInclusiveIndependentlyOfTheTownsGenerator) {
  platform::SeedRandomInt(7);
  std::vector<int> first;
  int counts[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4000; ++i) {
    const int v = platform::RandomInt(3);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    ++counts[v];
    first.push_back(v);
  }
  for (int c : counts) EXPECT_GT(c, 800);
  platform::SeedRandomInt(7);
  TOWN_RANDOM town_random(99);
  for (int i = 0; i < 4000; ++i) {
    town_random.Next();  // draws from the other generator do not disturb this one
    ASSERT_EQ(platform::RandomInt(3), first[i]);
  }
  EXPECT_EQ(platform::RandomInt(0), 0);
  EXPECT_EQ(platform::RandomInt(-5), 0);
}

}  // namespace
