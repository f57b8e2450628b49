// Reading and writing the player's files safely: the one reader and the one
// writer every player's file goes through (the save, the town's history,
// settings.ini, user-dirs.dirs, screenshots and postcards, the log).
//
// Reading never blocks and never reads without bound: the file is opened
// non-blocking, checked with fstat to be a regular file (a FIFO, a device or
// a folder is refused, never waited on), and its size is checked against the
// limit stated for that file before anything is read. A symlink the player
// made is followed for reading (reading cannot harm what it points to).
//
// Writing never follows a symlink and never opens a file it did not create:
// the bytes go to a temporary file created new and exclusive, with a name of
// its own, beside the target; it is flushed to the disk and renamed over the
// target, so a crash or a full disk leaves the old file or the new one, whole.
// A stale temporary file of any kind (a folder, a FIFO, a symlink) left
// there is never opened. New files are 0600 and new folders 0700 in the
// installed layout; the portable folder keeps the modes it always had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ReadResult {
  kRead,     // the whole file is in `bytes`
  kMissing,  // no such file (nothing to say: the first run)
  kRefused,  // not a regular file, too large, or unreadable; `why` says which
};

// Reads the whole file at `path` when it is a regular file of at most
// `limit` bytes. On kRefused, `why` (when given) is a short reason for the
// log: "is a FIFO", "has 314572800 bytes, more than 65536", "Permission
// denied". `bytes` is empty unless kRead.
ReadResult ReadPlayerFile(const std::string& path, size_t limit, std::string* bytes,
                          std::string* why = nullptr);

// Writes `size` bytes as the file at `path`, as described above, creating
// its folder when missing. True when the new file is in place; on failure
// the old file is untouched, nothing is left behind, and `why` (when given)
// says what failed: "cannot create PATH: No space left on device".
bool WriteFileWhole(const std::string& path, const void* data, size_t size, std::string* why = nullptr);

// Renames a damaged file aside before anything is written over it:
// "PATH.damaged-YYYYMMDD-HHMMSS", in place of any earlier copy (one is
// kept). True with `where` set to the new name; false when there was
// nothing to keep or the rename failed (`why` says).
bool KeepDamagedFile(const std::string& path, std::string* where, std::string* why = nullptr);

// mkdir -p with the player's folder mode (0700 installed, 0755 portable);
// true when `path` is a folder afterwards.
bool MakePlayerFolders(const std::string& path);

namespace internal {

// WriteFileWhole with the bytes written by `write` to the temporary file
// (false from it, or a failed write, abandons the new file).
bool WriteFileWith(const std::string& path, const std::function<bool(FILE*)>& write, std::string* why);

// The whole of a file of the game's own (a picture, a face) of at most
// `limit` bytes, read as ReadPlayerFile reads; false (and `bytes` empty) when
// it cannot be read, is empty or is larger.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);

// Opens `path` for appending a log: created when missing, never through a
// symlink, refused unless a regular file (a FIFO never hangs the start).
// When it holds more than `rotate_above` bytes it is first renamed to
// `previous` (replacing the run before), so that the last run and the one
// before stay; `rotated` then tells the size it had. nullptr (with `why`)
// when it cannot be opened.
FILE* OpenLogFile(const std::string& path, const std::string& previous, size_t rotate_above, std::string* why,
                  long long* rotated);

}  // namespace internal

}  // namespace platform
