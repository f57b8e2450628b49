// The save folder's lock on Windows: a byte-range lock on a lock file,
// released by the system when the process ends, however it ends.
#include <windows.h>

#include <filesystem>

#include "platform/core/save_lock.h"
#include "platform/windows/wide_path.h"

namespace platform::internal {

bool HoldSaveFolder(const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(windows::Widen(folder)), error);
  const std::wstring path = windows::Widen(folder + "\\" + kSaveLockName);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;  // nothing to lock with: the game goes on unguarded
  OVERLAPPED at{};
  if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
  const bool held_elsewhere = GetLastError() == ERROR_LOCK_VIOLATION;
  CloseHandle(file);
  return !held_elsewhere;
}

}  // namespace platform::internal
