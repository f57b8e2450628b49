// Reading and writing the player's files whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform::internal {

// The whole of a file of at most `limit` bytes; false (and `bytes` empty)
// when it cannot be read, is empty or is larger.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);

// Writes a file whole, as WriteFileWhole does, with what `write` puts into
// the open temporary file (false: it failed, with errno set when the system
// said why).
bool WriteFileWith(const std::string& path, const std::function<bool(FILE*)>& write, std::string* why);

}  // namespace platform::internal
