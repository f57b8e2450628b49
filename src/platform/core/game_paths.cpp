// The player's folders in either layout, and the game's paths resolved in
// the game folder: the same on every desktop system (where an installed game
// keeps its files is the system's own rule, internal::InstalledFolder in
// posix/paths.cpp or windows/paths_windows.cpp).
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/core/files.h"
#include "platform/core/state.h"
#include "platform/paths.h"

namespace platform {

namespace {

std::string PortableFolder(PlayerFile kind) {
  const std::string& game = internal::S().game_dir;
  switch (kind) {
    case PlayerFile::kSave:
      return game + "/data/savedata";
    case PlayerFile::kLog:
      return game;
    case PlayerFile::kSettings:
      return game;
    case PlayerFile::kPictures:
      return game + "/screenshots";
  }
  return game;
}

}  // namespace

std::string PlayerFolder(PlayerFile kind) {
  const std::string folder =
      internal::S().layout == Layout::kInstalled ? internal::InstalledFolder(kind) : PortableFolder(kind);
  if (!folder.empty()) MakePlayerFolders(folder);
  return folder;
}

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
  for (int n = 2; stat(path.c_str(), &st) == 0 && n < 1000; ++n)
    path = base + "-" + std::to_string(n) + ".png";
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
