// The one writer of the player's files (save, history, settings, pictures):
// the bytes go to a temporary file beside the file, which is flushed to the
// disk and then renamed over the old one, so that a crash or a full disk
// never leaves half a file behind.
#include "platform/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"

namespace platform {
namespace internal {

namespace {

bool Failed(std::string* why, const char* what, const std::string& path, int error) {
  if (why) *why = std::string(what) + " " + path + ": " + std::strerror(error);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  bytes->clear();
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? ftell(f) : -1;
  ok = size > 0 && static_cast<unsigned long>(size) <= limit && fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  }
  fclose(f);
  if (!ok) bytes->clear();
  return ok;
}

bool WriteFileWith(const std::string& path, const std::function<bool(FILE*)>& write, std::string* why) {
  namespace fs = std::filesystem;
  const std::string temp = path + ".tmp";
  const fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);

  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return Failed(why, "cannot create", temp, errno);
  errno = 0;
  bool written = write(file);
  written = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  int saved_errno = errno;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    if (saved_errno == 0) saved_errno = errno ? errno : EIO;
    std::remove(temp.c_str());
    return Failed(why, "cannot write", temp, saved_errno);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    saved_errno = errno;
    std::remove(temp.c_str());
    return Failed(why, "cannot replace", path, saved_errno);
  }
  // The rename itself reaches the disk with the folder.
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace internal

bool WriteFileWhole(const std::string& path, const void* data, size_t size, std::string* why) {
  return internal::WriteFileWith(
      path, [&](FILE* file) { return std::fwrite(data, 1, size, file) == size; }, why);
}

}  // namespace platform
