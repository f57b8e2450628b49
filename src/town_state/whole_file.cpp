// Whole-file writes of the player's files (the save, the town's history).
#include "town_state/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

bool Failed(std::string* why, const char* what, const std::string& path, int error) {
  if (why) *why = std::string(what) + " " + path + ": " + std::strerror(error);
  return false;
}

}  // namespace

bool WriteFileWhole(const std::string& path, const void* data, size_t size, std::string* why) {
  namespace fs = std::filesystem;
  const std::string temp = path + ".tmp";
  // Paths are UTF-8 on every system (Windows would read a plain string in its
  // ANSI code page).
  const fs::path folder = fs::path(std::u8string(path.begin(), path.end())).parent_path();
  const std::u8string folder_name = folder.u8string();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);

  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return Failed(why, "cannot create", temp, errno);
  errno = 0;
  bool written = std::fwrite(data, 1, size, file) == size;
  written = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  int saved_errno = errno;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    if (saved_errno == 0) saved_errno = errno;
    std::remove(temp.c_str());
    return Failed(why, "cannot write", temp, saved_errno);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    saved_errno = errno;
    std::remove(temp.c_str());
    return Failed(why, "cannot replace", path, saved_errno);
  }
  // The rename itself reaches the disk with the folder.
  const int dir = open(folder.empty() ? "." : reinterpret_cast<const char*>(folder_name.c_str()), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
