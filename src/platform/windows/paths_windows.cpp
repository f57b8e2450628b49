// Where the player's own files live on Windows: beside the game (portable) or
// in the user's own folders (installed), found with the Known Folder API:
//   save and history   %APPDATA%\polonga\savedata
//   settings.ini       %APPDATA%\polonga
//   log.txt            %LOCALAPPDATA%\polonga
//   pictures           <Pictures>\polonga
// Paths are UTF-8 with '/' between folders (Windows takes both separators);
// every call that touches the disk is a wide one.
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <ctime>

#include "platform/paths.h"
#include "platform/platform_internal.h"
#include "platform/windows/wide_path.h"

namespace platform {

using windows::Narrow;
using windows::Widen;

namespace {

std::string Slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) { return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// mkdir -p; true when the folder exists afterwards. A drive ("C:") or a
// network share's first parts are never created, only looked at.
bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      const std::string part = path.substr(0, i);
      if (!IsFolder(part)) CreateDirectoryW(Widen(part).c_str(), nullptr);
    }
  }
  return IsFolder(path);
}

// A folder of the user's known to Windows, or "" when it has none.
std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR wide = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &wide)) && wide) path = Slashed(Narrow(wide));
  CoTaskMemFree(wide);
  return path;
}

// A known folder, else the working folder (a user profile without one is not
// a reason to lose the save).
std::string KnownFolderOr(REFKNOWNFOLDERID id) {
  const std::string path = KnownFolder(id);
  return path.empty() ? "." : path;
}

std::string InstalledFolder(PlayerFile kind) {
  switch (kind) {
    case PlayerFile::kSave: return KnownFolderOr(FOLDERID_RoamingAppData) + "/polonga/savedata";
    case PlayerFile::kLog: return KnownFolderOr(FOLDERID_LocalAppData) + "/polonga";
    case PlayerFile::kSettings: return KnownFolderOr(FOLDERID_RoamingAppData) + "/polonga";
    case PlayerFile::kPictures: return KnownFolderOr(FOLDERID_Pictures) + "/polonga";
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

// A folder with the game's asset folders in it.
bool HoldsAssets(const std::string& folder) {
  return IsFolder(folder + "/qatu") && IsFolder(folder + "/data");
}

// True when a file can be made in the folder: Windows' read-only attribute
// says nothing about a folder, its permissions are what counts, so one is
// tried (and removed when it is closed).
bool Writable(const std::string& folder) {
  if (!IsFolder(folder)) return false;
  const std::string probe = folder + "/.polonga-write-" + std::to_string(GetCurrentProcessId());
  const HANDLE file = CreateFileW(Widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

namespace internal {

std::string TempNameFor(const std::string& path) {
  return path + ".tmp" + std::to_string(static_cast<unsigned long>(GetCurrentProcessId()));
}

bool CommitFile(const std::string& temp, const std::string& path) {
  const HANDLE file = CreateFileW(Widen(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  ok = ok && windows::ReplaceWithFile(temp, path);
  if (!ok) {
    DeleteFileW(Widen(temp).c_str());
    return false;
  }
  return true;
}

}  // namespace internal

// The game folder is portable when it holds the assets, it is writable and so
// is its data/savedata (the zip's layout). The installer leaves data/savedata
// out, and a copy in a read-only folder cannot write there: both are installed,
// with the assets read from beside the executable. Without assets beside it,
// the working folder, portable.
GameLocation LocateGame(const std::string& executable) {
  const std::string exe = Slashed(executable);
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {".", Layout::kPortable};
  const std::string bin = exe.substr(0, slash);
  if (!HoldsAssets(bin)) return {".", Layout::kPortable};
  if (Writable(bin) && Writable(bin + "/data/savedata")) return {bin, Layout::kPortable};
  return {bin, Layout::kInstalled};
}

std::string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return "";
    if (n < buffer.size()) {
      buffer.resize(n);
      return Slashed(Narrow(buffer));
    }
    if (buffer.size() >= 32768) return "";
    buffer.resize(buffer.size() * 2);
  }
}

std::string PlayerFolder(PlayerFile kind) {
  const std::string folder = internal::S().layout == Layout::kInstalled ? InstalledFolder(kind)
                                                                       : PortableFolder(kind);
  MakeFolders(folder);
  return folder;
}

std::string NewPicturePath(const std::string& stem) {
  const std::string folder = PlayerFolder(PlayerFile::kPictures);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/" + stem + "-" + stamp;
  std::string path = base + ".png";
  for (int n = 2; Exists(path) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace platform
