// The headless back end's simulated clock across the wrap of its
// millisecond count, with its mouse and the quit request.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
