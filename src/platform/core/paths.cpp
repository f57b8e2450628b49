// Where the player's own files live: beside the assets (portable) or in the
// XDG base directories (installed); and the game's paths resolved in the
// game folder.
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/home.h"
#include "platform/core/state.h"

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

// "" when there is no home folder to build it from.
std::string InstalledFolder(PlayerFile kind) {
  const auto under = [](const std::string& base, const char* rest) { return base.empty() ? "" : base + rest; };
  switch (kind) {
    case PlayerFile::kSave: return under(XdgBase("XDG_DATA_HOME", ".local/share"), "/polonga/savedata");
    case PlayerFile::kLog: return under(XdgBase("XDG_STATE_HOME", ".local/state"), "/polonga");
    case PlayerFile::kSettings: return under(XdgBase("XDG_CONFIG_HOME", ".config"), "/polonga");
    case PlayerFile::kPictures: return under(PicturesBase(), "/polonga");
  }
  return ".";
}

std::string PortableFolder(PlayerFile kind) {
  const std::string& game = internal::S().game_dir;
  switch (kind) {
    case PlayerFile::kSave: return game + "/data/savedata";
    case PlayerFile::kLog: return game;
    case PlayerFile::kSettings: return game;
    case PlayerFile::kPictures: return game + "/screenshots";
  }
  return game;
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

std::string PlayerFolder(PlayerFile kind) {
  const std::string folder = internal::S().layout == Layout::kInstalled ? InstalledFolder(kind)
                                                                       : PortableFolder(kind);
  if (!folder.empty()) MakePlayerFolders(folder);
  return folder;
}

}  // namespace platform

namespace platform {

std::string NewPicturePath(const std::string& stem) {
  const std::string folder = PlayerFolder(PlayerFile::kPictures);
  if (folder.empty()) return "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/" + stem + "-" + stamp;
  std::string path = base + ".png";
  struct stat st;
  for (int n = 2; stat(path.c_str(), &st) == 0 && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
  return path;
}

// ---- Game paths ------------------------------------------------------------------

// True when the game path names data\savedata or a file under it.
static bool IsSavePath(const char* game_path, const char** rest) {
  static const char kPrefix[] = "data\\savedata";
  const size_t n = sizeof kPrefix - 1;
  for (size_t i = 0; i < n; ++i) {
    const char a = game_path[i], b = kPrefix[i];
    if (a == 0) return false;
    if (b == '\\' ? (a != '\\' && a != '/') : tolower(static_cast<unsigned char>(a)) != b) return false;
  }
  if (game_path[n] != 0 && game_path[n] != '\\' && game_path[n] != '/') return false;
  *rest = game_path + n;
  return true;
}

std::string ResolvePath(const char* game_path) {
  std::string result = internal::S().game_dir;
  if (!game_path) return result;
  const char* p = game_path;
  const char* rest = nullptr;
  if (internal::S().layout == Layout::kInstalled && IsSavePath(game_path, &rest)) {
    // The player's files live outside the read-only asset folder.
    result = PlayerFolder(PlayerFile::kSave);
    if (result.empty()) return "";  // no home folder: nothing is kept
    p = rest;
  }
  bool exists = true;  // the folder built so far exists
  while (*p) {
    const char* end = p;
    while (*end && *end != '\\' && *end != '/') ++end;
    std::string component(p, static_cast<size_t>(end - p));
    p = *end ? end + 1 : end;
    if (component.empty()) continue;
    std::string candidate = result + "/" + component;
    struct stat st;
    if (exists && component != "." && component != ".." && stat(candidate.c_str(), &st) != 0) {
      // No exact match: look for one that differs only in case.
      bool found = false;
      if (DIR* dir = opendir(result.c_str())) {
        while (const dirent* entry = readdir(dir)) {
          if (strcasecmp(entry->d_name, component.c_str()) == 0) {
            candidate = result + "/" + entry->d_name;
            found = true;
            break;
          }
        }
        closedir(dir);
      }
      if (!found) exists = false;
    }
    result = std::move(candidate);
  }
  return result;
}

FILE* OpenFile(const char* game_path, const char* mode) {
  if (!game_path || !mode) return nullptr;
  return fopen(ResolvePath(game_path).c_str(), mode);
}

}  // namespace platform
