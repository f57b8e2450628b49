// Shift-JIS (CP932) to UTF-8 with Windows' own code page 932, until the
// platform core's table of its own serves every back end.
#include <windows.h>

#include <cstring>

#include "platform/platform_internal.h"
#include "platform/windows/wide_path.h"

namespace platform::internal {

std::string SjisToUtf8(const char* sjis) {
  if (!sjis || !*sjis) return {};
  const int length = static_cast<int>(std::strlen(sjis));
  const int n = MultiByteToWideChar(932, 0, sjis, length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(932, 0, sjis, length, wide.data(), n);
  return windows::Narrow(wide);
}

}  // namespace platform::internal
