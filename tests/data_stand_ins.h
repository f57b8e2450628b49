// Weak stand-ins for the platform calls that the definition loaders, the town
// record and the town-play construction use, so that their tests, fuzz
// targets and benchmark link before the platform layer exists. The platform
// layer's own (strong) definitions replace them wherever they are linked.
// Include from exactly one translation unit per program.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace data_stand_ins {
inline std::string g_game_dir;  // empty before Init: the log goes to stderr
inline uint32_t g_rand_state = 1;
inline void AppendLog(const std::string& line) {
  if (g_game_dir.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  std::ofstream(g_game_dir + "/log.txt", std::ios::app) << line << '\n';
}
}  // namespace data_stand_ins

namespace platform {

__attribute__((weak)) bool Init(const Config& config) {
  data_stand_ins::g_game_dir = config.game_dir;
  return true;
}
__attribute__((weak)) void Shutdown() { data_stand_ins::g_game_dir.clear(); }

__attribute__((weak)) std::string ResolvePath(const char* game_path) {
  std::string path = game_path;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return (data_stand_ins::g_game_dir.empty() ? std::string(".") : data_stand_ins::g_game_dir) + "/" + path;
}
__attribute__((weak)) FILE* OpenFile(const char* game_path, const char* mode) {
  return std::fopen(ResolvePath(game_path).c_str(), mode);
}

__attribute__((weak)) void Log(const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  data_stand_ins::AppendLog(line);
}
__attribute__((weak)) void LogSjis(const char* sjis_message) {
  std::string line = sjis_message;
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  data_stand_ins::AppendLog(line);
}

// Any existing file "loads": handles 1..total.
__attribute__((weak)) int LoadDividedPicture(const char* game_path, int total, int, int, int, int,
                                             int32_t* out_handles) {
  std::error_code error;
  if (total <= 0 || !std::filesystem::is_regular_file(ResolvePath(game_path), error)) return -1;
  for (int i = 0; i < total; ++i) out_handles[i] = i + 1;
  return 0;
}

__attribute__((weak)) int SimRand() {
  data_stand_ins::g_rand_state = data_stand_ins::g_rand_state * 1103515245u + 12345u;
  return static_cast<int>((data_stand_ins::g_rand_state >> 16) & 0x7FFF);
}
__attribute__((weak)) void SeedSimRand(uint32_t seed) { data_stand_ins::g_rand_state = seed; }

}  // namespace platform
