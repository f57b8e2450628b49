// Writing a player's file whole: the bytes go to a temporary file beside it,
// which is flushed to disk and then renamed over the old file, so that a
// crash or a full disk never leaves half a file behind.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes to `path` (a file-system path) as described above,
// creating the folder when it is missing. Returns true when the new file is in
// place. On failure the previous file is untouched, the temporary file is
// removed, and `why` (when given) says what failed: "cannot create PATH: ...".
bool WriteFileWhole(const std::string& path, const void* data, size_t size,
                    std::string* why = nullptr);
