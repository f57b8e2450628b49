// Included before every source of the Windows build (windows/CMakeLists.txt):
// the few POSIX calls the game's file writers use, in their Windows form.
// Paths themselves go through the wide calls (utf8_file_calls.cpp); compat/
// holds the glibc headers Windows lacks.
#pragma once

#ifdef __cplusplus
#include <errno.h>
#include <fcntl.h>
#include <io.h>

// The data of an open file reaches the disk.
inline int fsync(int fd) { return _commit(fd); }

// Windows opens no folder as a file: a folder's entry reaches the disk with
// the MoveFileExW that renames into it (MOVEFILE_WRITE_THROUGH), so the POSIX
// writers' "open the folder and sync it" step finds nothing to open.
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif

// A new folder named after `pattern`, its trailing XXXXXX replaced
// (posix_compat.cpp).
char* mkdtemp(char* pattern);

// glibc's tuning of its heap; Windows' heap has no such setting.
#include <malloc.h>
#ifndef M_MMAP_THRESHOLD
#define M_MMAP_THRESHOLD (-3)
inline int mallopt(int, int) { return 1; }
#endif
#endif
