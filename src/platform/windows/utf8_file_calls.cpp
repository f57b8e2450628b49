// The C library's narrow file calls, taking UTF-8 paths on Windows.
//
// The game, its tools and the C++ library (std::ifstream, std::fopen) name
// files with the UTF-8 strings the game holds; the C runtime's narrow calls
// would read those bytes in the system's ANSI code page. The Windows build
// links with `-Wl,--wrap=NAME` for each call below (windows/CMakeLists.txt),
// so every reference to NAME in the program reaches __wrap_NAME here, which
// makes the wide call. rename() also gets the POSIX meaning the player's
// files rely on (platform/core/files.cpp): an existing file is replaced, in
// one step, written through to the disk. open() always opens in binary mode:
// the bytes read and written are the file's bytes, as on every other system.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <wchar.h>
#include <windows.h>

#include "platform/windows/wide_path.h"

using platform::windows::Widen;

namespace {

// errno for the last failed Windows call, as the C runtime would set it.
int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

}  // namespace

extern "C" {

FILE* __wrap_fopen(const char* path, const char* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

int __wrap_open(const char* path, int flags, ...) {
  int mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, int);
    va_end(args);
  }
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  return _wopen(Widen(path).c_str(), flags | O_BINARY, mode);
}

int __wrap_unlink(const char* path) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  return _wunlink(Widen(path).c_str());
}

int __wrap_remove(const char* path) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  return _wremove(Widen(path).c_str());
}

int __wrap_rename(const char* from, const char* to) {
  if (!from || !to) {
    errno = EINVAL;
    return -1;
  }
  if (platform::windows::ReplaceWithFile(from, to)) return 0;
  errno = ErrnoFor(GetLastError());
  return -1;
}

int __wrap_stat(const char* path, struct stat* out) {
  if (!path || !out) {
    errno = EINVAL;
    return -1;
  }
  struct _stat64 wide {};
  if (_wstat64(Widen(path).c_str(), &wide) != 0) return -1;
  *out = {};
  out->st_dev = wide.st_dev;
  out->st_ino = wide.st_ino;
  out->st_mode = wide.st_mode;
  out->st_nlink = wide.st_nlink;
  out->st_uid = wide.st_uid;
  out->st_gid = wide.st_gid;
  out->st_rdev = wide.st_rdev;
  out->st_size = static_cast<decltype(out->st_size)>(wide.st_size);
  out->st_atime = wide.st_atime;
  out->st_mtime = wide.st_mtime;
  out->st_ctime = wide.st_ctime;
  return 0;
}

}  // extern "C"
