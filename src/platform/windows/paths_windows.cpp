// Where the game is, and where an installed game keeps the player's files on
// Windows: the user's own folders, found with the Known Folder API:
//   save and history   %APPDATA%\polonga\savedata
//   settings.ini       %APPDATA%\polonga
//   log.txt            %LOCALAPPDATA%\polonga
//   pictures           <Pictures>\polonga
// Paths are UTF-8 with '/' between folders (Windows takes both separators);
// every call that touches the disk is a wide one. What both systems share is
// in platform/core/game_paths.cpp.
#include <shlobj.h>
#include <windows.h>

#include "platform/paths.h"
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

// A folder of the user's known to Windows, or "" when it has none.
std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR wide = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &wide)) && wide)
    path = Slashed(Narrow(wide));
  CoTaskMemFree(wide);
  return path;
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

namespace internal {

std::string InstalledFolder(PlayerFile kind) {
  const auto under = [](const std::string& base, const char* rest) {
    return base.empty() ? "" : base + rest;
  };
  switch (kind) {
    case PlayerFile::kSave:
      return under(KnownFolder(FOLDERID_RoamingAppData), "/polonga/savedata");
    case PlayerFile::kLog:
      return under(KnownFolder(FOLDERID_LocalAppData), "/polonga");
    case PlayerFile::kSettings:
      return under(KnownFolder(FOLDERID_RoamingAppData), "/polonga");
    case PlayerFile::kPictures:
      return under(KnownFolder(FOLDERID_Pictures), "/polonga");
  }
  return "";
}

}  // namespace internal

}  // namespace platform
