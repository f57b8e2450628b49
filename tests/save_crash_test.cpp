// Saves that survive a crash. A child process saves two towns alternately
// through the game's own save and is killed with SIGKILL at random moments;
// after every kill the save file is exactly one of the two towns, whole. A
// temporary file left behind by a killed save never stops the next save or
// the next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

std::string Bytes(const TOWN_DATA& town) {
  return std::string(reinterpret_cast<const char*>(&town), sizeof town);
}

// Two continuable towns that differ in every tile and in the tail.
std::unique_ptr<TOWN_DATA> MakeTown(int year, int residents) {
  auto town = std::make_unique<TOWN_DATA>();
  std::memset(static_cast<void*>(town.get()), 0, sizeof(TOWN_DATA));
  town->MakeBlankTown();
  for (int i = 0; i < 100; ++i) {
    town->tiles[i].residents = residents + i;
    std::memset(town->tiles[i].description, 'a' + year % 26, 100);
  }
  town->year = year;
  town->years_passed = year - 1965;
  town->money = year * 10;
  town->can_continue = 1;
  return town;
}

// Saves a and b alternately for ever in the game folder `dir`.
[[noreturn]] void SaveForEver(const std::string& dir, TOWN_DATA* a, TOWN_DATA* b) {
  if (chdir(dir.c_str()) != 0) _exit(2);
  for (;;) {
    a->SaveTown();
    b->SaveTown();
  }
}

class SaveCrash : public ::testing::Test {
 protected:
  std::string Save() const { return dir_.Read("data/savedata/town data"); }
  // A temporary file of a save is "town data.tmp-PID-...".
  bool Leftover() const {
    return !test_support::FilesStartingWith(dir_.File("data/savedata"), "town data.tmp-").empty();
  }

  test_support::TempGameDir dir_{false};
};

TEST_F(SaveCrash, EveryKillLeavesOneOfTheTwoTownsWhole) {
  auto a = MakeTown(1990, 100);
  auto b = MakeTown(2003, 7000);
  const std::string bytes_a = Bytes(*a), bytes_b = Bytes(*b);
  dir_.Write("data/savedata/town data", bytes_a);

  // How long one save takes here, so that the kills fall before, inside and
  // after the saves.
  const auto t0 = std::chrono::steady_clock::now();
  pid_t timer = fork();
  ASSERT_GE(timer, 0);
  if (timer == 0) {
    if (chdir(dir_.path().c_str()) != 0) _exit(2);
    for (int i = 0; i < 10; ++i) a->SaveTown();
    _exit(0);
  }
  int status = 0;
  waitpid(timer, &status, 0);
  const auto per_save =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 10;
  ASSERT_EQ(Save(), bytes_a);

  std::mt19937 random(20261213);
  std::uniform_int_distribution<long> delay(0, 3 * per_save.count() + 200);
  const int kKills = 300;
  int seen_a = 0, seen_b = 0, leftovers = 0;
  for (int k = 0; k < kKills; ++k) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForEver(dir_.path(), a.get(), b.get());
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k;
    const std::string now = Save();
    ASSERT_TRUE(now == bytes_a || now == bytes_b)
        << "kill " << k << ": the save file holds " << now.size() << " bytes of neither town";
    (now == bytes_a ? seen_a : seen_b) += 1;
    leftovers += Leftover() ? 1 : 0;
  }
  std::printf("kills %d: town a %d, town b %d, temporary file left %d\n", kKills, seen_a, seen_b, leftovers);
  // The kills fell on both towns' saves, and some in the middle of one.
  EXPECT_GT(seen_a, 0);
  EXPECT_GT(seen_b, 0);
  EXPECT_GT(leftovers, 0);

  // The next start takes the town on file, and the next save replaces it,
  // whatever the last kill left behind.
  test_support::HeadlessSession session(dir_.path());
  auto started = std::make_unique<TOWN_DATA>();
  started->LoadTown();
  const std::string on_file = Save();
  EXPECT_EQ(Bytes(*started), on_file);
  auto next = MakeTown(2010, 300);
  ASSERT_TRUE(next->SaveTown());
  EXPECT_EQ(Save(), Bytes(*next));
  EXPECT_FALSE(Leftover());
}

// A temporary file of any size or content left by an earlier run that was
// killed: the game starts with the save beside it, never opens it, and the
// next save removes it. A temporary file of a game still running is left alone.
TEST_F(SaveCrash, ALeftoverTemporaryFileBlocksNeitherStartNorSave) {
  test_support::HeadlessSession session(dir_.path());
  auto town = MakeTown(1990, 100);
  ASSERT_TRUE(town->SaveTown());
  const std::string saved = Save();
  // A process that has ended: its temporary files are stale.
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = "data/savedata/town data.tmp-" + std::to_string(gone) + "-0-";
  const std::string running = "data/savedata/town data.tmp-" + std::to_string(getppid()) + "-0-0";
  dir_.Write(running, "a save in progress elsewhere");
  for (size_t size : {size_t{0}, size_t{1000}, kSaveFileSize, size_t{200000}}) {
    SCOPED_TRACE(size);
    dir_.Write(stale + std::to_string(size), std::string(size, '\x5A'));
    auto started = std::make_unique<TOWN_DATA>();
    started->LoadTown();
    EXPECT_EQ(Bytes(*started), saved);
    ASSERT_TRUE(started->SaveTown());
    EXPECT_EQ(Save(), saved);
    EXPECT_FALSE(std::filesystem::exists(dir_.File(stale + std::to_string(size))));
  }
  EXPECT_EQ(dir_.Read(running), "a save in progress elsewhere");
}

}  // namespace
