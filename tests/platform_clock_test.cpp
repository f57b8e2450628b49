// The headless back end's simulated clock across the wrap of its
// millisecond count, with its mouse and the quit request.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/process_times.h"
#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

namespace hl = platform::headless;
using platform_fixture::PlatformTest;

TEST_F(PlatformTest, SleepUntilReachesTheDeadlineAcrossTheWrapAndNeverGoesBack) {
  hl::SetClock(0xFFFFFFF8u);
  platform::SleepUntil(0xFFFFFFF8u + 16u);
  EXPECT_EQ(platform::Milliseconds(), 8u);
  platform::SleepUntil(4u);  // passed
  EXPECT_EQ(platform::Milliseconds(), 8u);
  platform::SleepUntil(8u);
  EXPECT_EQ(platform::Milliseconds(), 8u);
}

TEST_F(PlatformTest, SimulatedClockMouseAndQuit) {
  hl::SetClock(0xFFFFFFF8u);
  const uint32_t t0 = platform::Milliseconds();
  for (int i = 0; i < 16; ++i) platform::Sleep1ms();
  EXPECT_EQ(platform::Milliseconds() - t0, 16u) << "the wrap does no harm";
  hl::SetMouse(640, 360, 3);
  int x = 0, y = 0;
  platform::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 360);
  EXPECT_EQ(platform::GetMouseButtons(), 3);
  EXPECT_EQ(platform::ProcessMessages(), 0);
  hl::RequestQuit();
  EXPECT_EQ(platform::ProcessMessages(), -1);
  EXPECT_EQ(platform::ProcessMessages(), -1);
}

// The start-up figures of the log: the process's age, read from the system,
// covers the time since the statics were made and no more than a moment
// before, and the CPU time moves on while the process works.
TEST(ProcessTimesTest, TheAgeCoversTheStaticsAndTheCpuTimeMovesOn) {
  const long long statics = platform::internal::MsSinceStaticsMade();
  const long long age = platform::MsSinceProcessStart();
  EXPECT_GE(age, statics);
  EXPECT_LT(age, statics + 60000);
  const long long cpu = platform::ProcessCpuMs();
  ASSERT_GE(cpu, 0);
  long long later = cpu;
  while (later == cpu && platform::MsSinceProcessStart() < age + 10000) later = platform::ProcessCpuMs();
  EXPECT_GT(later, cpu);
}

}  // namespace
