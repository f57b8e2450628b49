// The log: on standard error before the platform starts, then one UTF-8
// line per call in the game folder's log.txt.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform_fixture.h"
#include "support/test_support.h"

namespace {

using platform_fixture::PlatformTest;
using test_support::Sjis;

TEST(LogTest, BeforeInitTheLogGoesToStandardError) {
  platform::Shutdown();
  ::testing::internal::CaptureStderr();
  platform::Log("early %s", "line");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "early line\n");
}

TEST_F(PlatformTest, LogSjisWritesOneUtf8Line) {
  const std::string before = dir_.Read("log.txt");
  platform::LogSjis(Sjis("エラー発生\nメモリ確保に失敗しました").c_str());
  platform::Log("plain %d\nsecond", 7);
  const std::string added = dir_.Read("log.txt").substr(before.size());
  EXPECT_EQ(added, "エラー発生 メモリ確保に失敗しました\nplain 7 second\n");
}

}  // namespace
