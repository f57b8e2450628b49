// The POSIX calls of posix_compat.h that need Windows' own headers.
#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "platform/windows/wide_path.h"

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
    if (CreateDirectoryW(platform::windows::Widen(pattern).c_str(), nullptr)) return pattern;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  errno = EEXIST;
  return nullptr;
}
