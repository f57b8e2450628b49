// settings.ini: reading with defaults for what is missing or wrong, writing it
// whole, and the volume calls that keep it; the pictures folder of the
// installed layout.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace {

using platform::Settings;
using test_support::HeadlessSession;
using test_support::TempGameDir;

// Counting starts again one byte after each match, so overlapping matches all count: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SettingsFile, WrittenSettingsReadBackWithoutComplaint) {
  // The fields go in the order volume, mute, fullscreen, window width, window height, language.
  // The cases cover both window-size limits and both accepted languages.
  const Settings cases[] = {
      Settings{},
      {0, true, true, 1920, 1080, ""},
      {10, false, false, platform::kMinWindowWidth, platform::kMinWindowHeight, ""},
      {3, true, false, platform::kMaxWindowSide, platform::kMaxWindowSide, ""},
      {5, false, false, 1280, 720, "en"},
      {5, false, false, 1280, 720, "ja"},
  };
  for (const Settings& s : cases) {
    std::vector<std::string> problems;
    const Settings read = platform::ParseSettings(platform::FormatSettings(s), &problems);
    EXPECT_EQ(read, s) << platform::FormatSettings(s);
    // The streamed message is evaluated only when the check fails. So front() is reached only when
    // problems has at least one entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  // A language never chosen is not written: files of earlier versions stay as they were.
  EXPECT_EQ(Count(platform::FormatSettings(Settings{}), "language"), 0);
}

TEST(SettingsFile, EachMissingOrBadValueTakesItsDefaultWithOneProblem) {
  // These four keys are always valid, so each case below isolates the volume or the language.
  const std::string good_rest = "mute = 1\nfullscreen = 1\nwindow_width = 1600\nwindow_height = 900\n";
  struct Case {
    std::string text;
    Settings expected;
    int problems;
  } cases[] = {
      // Spaces, tabs, CR line ends, comments and unknown keys are fine.
      {"# mine\n; too\n\n volume\t=  4 \r\nmute=yes\nfullscreen = off\nwindow_width=1600\n"
       "window_height = 900\ncolour = blue\n",
       {4, true, false, 1600, 900, ""},
       0},
      // The language is optional: no problem when missing, one when not ja or en.
      {"volume = 3\n" + good_rest + "language = en\n", {3, true, true, 1600, 900, "en"}, 0},
      {"volume = 3\n" + good_rest + "language = ja\n", {3, true, true, 1600, 900, "ja"}, 0},
      {"volume = 3\n" + good_rest + "language = fr\n", {3, true, true, 1600, 900, ""}, 1},
      {"volume = 11\n" + good_rest, {10, true, true, 1600, 900, ""}, 1},
      {"volume = -1\n" + good_rest, {10, true, true, 1600, 900, ""}, 1},
      {"volume = 5x\n" + good_rest, {10, true, true, 1600, 900, ""}, 1},
      {"volume =\n" + good_rest, {10, true, true, 1600, 900, ""}, 1},
      {"volume = 99999999999999999999\n" + good_rest, {10, true, true, 1600, 900, ""}, 1},
      {"volume = 2\nmute = maybe\nfullscreen = 2\nwindow_width = 100\nwindow_height = 1e3\n",
       {2, false, false, 1280, 720, ""},
       4},
      // Missing keys: one problem each.
      {"volume = 7\n", {7, false, false, 1280, 720, ""}, 4},
      {"", Settings{}, 5},
      {"\x89\xB9\x97\xCA\n\xFF\xFE garbage without equals\n", Settings{}, 7},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const Settings read = platform::ParseSettings(c.text, &problems);
    EXPECT_EQ(read, c.expected) << c.text;
    EXPECT_EQ(static_cast<int>(problems.size()), c.problems) << c.text;
  }
}

// No session is opened here. Each test opens its own, usually inside a block, so the session has
// closed before the files are read.
class SettingsSession : public ::testing::Test {
 protected:
  std::string SettingsText() const { return dir_.Read("settings.ini"); }
  // Only the top level of the game folder is searched, for any name containing ".tmp".
  bool LeftTemporaryFiles() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
    }
    return false;
  }
  TempGameDir dir_{false};
};

TEST_F(SettingsSession, NoFileMeansTheDefaultsSilentlyAndNothingIsWritten) {
  {
    HeadlessSession session(dir_.path());
    EXPECT_EQ(platform::CurrentSettings(), platform::Settings{});
    EXPECT_EQ(platform::Volume(), platform::kMaxVolume);
    EXPECT_FALSE(platform::IsMuted());
  }
  // Lines about the settings carry the "settings:" prefix. Here there must be none at all.
  EXPECT_EQ(Count(dir_.Read("log.txt"), "settings:"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("settings.ini")));
}

TEST_F(SettingsSession, AFileThatCannotBeReadMeansTheDefaultsAndOneLogLine) {
  // With settings.ini made a folder, the file exists but cannot be read as text.
  std::filesystem::create_directories(dir_.File("settings.ini"));
  {
    HeadlessSession session(dir_.path());
    EXPECT_EQ(platform::CurrentSettings(), platform::Settings{});
  }
  EXPECT_EQ(Count(dir_.Read("log.txt"), "settings:"), 1);
}

TEST_F(SettingsSession, ABadValueIsLoggedOnceAndTheOthersAreKept) {
  dir_.Write("settings.ini",
             "volume = loud\nmute = 1\nfullscreen = 0\nwindow_width = 1600\n"
             "window_height = 900\n");
  HeadlessSession session(dir_.path());
  EXPECT_EQ(platform::Volume(), platform::kMaxVolume);
  EXPECT_TRUE(platform::IsMuted());
  EXPECT_EQ(platform::CurrentSettings().window_width, 1600);
  const std::string log = dir_.Read("log.txt");
  EXPECT_EQ(Count(log, "settings:"), 1) << log;
  // The one log line names the key that was rejected.
  EXPECT_NE(log.find("volume"), std::string::npos) << log;
}

TEST_F(SettingsSession, EveryChangeIsWrittenWholeAndReadAtTheNextStart) {
  {
    HeadlessSession session(dir_.path());
    platform::SetVolume(4);
    // Each setter writes the whole file at once, so it can be parsed in the middle of the session.
    // A null problems list is accepted.
    EXPECT_EQ(platform::ParseSettings(SettingsText(), nullptr).volume, 4);
    platform::SetMuted(true);
    EXPECT_TRUE(platform::ParseSettings(SettingsText(), nullptr).mute);
    // Clamped to the ten steps.
    platform::SetVolume(-3);
    EXPECT_EQ(platform::Volume(), 0);
    platform::SetVolume(42);
    EXPECT_EQ(platform::Volume(), platform::kMaxVolume);
    platform::SetVolume(6);
    EXPECT_FALSE(LeftTemporaryFiles());
  }
  HeadlessSession again(dir_.path());
  EXPECT_EQ(platform::Volume(), 6);
  EXPECT_TRUE(platform::IsMuted());
  std::vector<std::string> problems;
  platform::ParseSettings(SettingsText(), &problems);
  EXPECT_TRUE(problems.empty());
}

TEST_F(SettingsSession, AFolderThatCannotBeWrittenKeepsTheSettingsInMemory) {
  // Folder permissions do not stop root. For root, settings.ini is made a folder with an entry
  // inside, so it cannot be written over.
  if (geteuid() == 0) {
    // root writes through permissions: make the file's name a folder instead.
    std::filesystem::create_directories(dir_.File("settings.ini/x"));
  } else {
    std::filesystem::permissions(dir_.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  {
    HeadlessSession session(dir_.path());
    platform::SetVolume(3);
    EXPECT_EQ(platform::Volume(), 3);
  }
  // Write permission is given back before the folder is listed.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(LeftTemporaryFiles());
}

// ---- The pictures folder ------------------------------------------------------

class PicturesFolder : public ::testing::Test {
 protected:
  // HOME is pointed at a temporary home, and the two XDG variables are removed, so nothing from
  // the host's environment reaches the cases. The old values are kept in saved_.
  PicturesFolder() {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
      const char* v = getenv(name);
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    setenv("HOME", home_.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
  }
  // A variable that was unset before is unset again rather than set to an empty value.
  ~PicturesFolder() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  // Each call starts and shuts down a headless platform with the installed layout. That way the
  // pictures folder is looked up again after each change to the environment or to user-dirs.dirs.
  std::string Folder() {
    platform::Config config;
    config.backend = platform::Backend::kHeadless;
    config.game_dir = game_.path();
    config.layout = platform::Layout::kInstalled;
    EXPECT_TRUE(platform::Init(config));
    const std::string folder = platform::PlayerFolder(platform::PlayerFile::kPictures);
    platform::Shutdown();
    return folder;
  }
  TempGameDir home_{false};
  TempGameDir game_{false};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PicturesFolder, FollowsTheUserDirsFileElsePicturesInTheHomeFolder) {
  const std::string home = home_.path();
  const std::string env_folder = home + "/env";
  struct Case {
    const char* env;        // XDG_PICTURES_DIR, or null
    std::string user_dirs;  // text of ~/.config/user-dirs.dirs, or "" for none
    std::string expected;
  } cases[] = {
      {nullptr, "", home + "/Pictures/polonga"},
      {nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder/polonga"},
      {nullptr, "# x\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"" + home + "/abs\"\n",
       home + "/abs/polonga"},
      // Disabled (the home folder itself) or not a plain path: the default.
      {nullptr, "XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures/polonga"},
      {nullptr, "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", home + "/Pictures/polonga"},
      {nullptr, "XDG_PICTURES_DIR=relative\n", home + "/Pictures/polonga"},
      // The environment wins when it is an absolute path.
      {env_folder.c_str(), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", env_folder + "/polonga"},
      {"relative", "", home + "/Pictures/polonga"},
  };
  for (const Case& c : cases) {
    // The previous case's user-dirs.dirs is removed, so a case without one really has none.
    std::filesystem::remove_all(home + "/.config");
    if (!c.user_dirs.empty()) home_.Write(".config/user-dirs.dirs", c.user_dirs);
    if (c.env) {
      setenv("XDG_PICTURES_DIR", c.env, 1);
    } else {
      unsetenv("XDG_PICTURES_DIR");
    }
    EXPECT_EQ(Folder(), c.expected) << c.user_dirs;
  }
}

}  // namespace
