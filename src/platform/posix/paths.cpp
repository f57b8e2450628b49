// Where the game is, and where an installed game keeps the player's files:
// the XDG base directories, on Linux and in the browser (whose page sets
// them to its storage). Windows has its own rules
// (platform/windows/paths_windows.cpp); core/game_paths.cpp holds what both
// share.
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/posix/home.h"

namespace platform {

namespace {

// $NAME when it is an absolute path (the XDG rule), else HOME/fallback; ""
// when there is no home folder.
std::string XdgBase(const char* name, const char* fallback) {
  const char* value = getenv(name);
  if (value && value[0] == '/') return value;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/" + fallback;
}

// The pictures folder: $XDG_PICTURES_DIR when set to an absolute path, else
// the one user-dirs.dirs in the config folder names, else ~/Pictures.
std::string PicturesBase() {
  const char* value = getenv("XDG_PICTURES_DIR");
  if (value && value[0] == '/') return value;
  const std::string home = HomeFolder();
  const std::string config = XdgBase("XDG_CONFIG_HOME", ".config");
  std::string text;
  if (!config.empty() &&
      ReadPlayerFile(config + "/user-dirs.dirs", kLargestUserDirsFile, &text) == ReadResult::kRead) {
    const std::string found = PicturesFolderFromUserDirs(text, home);
    if (!found.empty()) return found;
  }
  return home.empty() ? "" : home + "/Pictures";
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder with the game's asset folders in it.
bool HoldsAssets(const std::string& folder) {
  return IsFolder(folder + "/qatu") && IsFolder(folder + "/data");
}

bool Writable(const std::string& path) { return IsFolder(path) && access(path.c_str(), W_OK) == 0; }

}  // namespace

GameLocation LocateGame(const std::string& executable) {
  const size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return {".", Layout::kPortable};
  const std::string bin = slash == 0 ? "/" : executable.substr(0, slash);
  const bool beside = HoldsAssets(bin);
  if (beside && Writable(bin) && Writable(bin + "/data/savedata")) return {bin, Layout::kPortable};
  const std::string share = std::filesystem::path(bin).parent_path() / "share/polonga";
  if (HoldsAssets(share)) return {share, Layout::kInstalled};
  if (beside) return {bin, Layout::kInstalled};
  return {".", Layout::kPortable};
}

std::string ExecutablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  return std::string(buffer, static_cast<size_t>(n));
}

namespace internal {

std::string InstalledFolder(PlayerFile kind) {
  const auto under = [](const std::string& base, const char* rest) {
    return base.empty() ? "" : base + rest;
  };
  switch (kind) {
    case PlayerFile::kSave:
      return under(XdgBase("XDG_DATA_HOME", ".local/share"), "/polonga/savedata");
    case PlayerFile::kLog:
      return under(XdgBase("XDG_STATE_HOME", ".local/state"), "/polonga");
    case PlayerFile::kSettings:
      return under(XdgBase("XDG_CONFIG_HOME", ".config"), "/polonga");
    case PlayerFile::kPictures:
      return under(PicturesBase(), "/polonga");
  }
  return ".";
}

}  // namespace internal

}  // namespace platform
