// One game per save folder: the folder is held by the running game for its
// whole run, so that a second start cannot save over the first one's town.
#pragma once

#include <string>

namespace platform::internal {

// Takes `folder` (made first when missing) for this process until it ends,
// by a kernel lock on a lock file in it, so that a lock left by a process
// that died never blocks. False only when another process holds it; a
// folder that cannot be locked at all (read-only, none) is not refused.
// Each system provides it (posix/save_lock.cpp, windows/save_lock.cpp).
bool HoldSaveFolder(const std::string& folder);

// The lock file's name in the save folder.
inline constexpr char kSaveLockName[] = "polonga.lock";

}  // namespace platform::internal
