/*
 * Converts between the game's UTF-8 strings and the UTF-16 strings that Windows' wide calls take,
 * and replaces one file by another with a single MoveFileExW call.
 */
#include "platform/windows/wide_path.h"

#include <windows.h>

namespace platform::windows {

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // Measuring call with no buffer: n is the count of UTF-16 units needed. The size is passed
  // explicitly, so no terminator is counted. A failure gives 0, and then an empty string.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr,
                        nullptr);
  }
  return utf8;
}

bool ReplaceWithFile(const std::string& temp, const std::string& path) {
  return MoveFileExW(Widen(temp).c_str(), Widen(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace platform::windows
