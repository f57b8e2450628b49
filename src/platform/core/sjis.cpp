/*
 * Converts Shift-JIS bytes to UTF-8 and copies Shift-JIS strings without splitting a double-byte
 * character. SjisToUtf8 reads each byte once: ASCII passes through, single-byte katakana maps to a
 * fixed range, a lead and trail pair is looked up through Pair in kTable and written by
 * AppendUtf8, and anything else becomes '?'.
 */
#include "platform/core/sjis.h"

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr uint16_t kTable[] = {
#include "platform/core/sjis_table.inc"
};
constexpr int kTrails = 188;
static_assert(sizeof kTable / sizeof kTable[0] == 60 * kTrails, "one row per lead byte");

// The code point of a double-byte character, 0 for none.
uint32_t Pair(unsigned char lead, unsigned char trail) {
  if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return 0;
  // Leads 0x81..0x9F give rows 0..30 and 0xE0..0xFC give rows 31..59, the 60 rows the assert
  // counts.
  const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
  // Skipping 0x7F maps 0x40..0x7E to columns 0..62 and 0x80..0xFC to 63..187.
  const int column = trail < 0x7F ? trail - 0x40 : trail - 0x41;
  return kTable[row * kTrails + column];
}

// Three bytes at most, enough for the 16-bit table entries and the katakana range.
void AppendUtf8(uint32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string SjisToUtf8(const char* sjis, size_t length) {
  std::string out;
  if (!sjis) return out;
  out.reserve(length + length / 2);
  const auto* p = reinterpret_cast<const unsigned char*>(sjis);
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xA1 && c <= 0xDF) {
      // 0xA1 gives U+FF61, 0xDF gives U+FF9F.
      AppendUtf8(0xFF61 + (c - 0xA1), &out);  // half-width katakana
    } else if (!IsSjisLeadByte(c) || i + 1 == length) {
      out.push_back('?');
    } else if (const uint32_t cp = Pair(c, p[i + 1])) {
      AppendUtf8(cp, &out);
      ++i;
    } else {
      out.push_back('?');
      if (p[i + 1] >= 0x80) ++i;  // an ASCII byte after the lead stands on its own
    }
  }
  return out;
}

std::string SjisToUtf8(const char* sjis) { return sjis ? SjisToUtf8(sjis, strlen(sjis)) : std::string(); }

void CopySjisBounded(char* dst, size_t dst_size, const char* src) {
  if (dst_size == 0) return;
  size_t out = 0;
  size_t in = 0;
  while (src[in] != '\0') {
    // A lead byte just before the terminator counts as one byte, so reading never passes the NUL.
    const size_t width = (IsSjisLeadByte(static_cast<unsigned char>(src[in])) && src[in + 1] != '\0') ? 2 : 1;
    // One byte is kept for the terminator, and a pair that does not fit is dropped whole: with
    // dst_size 3 and "a" plus a pair, 1 + 2 > 2 leaves "a".
    if (out + width > dst_size - 1) break;
    std::memcpy(dst + out, src + in, width);
    out += width;
    in += width;
  }
  dst[out] = '\0';
}

}  // namespace platform
