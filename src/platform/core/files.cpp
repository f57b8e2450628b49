// The safe reader and the atomic writer of the player's files (files.h).
#include "platform/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/state.h"

namespace platform {

namespace {

bool Installed() { return internal::S().layout == Layout::kInstalled; }
mode_t FileMode() { return Installed() ? 0600 : 0644; }
mode_t FolderMode() { return Installed() ? 0700 : 0755; }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

void Say(std::string* why, const std::string& text) {
  if (why) *why = text;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A temporary file beside `path`, created new and exclusive (never an
// existing file, never through a symlink). -1 (errno set) when none can be.
int CreateTemp(const std::string& path, std::string* temp) {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%lx", static_cast<long>(getpid()), counter++,
                  static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(attempt) << 20));
    *temp = path + suffix;
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileMode());
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Removes the temporary files of `path` left by games that are no longer
// running (killed during a save): "NAME.tmp-PID-..." with no process PID.
// Removing never opens them, so a planted symlink or FIFO harms nothing; a
// running game's temporary file is left alone.
void RemoveStaleTemps(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = BaseOf(path) + ".tmp-";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
    if (pid <= 0 || *end != '-' || pid == getpid()) continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace

namespace {

// The one reading of a whole file: non-blocking open, fstat, a regular file
// within `limit`, read no further than one byte past it.
template <typename Bytes>
ReadResult ReadInto(const std::string& path, size_t limit, Bytes* bytes, std::string* why) {
  bytes->clear();
  // Non-blocking: a FIFO with no writer, or a device, cannot hold the open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    Say(why, std::strerror(errno));
    return ReadResult::kRefused;
  }
  struct stat st;
  ReadResult result = ReadResult::kRefused;
  if (fstat(fd, &st) != 0) {
    Say(why, std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    Say(why, KindOf(st.st_mode));
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    Say(why, "has " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(limit));
  } else {
    // The size was checked; a file that grows meanwhile is still read no
    // further than one byte past the limit.
    bytes->resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    bool failed = false;
    for (;;) {
      if (got == bytes->size()) {
        if (bytes->size() > limit) break;
        bytes->resize(std::min(limit + 1, bytes->size() * 2 + 4096));
      }
      const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        Say(why, std::strerror(errno));
        failed = true;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    if (!failed && got <= limit) {
      bytes->resize(got);
      result = ReadResult::kRead;
    } else if (!failed) {
      Say(why, "has more than " + std::to_string(limit) + " bytes");
    }
  }
  close(fd);
  if (result != ReadResult::kRead) bytes->clear();
  return result;
}

}  // namespace

ReadResult ReadPlayerFile(const std::string& path, size_t limit, std::string* bytes, std::string* why) {
  return ReadInto(path, limit, bytes, why);
}

bool MakePlayerFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), FolderMode()) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace internal {

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  return ReadInto(path, limit, bytes, nullptr) == ReadResult::kRead && !bytes->empty();
}

bool WriteFileWith(const std::string& path, const std::function<bool(FILE*)>& write, std::string* why) {
  if (path.empty()) {
    Say(why, "there is no folder for the player's files");
    return false;
  }
  const std::string folder = FolderOf(path);
  MakePlayerFolders(folder);
  std::string temp;
  const int fd = CreateTemp(path, &temp);
  if (fd < 0) {
    Say(why, "cannot create " + temp + ": " + std::strerror(errno));
    return false;
  }
  FILE* out = fdopen(fd, "wb");
  if (!out) {
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    Say(why, "cannot write " + temp + ": " + std::strerror(error));
    return false;
  }
  errno = 0;
  bool ok = write(out) && std::fflush(out) == 0 && !std::ferror(out);
  ok = ok && fsync(fd) == 0;
  int error = errno;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    if (error == 0) error = errno;
    unlink(temp.c_str());
    Say(why, "cannot write " + temp + ": " + (error ? std::strerror(error) : "write failed"));
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    unlink(temp.c_str());
    Say(why, "cannot replace " + path + ": " + std::strerror(error));
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  RemoveStaleTemps(path);
  return true;
}

}  // namespace internal

bool WriteFileWhole(const std::string& path, const void* data, size_t size, std::string* why) {
  return internal::WriteFileWith(
      path, [&](FILE* out) { return size == 0 || std::fwrite(data, 1, size, out) == size; }, why);
}

bool KeepDamagedFile(const std::string& path, std::string* where, std::string* why) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Say(why, "nothing to keep");
    return false;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string kept = path + ".damaged-" + stamp;
  // One copy is kept: the earlier ones (of this file only) go.
  const std::string folder = FolderOf(path);
  const std::string prefix = BaseOf(path) + ".damaged-";
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
        unlinkat(dirfd(dir), entry->d_name, 0);
      }
    }
    closedir(dir);
  }
  if (std::rename(path.c_str(), kept.c_str()) != 0) {
    Say(why, std::strerror(errno));
    return false;
  }
  if (where) *where = kept;
  return true;
}

namespace internal {

FILE* OpenLogFile(const std::string& path, const std::string& previous, size_t rotate_above, std::string* why,
                  long long* rotated) {
  *rotated = 0;
  if (path.empty()) {
    Say(why, "there is no folder for the player's files");
    return nullptr;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<unsigned long long>(st.st_size) > rotate_above &&
      std::rename(path.c_str(), previous.c_str()) == 0) {
    *rotated = st.st_size;
  }
  // O_NONBLOCK: a FIFO without a reader fails at once instead of waiting.
  const int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
           FileMode());
  if (fd < 0) {
    Say(why, errno == ELOOP ? "is a symlink" : std::strerror(errno));
    return nullptr;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Say(why, KindOf(st.st_mode));
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  FILE* file = fdopen(fd, "a");
  if (!file) {
    Say(why, std::strerror(errno));
    close(fd);
  }
  return file;
}

}  // namespace internal

}  // namespace platform
