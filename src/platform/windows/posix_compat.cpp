// The POSIX calls of posix_compat.h that need Windows' own headers.
#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "platform/windows/wide_path.h"

using platform::windows::Widen;

namespace {

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int mkdir(const char* path, mode_t) {
  const std::wstring wide = Widen(path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
  const DWORD error = GetLastError();
  errno = IsFolder(wide) ? EEXIST : error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
  return -1;
}

int kill(pid_t pid, int sig) {
  if (sig != 0) {
    errno = EINVAL;
    return -1;
  }
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) {
    // Another user's process is running; only a wrong id is no process.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EPERM : ESRCH;
    return -1;
  }
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  if (running) return 0;
  errno = ESRCH;
  return -1;
}

int unlinkat(DIR* dir, const char* name, int) {
  // dd_name is the folder's path with the search pattern "\*" after it, in
  // the same narrow code page as the names readdir gave.
  std::string path = dir->dd_name;
  if (!path.empty() && path.back() == '*') path.pop_back();
  path += name;
  if (DeleteFileA(path.c_str())) return 0;
  errno = ENOENT;
  return -1;
}

char* mkdtemp(char* pattern) {
  const size_t n = strlen(pattern);
  if (n < 6 || strcmp(pattern + n - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint64_t seed = GetTickCount64() * 6364136223846793005ULL + GetCurrentProcessId();
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = n - 6; i < n; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      pattern[i] = kChars[(seed >> 33) % 36];
    }
    if (CreateDirectoryW(Widen(pattern).c_str(), nullptr)) return pattern;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  errno = EEXIST;
  return nullptr;
}
