// Where the game finds its assets and where the player's files go: the
// decision from the executable's path, the XDG folders of the installed
// layout, and a save and a log that land there while the asset folder stays
// untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

namespace fs = std::filesystem;
using platform::Layout;
using platform::PlayerFile;
using platform::PlayerFolder;
using test_support::TempGameDir;

// Sets (or, with nullopt, unsets) an environment variable for the life of
// the object, then puts back what was there.
class ScopedEnv {
 public:
  // Reads the old value before changing it, so the destructor can put it back; copying it into a
  // string matters because the pointer getenv returns may not survive the setenv below.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Several of these nested in one scope are destroyed in reverse order, so the value that was
  // there first is the one left at the end.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// These two folders are what the location tests count as assets being present; create_directories
// also makes missing parents and accepts folders that already exist.
void MakeAssets(const std::string& folder) {
  fs::create_directories(folder + "/qatu/graphic/etc");
  fs::create_directories(folder + "/data/char data");
}

// ---- Locating the game from its executable -------------------------------------------

TEST(LocateGameTest, PicksTheFolderAndLayoutFromWhatLiesAroundTheExecutable) {
  // Each case lays out bin/ and share/polonga under a fresh prefix and says which folder and
  // layout LocateGame must choose, e.g. assets and a writable save folder in bin/ give bin and
  // kPortable even when share/polonga has assets too.
  struct Case {
    const char* name;
    bool assets_beside;     // bin/ holds qatu and data
    bool savedata_beside;   // ... and data/savedata
    bool read_only_beside;  // bin/ and its data/savedata are not writable
    bool share;             // ../share/polonga holds the assets
    const char* game_dir;   // expected, relative to the prefix ("." for the working folder)
    Layout layout;
  } cases[] = {
      {"portable game folder", true, true, false, false, "bin", Layout::kPortable},
      {"portable wins over a prefix", true, true, false, true, "bin", Layout::kPortable},
      {"installed prefix", false, false, false, true, "share/polonga", Layout::kInstalled},
      {"assets beside but no save folder, prefix", true, false, false, true, "share/polonga",
       Layout::kInstalled},
      {"assets beside but no save folder", true, false, false, false, "bin", Layout::kInstalled},
      {"read-only game folder", true, true, true, false, "bin", Layout::kInstalled},
      {"no assets anywhere", false, false, false, false, ".", Layout::kPortable},
  };
  for (const Case& c : cases) {
    // A root process can write through mode 0555, so the read-only case would not be read-only and
    // the expected kInstalled would not hold.
    if (c.read_only_beside && geteuid() == 0) continue;  // root writes through any mode
    TempGameDir prefix(false);
    const std::string bin = prefix.File("bin");
    fs::create_directories(bin);
    if (c.assets_beside) MakeAssets(bin);
    if (c.savedata_beside) fs::create_directories(bin + "/data/savedata");
    if (c.share) MakeAssets(prefix.File("share/polonga"));
    if (c.read_only_beside) {
      chmod((bin + "/data/savedata").c_str(), 0555);
      chmod(bin.c_str(), 0555);
    }

    // Only the directory part of this path matters: no file named polonga is created in bin/.
    const platform::GameLocation where = platform::LocateGame(bin + "/polonga");
    // "." is compared as written, since LocateGame falls back to the working folder rather than to
    // a folder under the prefix.
    const std::string expected = std::string(c.game_dir) == "." ? "." : prefix.File(c.game_dir);
    EXPECT_EQ(where.game_dir, expected) << c.name;
    EXPECT_EQ(where.layout, c.layout) << c.name;
    // Puts the write bits back so the prefix folder can be removed when it goes out of scope;
    // data/savedata is restored only in the cases that made it.
    chmod(bin.c_str(), 0755);
    if (c.savedata_beside) chmod((bin + "/data/savedata").c_str(), 0755);
  }
}

// Neither value has a directory part, so both must fall back to the working folder and the
// portable layout.
TEST(LocateGameTest, AnExecutableWithoutAFolderRunsFromTheWorkingFolder) {
  for (const char* exe : {"", "polonga"}) {
    const platform::GameLocation where = platform::LocateGame(exe);
    EXPECT_EQ(where.game_dir, ".") << exe;
    EXPECT_EQ(where.layout, Layout::kPortable) << exe;
  }
}

// The test binary's own path must be absolute and end in its file name.
TEST(LocateGameTest, KnowsItsOwnExecutable) {
  const std::string self = platform::ExecutablePath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(self.front(), '/');
  EXPECT_EQ(fs::path(self).filename(), "paths_test");
}

// ---- The installed layout ---------------------------------------------------------------

class InstalledLayoutTest : public ::testing::Test {
 protected:
  // The known file gives ResolvePath tests a real asset, and removing data/savedata leaves no save
  // folder inside the assets, as in an installed copy.
  void SetUp() override {
    MakeAssets(assets_.path());
    assets_.Write("qatu/graphic/etc/kuro.data", "k");
    fs::remove_all(assets_.File("data/savedata"));
  }
  // Tests that loop call Shutdown themselves, so TearDown calls it again after them.
  void TearDown() override { platform::Shutdown(); }

  // An ASSERT inside this helper only returns from Start; the calling test carries on unless it
  // checks for the failure.
  void Start() {
    platform::Config config;
    config.backend = platform::Backend::kHeadless;
    config.game_dir = assets_.path();
    config.layout = Layout::kInstalled;
    ASSERT_TRUE(platform::Init(config));
  }

  TempGameDir assets_{false};
  TempGameDir home_{false};
};

TEST_F(InstalledLayoutTest, PlayerFoldersFollowTheXdgRules) {
  const std::string h = home_.path();
  struct Case {
    const char* name;
    std::optional<std::string> data, state, config;  // XDG_*_HOME
    std::string save, log, settings;                 // expected folders
  } cases[] = {
      {"defaults under HOME", std::nullopt, std::nullopt, std::nullopt, h + "/.local/share/polonga/savedata",
       h + "/.local/state/polonga", h + "/.config/polonga"},
      {"absolute XDG folders", h + "/d", h + "/s", h + "/c", h + "/d/polonga/savedata", h + "/s/polonga",
       h + "/c/polonga"},
      // Relative and empty values are invalid by the XDG rules and ignored.
      {"relative or empty XDG folders", std::string("rel/d"), std::string(""), std::string("c"),
       h + "/.local/share/polonga/savedata", h + "/.local/state/polonga", h + "/.config/polonga"},
  };
  // HOME is set once for every case, so each expected path can be built from h before the loop.
  ScopedEnv home("HOME", h);
  for (const Case& c : cases) {
    // Scoped to the loop body, so one case's XDG values are undone before the next case starts.
    ScopedEnv data("XDG_DATA_HOME", c.data), state("XDG_STATE_HOME", c.state),
        config("XDG_CONFIG_HOME", c.config);
    // Init runs once per case, so each case's environment is read afresh.
    Start();
    EXPECT_EQ(PlayerFolder(PlayerFile::kSave), c.save) << c.name;
    EXPECT_EQ(PlayerFolder(PlayerFile::kLog), c.log) << c.name;
    EXPECT_EQ(PlayerFolder(PlayerFile::kSettings), c.settings) << c.name;
    // Created when missing, with their parents.
    EXPECT_TRUE(fs::is_directory(c.save)) << c.name;
    EXPECT_TRUE(fs::is_directory(c.log)) << c.name;
    // Shutdown comes before the next Start, pairing every Init with its own Shutdown.
    platform::Shutdown();
  }
}

TEST_F(InstalledLayoutTest, SavePathsMoveToTheDataFolderAndAssetPathsStay) {
  ScopedEnv home("HOME", home_.path());
  ScopedEnv data("XDG_DATA_HOME", home_.File("data"));
  ScopedEnv state("XDG_STATE_HOME", home_.File("state"));
  Start();
  const std::string saves = home_.File("data/polonga/savedata");
  struct Case {
    const char* game_path;
    std::string expected;
  } cases[] = {
      {"data\\savedata\\town data", saves + "/town data"},
      {"DATA\\SaveData\\town data", saves + "/town data"},
      {"data/savedata/town data", saves + "/town data"},
      {"data\\savedata", saves},
      {"qatu\\graphic\\etc\\kuro.data", assets_.File("qatu/graphic/etc/kuro.data")},
      {"QATU\\Graphic\\ETC\\KURO.data", assets_.File("qatu/graphic/etc/kuro.data")},
      // Only the save folder itself moves, not a look-alike beside it.
      {"data\\savedata2\\x", assets_.File("data/savedata2/x")},
      {"data\\char data", assets_.File("data/char data")},
  };
  // Case and separator do not matter; only paths whose second part is exactly savedata move to the
  // XDG data folder, everything else resolves inside the assets.
  for (const Case& c : cases) EXPECT_EQ(platform::ResolvePath(c.game_path), c.expected) << c.game_path;
}

TEST_F(InstalledLayoutTest, TheSaveAndTheLogLandInTheXdgFoldersAndTheAssetsStayUntouched) {
  ScopedEnv home("HOME", home_.path());
  ScopedEnv data("XDG_DATA_HOME", home_.File("data"));
  ScopedEnv state("XDG_STATE_HOME", home_.File("state"));
  // The asset folder as installed: read-only (meaningful unless we are root).
  for (const auto& entry : fs::recursive_directory_iterator(assets_.path()))
    if (entry.is_directory()) chmod(entry.path().c_str(), 0555);
  // The top folder is made read-only after the loop, once its children are done.
  chmod(assets_.path().c_str(), 0555);
  Start();

  // Logging before saving puts both writes in the same session, with the assets read-only
  // throughout.
  platform::Log("a line for the log");
  auto town = std::make_unique<TOWN_DATA>();
  town->MakeBlankTown();
  town->tax_rate = 7;
  ASSERT_TRUE(town->SaveTown());

  const std::string save = home_.File("data/polonga/savedata/town data");
  ASSERT_TRUE(fs::exists(save));
  // A file exactly the size of TOWN_DATA shows the struct is written whole.
  EXPECT_EQ(fs::file_size(save), sizeof(TOWN_DATA));
  // The player's own: files 0600, the folders the game made 0700.
  EXPECT_EQ(fs::status(save).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(home_.File("data/polonga/savedata")).permissions() & fs::perms::all,
            fs::perms::owner_all);
  EXPECT_EQ(fs::status(home_.File("data/polonga")).permissions() & fs::perms::all, fs::perms::owner_all);
  auto loaded = std::make_unique<TOWN_DATA>();
  // Loading into a fresh object and finding tax rate 7 shows the save is read back from the same
  // XDG folder.
  loaded->LoadTown();
  EXPECT_EQ(loaded->tax_rate, 7);
  platform::Shutdown();

  std::ifstream log(home_.File("state/polonga/log.txt"));
  std::string line;
  // The log's first line must carry the message, so nothing came before it.
  ASSERT_TRUE(std::getline(log, line));
  EXPECT_NE(line.find("a line for the log"), std::string::npos);

  // The write bits go back before the final checks and before the temporary folder is removed.
  chmod(assets_.path().c_str(), 0755);
  for (const auto& entry : fs::recursive_directory_iterator(assets_.path()))
    if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
  // Neither a save folder nor a log may have appeared among the assets.
  EXPECT_FALSE(fs::exists(assets_.File("data/savedata")));
  EXPECT_FALSE(fs::exists(assets_.File("log.txt")));
}

}  // namespace
