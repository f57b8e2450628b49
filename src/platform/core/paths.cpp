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

#include "platform/core/state.h"

namespace platform {

namespace {

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $NAME when it is an absolute path (the XDG rule), else $HOME/fallback.
std::string XdgBase(const char* name, const char* fallback) {
  const char* value = getenv(name);
  if (value && value[0] == '/') return value;
  const char* home = getenv("HOME");
  return std::string(home && home[0] ? home : "/tmp") + "/" + fallback;
}

// The pictures folder: $XDG_PICTURES_DIR when set to an absolute path, else
// the XDG_PICTURES_DIR line of user-dirs.dirs in the config folder
// ("$HOME/..." or an absolute path), else ~/Pictures.
std::string PicturesBase() {
  const char* value = getenv("XDG_PICTURES_DIR");
  if (value && value[0] == '/') return value;
  const char* home_env = getenv("HOME");
  const std::string home = home_env && home_env[0] ? home_env : "/tmp";
  const std::string dirs = XdgBase("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
  if (FILE* file = std::fopen(dirs.c_str(), "r")) {
    char line[1024];
    std::string found;
    while (std::fgets(line, sizeof line, file)) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      static const char kKey[] = "XDG_PICTURES_DIR=\"";
      if (text.rfind(kKey, 0) != 0 || text.size() < sizeof kKey || text.back() != '"') continue;
      std::string path = text.substr(sizeof kKey - 1, text.size() - sizeof kKey);
      if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) {
        path = home + path.substr(5);
      }
      // Only a plain absolute path; a home folder itself is not a pictures folder.
      if (path.size() > 1 && path[0] == '/' && path != home && path != home + "/" &&
          path.find('$') == std::string::npos) {
        found = path;
      }
    }
    std::fclose(file);
    if (!found.empty()) return found;
  }
  return home + "/Pictures";
}

std::string InstalledFolder(PlayerFile kind) {
  switch (kind) {
    case PlayerFile::kSave: return XdgBase("XDG_DATA_HOME", ".local/share") + "/polonga/savedata";
    case PlayerFile::kLog: return XdgBase("XDG_STATE_HOME", ".local/state") + "/polonga";
    case PlayerFile::kSettings: return XdgBase("XDG_CONFIG_HOME", ".config") + "/polonga";
    case PlayerFile::kPictures: return PicturesBase() + "/polonga";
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
  MakeFolders(folder);
  return folder;
}

}  // namespace platform

namespace platform {

std::string NewPicturePath(const std::string& stem) {
  const std::string folder = PlayerFolder(PlayerFile::kPictures);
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
