// The Shift-JIS (CP932) table every back end converts with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/sjis.h"
#include "platform/platform.h"

namespace {

TEST(SjisTest, ConvertsCharactersAndTurnsEveryByteThatIsNoneIntoOneQuestionMark) {
  const struct {
    const char* sjis;
    const char* utf8;
  } cases[] = {
      {"Town 1965", "Town 1965"},
      {"\x83\x7C\x83\x8D\x83\x93\x83\x4B", "ポロンガ"},
      {"\xB1\xDF", "ｱﾟ"},                      // half-width katakana
      {"\x81\x5F\x81\x60\x81\x7C", "＼～－"},  // the Windows forms of these three
      {"\x87\x40\xFA\x40\xED\x40", "①ⅰ纊"},    // NEC and IBM extensions
      {"\x81\x40", "　"},                      // full-width space
      {"\x85\x40\x86\x9F", "?@?"},             // no character: an ASCII trail stands alone
      {"\x81", "?"},                           // a lead byte at the end
      {"A\x82", "A?"},
      {"\x82\xA0\x82", "あ?"},
      {"\x81\x20x", "? x"},               // a trail byte out of range
      {"\x80\xA0\xFD\xFE\xFF", "?????"},  // bytes that start nothing
  };
  for (const auto& c : cases) EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8) << c.utf8;
  EXPECT_EQ(platform::SjisToUtf8(nullptr), "");
  EXPECT_EQ(platform::SjisToUtf8(std::string("a\0b", 3).c_str(), 3), std::string("a\0b", 3));
}

TEST(SjisTest, BoundedCopiesCutAtACharacterBoundaryAndNeverWritePastTheField) {
  const std::string kA = "\x82\xA0";  // one double-byte character
  struct Case {
    std::string src;
    size_t size;
    std::string expected;
  };
  const Case cases[] = {{"abc", 3, "ab"},   {"abc", 4, "abc"}, {kA + kA, 4, kA},     {kA + kA, 5, kA + kA},
                        {"a" + kA, 3, "a"}, {"abc", 1, ""},    {"a\x82", 8, "a\x82"}};
  for (const Case& c : cases) {
    char dst[16];
    std::memset(dst, 'X', sizeof dst);
    platform::CopySjisBounded(dst, c.size, c.src.c_str());
    EXPECT_EQ(std::string(dst), c.expected) << c.src << " into " << c.size;
    EXPECT_EQ(dst[c.size], 'X');  // nothing written past the field
  }
}

}  // namespace
