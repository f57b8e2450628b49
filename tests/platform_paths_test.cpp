// The game's paths (backslashes, any case) resolved to the files of the
// game folder, including files created after the first look-up.
#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/save_lock.h"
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

// One game per save folder: while a process holds the folder, another is
// refused; once the holder is gone, however it ended (here: killed), the
// folder is free again. A folder that cannot hold a lock file is not refused.
TEST(SaveFolderLock, OneHolderAtATimeAndADeadHolderNeverBlocks) {
  test_support::TempGameDir dir(false);
  const std::string folder = dir.File("saves/deeper");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const char held = platform::internal::HoldSaveFolder(folder) ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    pause();  // until killed
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y') << "the first holder takes the folder (made first)";
  EXPECT_FALSE(platform::internal::HoldSaveFolder(folder)) << "a second holder is refused";
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(platform::internal::HoldSaveFolder(folder)) << "the dead holder's lock is gone";
  close(ready[0]);
  close(ready[1]);
  // A file where the folder should be: no lock can be made, and the game is
  // not turned away for it.
  dir.Write("blocked", "not a folder");
  EXPECT_TRUE(platform::internal::HoldSaveFolder(dir.File("blocked")));
}

}  // namespace
