// DATA_READER: the token reader of the definition files. It loads a whole
// file into memory and hands out one word or text token at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DATA_READER {
 public:
  // Loads the file (a game path). 0 on success. A file that cannot be opened
  // reads as an empty file (every token empty) and gives a non-zero result.
  int Open(const char* game_path);
  // Reads from memory instead of a file (tests, fuzzing).
  void OpenBytes(const char* data, size_t size);

  // Reads the next word / text token into `token` and returns it.
  const char* NextWord();
  const char* NextText();

  // The number rule on `token`: decimal value when it starts with a digit,
  // else -1. Values too large for int32 read as INT32_MAX.
  int32_t Number() const;
  // The real rule on `token` (strtod, stored as float; no number gives 0.0).
  // "nan" reads as 0.0 and values beyond the float range as +-FLT_MAX.
  float Real() const;

  char token[2048] = {};

 private:
  std::vector<char> buffer_;  // file bytes followed by one NUL
  int32_t position_ = 0;
  int32_t size_ = 0;
};
