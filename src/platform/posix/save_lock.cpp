// The save folder's lock on POSIX systems: flock on a lock file, released by
// the kernel when the process ends, however it ends.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/save_lock.h"

namespace platform::internal {

bool HoldSaveFolder(const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = folder + "/" + kSaveLockName;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return true;                             // nothing to lock with: the game goes on unguarded
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // held until the process ends
  const bool held_elsewhere = errno == EWOULDBLOCK;
  close(fd);
  return !held_elsewhere;
}

}  // namespace platform::internal
