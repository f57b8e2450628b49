// A small <iconv.h> for the Windows build's tests (on the Windows include path
// only; the game itself converts with platform::SjisToUtf8): UTF-8 and CP932
// both ways, through Windows' code page 932, one whole buffer per call.
#pragma once

#include <errno.h>
#include <string.h>
#include <windows.h>

#include <string>

typedef struct PolongaIconv* iconv_t;

inline UINT PolongaCodePage(const char* name) {
  if (!_stricmp(name, "UTF-8")) return CP_UTF8;
  if (!_stricmp(name, "CP932") || !_stricmp(name, "SHIFT_JIS")) return 932;
  return 0;
}

inline iconv_t iconv_open(const char* to, const char* from) {
  const UINT t = PolongaCodePage(to), f = PolongaCodePage(from);
  if (!t || !f) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  return reinterpret_cast<iconv_t>(static_cast<uintptr_t>(t) << 16 | f);
}

inline int iconv_close(iconv_t) { return 0; }

inline size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left) {
  if (!in || !*in || !*in_left) return 0;
  const UINT to = static_cast<UINT>(reinterpret_cast<uintptr_t>(cd) >> 16);
  const UINT from = static_cast<UINT>(reinterpret_cast<uintptr_t>(cd) & 0xFFFF);
  const int n = MultiByteToWideChar(from, 0, *in, static_cast<int>(*in_left), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(from, 0, *in, static_cast<int>(*in_left), wide.data(), n);
  const int m = WideCharToMultiByte(to, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  if (m < 0 || static_cast<size_t>(m) > *out_left) {
    errno = E2BIG;
    return static_cast<size_t>(-1);
  }
  if (m > 0) WideCharToMultiByte(to, 0, wide.data(), n, *out, m, nullptr, nullptr);
  *in += *in_left;
  *in_left = 0;
  *out += m;
  *out_left -= static_cast<size_t>(m);
  return 0;
}
