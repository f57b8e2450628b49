// Where the player's own files live: beside the assets (portable) or in the
// XDG base directories (installed).
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/platform_internal.h"

namespace platform {

namespace {

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& path) {
  // Tries mkdir on each prefix that ends before a '/' and then on the whole path, so "a/b/c" makes
  // "a", "a/b", "a/b/c"; i starts at 1 so a leading "/" is never tried alone, and a folder that
  // already exists (EEXIST) is passed over.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST is also given for a plain file of that name, so the folder is checked here; an empty
  // path fails this stat and gives false.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $NAME when it is an absolute path (the XDG rule), else $HOME/fallback.
std::string XdgBase(const char* name, const char* fallback) {
  const char* value = getenv(name);
  // An empty or relative value counts as unset.
  if (value && value[0] == '/') return value;
  const char* home = getenv("HOME");
  // With HOME unset or empty the base falls under /tmp, e.g. "/tmp/.config".
  return std::string(home && home[0] ? home : "/tmp") + "/" + fallback;
}

std::string InstalledFolder(PlayerFile kind) {
  switch (kind) {
    case PlayerFile::kSave: return XdgBase("XDG_DATA_HOME", ".local/share") + "/polonga/savedata";
    case PlayerFile::kLog: return XdgBase("XDG_STATE_HOME", ".local/state") + "/polonga";
    case PlayerFile::kSettings: return XdgBase("XDG_CONFIG_HOME", ".config") + "/polonga";
    case PlayerFile::kPictures: return XdgBase("XDG_PICTURES_DIR", "Pictures") + "/polonga";
  }
  // Reached only for a value outside the four kinds.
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
  // A bare name gives no folder to look in, so the working folder is used.
  if (slash == std::string::npos) return {".", Layout::kPortable};
  // For "/game" the folder is "/"; "/" + "/qatu" still names "/qatu".
  const std::string bin = slash == 0 ? "/" : executable.substr(0, slash);
  const bool beside = HoldsAssets(bin);
  if (beside && Writable(bin) && Writable(bin + "/data/savedata")) return {bin, Layout::kPortable};
  // For bin "/opt/game/bin" this is "/opt/game/share/polonga".
  const std::string share = std::filesystem::path(bin).parent_path() / "share/polonga";
  if (HoldsAssets(share)) return {share, Layout::kInstalled};
  if (beside) return {bin, Layout::kInstalled};
  return {".", Layout::kPortable};
}

std::string ExecutablePath() {
  char buffer[4096];
  // readlink writes no terminating '\0', so the string is built from the returned length n.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  return std::string(buffer, static_cast<size_t>(n));
}

std::string PlayerFolder(PlayerFile kind) {
  const std::string folder = internal::S().layout == Layout::kInstalled ? InstalledFolder(kind)
                                                                       : PortableFolder(kind);
  // The folder is returned even when it could not be made.
  MakeFolders(folder);
  return folder;
}

}  // namespace platform
