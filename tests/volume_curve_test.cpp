// The volume steps sound even: each is the same number of decibels above the
// one before, from step 1 to full at step 10; step 0 is silent.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"

namespace {

TEST(VolumeCurveTest, EqualStepsInDecibels) {
  EXPECT_EQ(platform::VolumeGain(0), 0.0);
  EXPECT_EQ(platform::VolumeGain(-3), 0.0);
  EXPECT_EQ(platform::VolumeGain(platform::kMaxVolume), 1.0);
  EXPECT_EQ(platform::VolumeGain(platform::kMaxVolume + 5), 1.0);
  for (int level = 1; level < platform::kMaxVolume; ++level) {
    const double step_db = 20.0 * std::log10(platform::VolumeGain(level + 1) / platform::VolumeGain(level));
    EXPECT_NEAR(step_db, platform::kVolumeStepDb, 1e-9) << level;
  }
  // Step 5 is well below half the amplitude of full: it sounds about half as loud.
  EXPECT_LT(platform::VolumeGain(5), 0.2);
}

}  // namespace
