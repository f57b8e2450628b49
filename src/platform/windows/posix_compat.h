// Included before every source of the Windows build (windows/CMakeLists.txt):
// the few POSIX calls the game's file reader and writer use, in their Windows
// form. Paths themselves go through the wide calls (utf8_file_calls.cpp);
// compat/ holds the glibc headers Windows lacks.
#pragma once

// localtime_r from mingw's <time.h>.
#ifndef _POSIX_THREAD_SAFE_FUNCTIONS
#define _POSIX_THREAD_SAFE_FUNCTIONS 200112L
#endif

#ifdef __cplusplus
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

// The data of an open file reaches the disk.
inline int fsync(int fd) { return _commit(fd); }

// Flags Windows has no use for: a FIFO or a terminal is never met among the
// player's files, and a plain file is never a symlink to the C runtime. A file
// opened by the game is not inherited by a program it starts.
#define O_NOFOLLOW 0
#define O_NONBLOCK 0
#define O_NOCTTY 0
#define O_CLOEXEC O_NOINHERIT
// Windows opens no folder as a file: a folder's entry reaches the disk with
// the MoveFileExW that renames into it (MOVEFILE_WRITE_THROUGH), so the POSIX
// writers' "open the folder and sync it" step finds nothing to open.
#define O_DIRECTORY 0
#define S_ISSOCK(m) 0
inline int lstat(const char* path, struct stat* out) { return stat(path, out); }
// A file's flags after it is opened: nothing to change on Windows.
#define F_SETFL 4
inline int fcntl(int, int, int) { return 0; }

// A folder made from its UTF-8 path; EEXIST when it is there already (a drive
// such as "C:" included).
int mkdir(const char* path, mode_t mode);

// Only the question "is process `pid` still running?" (signal 0): -1 with
// ESRCH when it is not.
int kill(pid_t pid, int sig);

// A file removed by its name in a folder open for reading: Windows' DIR keeps
// the folder's own name, which stands in for the folder's descriptor.
#define dirfd(dir) (dir)
int unlinkat(DIR* dir, const char* name, int flags);

// A new folder named after `pattern`, its trailing XXXXXX replaced.
char* mkdtemp(char* pattern);

// glibc's tuning of its heap; Windows' heap has no such setting.
#include <malloc.h>
#ifndef M_MMAP_THRESHOLD
#define M_MMAP_THRESHOLD (-3)
inline int mallopt(int, int) { return 1; }
#endif
#endif
