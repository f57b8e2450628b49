// The token reader of the definition files.
//
// Guarantees: a read never runs past the data (the first NUL byte ends it) nor
// past `token`: a token longer than 2047 bytes is cut at a Shift-JIS character
// boundary, and the rest of it is skipped.
#include "definitions/data_reader.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// Definition files are a few kilobytes; anything past this is not read.
constexpr size_t kMaxFileBytes = size_t{1} << 26;

bool IsSeparator(unsigned char c) {
  return c == '\n' || c == '\t' || c == '\r' || c == ',' || c == ';' || c == '"';
}

bool IsTextTerminator(unsigned char c) { return c == '\t' || c == ',' || c == ';' || c == '"'; }

}  // namespace

int DATA_READER::Open(const char* game_path) {
  position_ = 0;
  size_ = 0;
  buffer_.assign(1, '\0');
  FILE* file = platform::OpenFile(game_path, "rb");
  if (!file) return -1;
  std::vector<char> bytes;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    const size_t room = kMaxFileBytes - bytes.size();
    bytes.insert(bytes.end(), chunk, chunk + (got < room ? got : room));
    if (bytes.size() >= kMaxFileBytes) {
      platform::Log("definition file %s is larger than %zu bytes; the rest is not read", game_path,
                    kMaxFileBytes);
      break;
    }
  }
  std::fclose(file);
  OpenBytes(bytes.data(), bytes.size());
  return 0;
}

void DATA_READER::OpenBytes(const char* data, size_t size) {
  if (size > kMaxFileBytes) size = kMaxFileBytes;
  buffer_.assign(data, data + size);
  buffer_.push_back('\0');
  position_ = 0;
  size_ = static_cast<int32_t>(size);
}

// Steps 1 to 4 shared by both token kinds: clears the token, skips the
// separators and takes a brace as a token of its own. True when a word or
// text starts at position_.
static bool StartToken(const std::vector<char>& buffer, int32_t* position, char* token) {
  token[0] = '\0';
  if (buffer.empty()) return false;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(buffer.data());
  int32_t pos = *position;
  while (data[pos] != 0 && IsSeparator(data[pos])) ++pos;
  *position = pos;
  if (data[pos] == 0) return false;
  if (data[pos] == '{' || data[pos] == '}') {
    token[0] = static_cast<char>(data[pos]);
    token[1] = '\0';
    *position = pos + 1;
    return false;
  }
  return true;
}

const char* DATA_READER::NextWord() {
  if (!StartToken(buffer_, &position_, token)) return token;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(buffer_.data());
  const int32_t start = position_;
  int32_t end = start;
  while (data[end] != 0 && !IsSeparator(data[end])) ++end;
  position_ = end;
  const size_t length = static_cast<size_t>(end - start);
  if (length < sizeof token) {
    std::memcpy(token, buffer_.data() + start, length);
    token[length] = '\0';
  } else {
    const std::string word(buffer_.data() + start, length);
    platform::CopySjisBounded(token, sizeof token, word.c_str());
  }
  return token;
}

const char* DATA_READER::NextText() {
  if (!StartToken(buffer_, &position_, token)) return token;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(buffer_.data());
  std::string text;
  int32_t pos = position_;
  while (data[pos] != 0 && !IsTextTerminator(data[pos])) {
    if (data[pos] == '\r') {
      // A carriage return is dropped; the byte after it is taken whatever it is.
      ++pos;
      if (data[pos] == 0) break;
    }
    text.push_back(static_cast<char>(data[pos]));
    ++pos;
  }
  position_ = pos;
  platform::CopySjisBounded(token, sizeof token, text.c_str());
  return token;
}

int32_t DATA_READER::Number() const {
  if (token[0] < '0' || token[0] > '9') return -1;
  int64_t value = 0;
  for (const char* p = token; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value >= INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

float DATA_READER::Real() const {
  const double value = std::strtod(token, nullptr);
  // Kept within float range: "nan" reads as no number, overflows saturate.
  if (std::isnan(value)) return 0.0f;
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}
