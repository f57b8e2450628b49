// The one reader and the one writer of the player's files, and the log:
// what each does with a file that is not what it should be.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/files.h"
#include "platform/posix/home.h"
#include "platform/core/log_file.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadPlayerFile;
using platform::ReadResult;
using platform::WriteFileWhole;
using test_support::TempGameDir;

class FilesTest : public ::testing::Test {
 protected:
  TempGameDir dir_{false};
  test_support::HeadlessSession session_{dir_.path()};
};

TEST_F(FilesTest, TheReaderTakesOnlyRegularFilesWithinTheirLimitAndNeverWaits) {
  dir_.Write("outside.txt", "outside");
  dir_.Write("plain", "key = value\n");
  fs::create_symlink(dir_.File("outside.txt"), dir_.File("link"));
  ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  fs::create_directory(dir_.File("folder"));
  {
    std::ofstream(dir_.File("sparse"));
    fs::resize_file(dir_.File("sparse"), 300u << 20);
  }
  dir_.Write("just", std::string(100, 'x'));
  struct Case {
    const char* name;
    std::string path;
    ReadResult result;
    const char* why;  // part of the reason, for refusals
    std::string bytes;
  } cases[] = {
      {"a plain file", dir_.File("plain"), ReadResult::kRead, "", "key = value\n"},
      {"a symlink the player made (followed)", dir_.File("link"), ReadResult::kRead, "", "outside"},
      {"no file", dir_.File("none"), ReadResult::kMissing, "", ""},
      {"a FIFO without a writer", dir_.File("fifo"), ReadResult::kRefused, "FIFO", ""},
      {"a folder", dir_.File("folder"), ReadResult::kRefused, "folder", ""},
      {"a device", "/dev/zero", ReadResult::kRefused, "device", ""},
      {"300 MB, sparse", dir_.File("sparse"), ReadResult::kRefused, "314572800 bytes, more than 100", ""},
      {"exactly at the limit", dir_.File("just"), ReadResult::kRead, "", std::string(100, 'x')},
  };
  for (const Case& c : cases) {
    std::string bytes = "stale", why;
    EXPECT_EQ(ReadPlayerFile(c.path, 100, &bytes, &why), c.result) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
}

TEST_F(FilesTest, TheWriterNeverOpensWhatLiesBesideTheTargetAndLeavesNothingBehind) {
  const std::string target = dir_.File("data/savedata/file");
  dir_.Write("outside.txt", "outside");
  dir_.Write("data/savedata/file", "old");
  // Whatever an earlier run or another user left at names like the temporary
  // files: the old fixed name as a symlink, a FIFO, a folder.
  fs::create_symlink(dir_.File("outside.txt"), target + ".tmp");
  ASSERT_EQ(mkfifo((target + ".tmp-1").c_str(), 0600), 0);
  fs::create_directory(target + ".tmp-2-0-0");
  std::string why;
  ASSERT_TRUE(WriteFileWhole(target, "new", 3, &why)) << why;
  EXPECT_EQ(dir_.Read("data/savedata/file"), "new");
  EXPECT_EQ(dir_.Read("outside.txt"), "outside");
  EXPECT_EQ(test_support::FilesStartingWith(dir_.File("data/savedata"), "file.tmp").size(), 3u);

  // A symlink in the target's place is replaced, not written through.
  fs::remove(target);
  fs::create_symlink(dir_.File("outside.txt"), target);
  ASSERT_TRUE(WriteFileWhole(target, "newer", 5, &why)) << why;
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(dir_.Read("data/savedata/file"), "newer");
  EXPECT_EQ(dir_.Read("outside.txt"), "outside");

  // A write that fails part-way (a full disk) leaves the old file and no
  // temporary file.
  const std::string big(100000, 'b');
  EXPECT_FALSE(
      test_support::WithFileSizeLimit(1000, [&] { return WriteFileWhole(target, big.data(), big.size()); }));
  EXPECT_EQ(dir_.Read("data/savedata/file"), "newer");
  EXPECT_EQ(test_support::FilesStartingWith(dir_.File("data/savedata"), "file.tmp").size(), 3u);

  // Nowhere to write: the reason says so.
  EXPECT_FALSE(WriteFileWhole("", "x", 1, &why));
  EXPECT_NE(why.find("no folder"), std::string::npos);
}

// Two games saving into one folder at once each have a temporary file of
// their own: every save succeeds and the file is always one of the two, whole.
TEST_F(FilesTest, TwoProcessesSavingAtOnceNeverBreakEachOthersSaves) {
  const std::string target = dir_.File("data/savedata/shared");
  const std::string a(50000, 'a'), b(50000, 'b');
  ASSERT_TRUE(WriteFileWhole(target, a.data(), a.size()));
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      const std::string& mine = i == 0 ? a : b;
      int failed = 0;
      for (int n = 0; n < 1000; ++n) failed += WriteFileWhole(target, mine.data(), mine.size()) ? 0 : 1;
      _exit(failed == 0 ? 0 : 1);
    }
  }
  int reads = 0;
  for (;;) {
    const std::string now = dir_.Read("data/savedata/shared");
    ASSERT_TRUE(now == a || now == b) << now.size() << " bytes of neither";
    ++reads;
    int status = 0;
    if (waitpid(children[0], &status, WNOHANG) == children[0]) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first game's saves failed";
      waitpid(children[1], &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second game's saves failed";
      break;
    }
  }
  EXPECT_GT(reads, 0);
  EXPECT_TRUE(test_support::FilesStartingWith(dir_.File("data/savedata"), "shared.tmp").empty());
}

TEST_F(FilesTest, ADamagedFileIsKeptAsideWithTheDateAndOnlyTheLastCopyStays) {
  const std::string path = dir_.File("data/savedata/town data");
  dir_.Write("data/savedata/town data", "first damage");
  std::string kept;
  ASSERT_TRUE(platform::KeepDamagedFile(path, &kept));
  EXPECT_EQ(kept.rfind(path + ".damaged-", 0), 0u) << kept;
  EXPECT_FALSE(fs::exists(path));
  sleep(1);  // a copy of a later second
  dir_.Write("data/savedata/town data", "second damage");
  std::string again;
  ASSERT_TRUE(platform::KeepDamagedFile(path, &again));
  const auto copies = test_support::FilesStartingWith(dir_.File("data/savedata"), "town data.damaged-");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(dir_.Read("data/savedata/" + copies[0]), "second damage");
  // Nothing there, or not a regular file: nothing to keep.
  EXPECT_FALSE(platform::KeepDamagedFile(path, &kept));
  fs::create_symlink(dir_.File("elsewhere"), path);
  EXPECT_FALSE(platform::KeepDamagedFile(path, &kept));
  EXPECT_TRUE(fs::is_symlink(path));
}

TEST_F(FilesTest, TheLogCountsWhatOneSourceRepeatsAndIsRotatedAtStartPastItsSize) {
  platform::Shutdown();
  // A settings file of 3000 lines without '=': a handful of lines, then a count.
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += "no equals\n";
  dir_.Write("settings.ini", junk);
  {
    test_support::HeadlessSession session(dir_.path());
    platform::Log("another source: one line");
  }
  std::string log = dir_.Read("log.txt");
  int settings_lines = 0;
  for (size_t at = log.find("settings:"); at != std::string::npos; at = log.find("settings:", at + 1)) {
    ++settings_lines;
  }
  EXPECT_EQ(settings_lines, platform::internal::kLogRepeatsShown + 1) << log;
  EXPECT_NE(log.find("settings: ...and 2997 more lines like these"), std::string::npos) << log;
  EXPECT_NE(log.find("another source: one line"), std::string::npos);

  // Past its size at start, the log of the runs before becomes log.old.txt.
  fs::remove(dir_.File("settings.ini"));
  dir_.Write("log.txt", std::string(platform::internal::kLogRotateAbove + 1, 'x'));
  {
    test_support::HeadlessSession session(dir_.path());
    platform::Log("a new run");
  }
  EXPECT_EQ(fs::file_size(dir_.File("log.old.txt")), platform::internal::kLogRotateAbove + 1);
  EXPECT_EQ(dir_.Read("log.txt").find("log: the log of the runs before ("), 0u);
  EXPECT_NE(dir_.Read("log.txt").find("a new run"), std::string::npos);
  // A small log is appended to.
  {
    test_support::HeadlessSession session(dir_.path());
    platform::Log("the run after");
  }
  EXPECT_NE(dir_.Read("log.txt").find("a new run\nthe run after"), std::string::npos);
}

TEST_F(FilesTest, AFifoOrASymlinkAsTheLogNeverHangsAndNeverWritesElsewhere) {
  platform::Shutdown();
  fs::remove(dir_.File("log.txt"));
  ASSERT_EQ(mkfifo(dir_.File("log.txt").c_str(), 0600), 0);
  {
    test_support::HeadlessSession session(dir_.path());
    platform::Log("to stderr");
  }
  fs::remove(dir_.File("log.txt"));
  dir_.Write("outside.txt", "outside");
  fs::create_symlink(dir_.File("outside.txt"), dir_.File("log.txt"));
  {
    test_support::HeadlessSession session(dir_.path());
    platform::Log("to stderr again");
  }
  EXPECT_EQ(dir_.Read("outside.txt"), "outside");
}

// HOME unset or empty: the home the password database gives the user, never
// a folder others can write.
TEST(HomeTest, WithoutHomeThePasswordDatabaseSays) {
  const char* old = getenv("HOME");
  const std::string saved = old ? old : "";
  const passwd* entry = getpwuid(getuid());
  const std::string expected = entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    if (value) {
      setenv("HOME", value, 1);
    } else {
      unsetenv("HOME");
    }
    EXPECT_EQ(platform::HomeFolder(), expected) << (value ? value : "unset");
  }
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(platform::HomeFolder(), "/home/someone");
  if (old) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

TEST(HomeTest, PicturesFolderFromUserDirs) {
  struct Case {
    const char* text;
    const char* home;
    const char* expected;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p", "/home/p/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"\r\n", "/home/p", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/home/p", "/b"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p", ""},
      {"XDG_PICTURES_DIR=\"$HOME/x\"\n", "", ""},
      {"XDG_PICTURES_DIR=\"$OTHER/x\"\n", "/home/p", ""},
      {"XDG_PICTURES_DIR=\"relative\"\n", "/home/p", ""},
      {"# XDG_PICTURES_DIR=\"/c\"\n", "/home/p", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PicturesFolderFromUserDirs(c.text, c.home), c.expected) << c.text;
  }
}

}  // namespace
