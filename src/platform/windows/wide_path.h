// The game holds every path as UTF-8; Windows takes UTF-16 in its wide
// ("W") calls, the only ones that reach every file name a player may have
// (a Japanese user name in the path, for one).
#pragma once

#include <string>

namespace platform::windows {

// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

// Replaces `path` by `temp` in one step, the data and the new name on the disk
// when it returns true (MoveFileExW, replacing and writing through).
bool ReplaceWithFile(const std::string& temp, const std::string& path);

}  // namespace platform::windows
