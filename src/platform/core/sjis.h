// Shift-JIS (CP932), the encoding of every text of the game, converted by one
// table of our own, so that every back end shows the same characters for the
// same bytes and no system converter is needed.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// True for a byte that starts a double-byte character.
constexpr bool IsSjisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Shift-JIS (CP932) to UTF-8. Never fails: a byte that starts no character,
// a lead byte whose pair has no character and a lead byte at the end each
// become one '?'; when the byte after a lead is ASCII it is read again on its
// own (so "\x85\x40" becomes "?@"), as browsers decode Shift-JIS.
std::string SjisToUtf8(const char* sjis);
std::string SjisToUtf8(const char* sjis, size_t length);

}  // namespace platform
