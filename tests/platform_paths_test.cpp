// The game's paths (backslashes, any case) resolved to the files of the
// game folder, including files created after the first look-up.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform_fixture::PlatformTest;

TEST_F(PlatformTest, PathsResolveCaseInsensitivelyAndFindFilesCreatedLater) {
  dir_.Write("qatu/graphic/chara/Hair.data", "h");
  dir_.Write("qatu/UI/button/fukidashi.data", "f");
  struct Case {
    const char* game_path;
    const char* expected;  // relative to the game folder
  } cases[] = {
      {"qatu\\graphic\\chara\\Hair.data", "qatu/graphic/chara/Hair.data"},
      {"QATU\\GRAPHIC\\CHARA\\hair.DATA", "qatu/graphic/chara/Hair.data"},
      {"QATU\\UI\\button\\fukidashi.data", "qatu/UI/button/fukidashi.data"},
      {"qatu\\ui\\BUTTON\\Fukidashi.data", "qatu/UI/button/fukidashi.data"},
      {"Qatu\\missing\\Folder\\new.data", "qatu/missing/Folder/new.data"},
      {"qatu\\graphic\\\\chara\\Hair.data", "qatu/graphic/chara/Hair.data"},
      {"qatu\\..\\qatu\\UI", "qatu/../qatu/UI"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ResolvePath(c.game_path), dir_.File(c.expected)) << c.game_path;
  }
  FILE* f = platform::OpenFile("QATU\\graphic\\chara\\HAIR.data", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fgetc(f), 'h');
  fclose(f);

  // A file written through the game's own spelling after the first look-up.
  EXPECT_EQ(platform::OpenFile("data\\savedata\\town data", "rb"), nullptr);
  f = platform::OpenFile("data\\savedata\\town data", "wb");
  ASSERT_NE(f, nullptr);
  fputs("saved", f);
  fclose(f);
  EXPECT_EQ(dir_.Read("data/savedata/town data"), "saved");
  f = platform::OpenFile("DATA\\SaveData\\Town Data", "rb");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

}  // namespace
