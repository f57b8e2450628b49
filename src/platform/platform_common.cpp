// The parts of the platform layer that every back end shares: the keyboard
// state, the background colour, both random generators and the game's path
// rules, and reading a file whole. Nothing here touches a library of a
// particular back end.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace internal {

uint32_t KeyBit(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < static_cast<int>(Key::kCount) ? 1u << i : 0u;
}

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  bytes->clear();
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? ftell(f) : -1;
  ok = size > 0 && static_cast<unsigned long>(size) <= limit && fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  }
  fclose(f);
  if (!ok) bytes->clear();
  return ok;
}

}  // namespace internal

using internal::KeyBit;
using internal::S;

// ---- Keyboard and screen ---------------------------------------------------------------

bool KeyPressed(Key key) { return (S().keys_frame & KeyBit(key)) != 0; }

bool KeyHeld(Key key) { return ((S().keys_down | S().keys_frame) & KeyBit(key)) != 0; }

void SetBackgroundColour(int r, int g, int b) {
  S().background = 0xFF000000u | (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
                   (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
                   static_cast<uint32_t>(std::clamp(b, 0, 255));
}

// ---- Random numbers --------------------------------------------------------------

namespace {
uint32_t g_sim_next = 1;
uint64_t g_talk_state = 0x853c49e6748fea9bULL;

uint64_t SplitMix64() {
  uint64_t z = (g_talk_state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

int SimRand() {
  g_sim_next = g_sim_next * 1103515245u + 12345u;
  return static_cast<int>((g_sim_next / 65536u) % 32768u);
}

void SeedSimRand(uint32_t seed) { g_sim_next = seed; }

int RandomInt(int max) {
  if (max <= 0) return 0;
  // Rejection sampling: exactly uniform over 0..max.
  const uint64_t range = static_cast<uint64_t>(max) + 1;
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t v;
  do {
    v = SplitMix64();
  } while (v >= limit);
  return static_cast<int>(v % range);
}

void SeedRandomInt(uint32_t seed) { g_talk_state = 0x853c49e6748fea9bULL ^ seed; }

// ---- Files ------------------------------------------------------------------------------

// True when the game path names data\savedata or a file under it.
static bool IsSavePath(const char* game_path, const char** rest) {
  static const char kPrefix[] = "data\\savedata";
  const size_t n = sizeof kPrefix - 1;
  for (size_t i = 0; i < n; ++i) {
    const char a = game_path[i], b = kPrefix[i];
    if (a == 0) return false;
    if (b == '\\' ? (a != '\\' && a != '/') : tolower(static_cast<unsigned char>(a)) != b) return false;
  }
  if (game_path[n] != 0 && game_path[n] != '\\' && game_path[n] != '/') return false;
  *rest = game_path + n;
  return true;
}

std::string ResolvePath(const char* game_path) {
  std::string result = S().game_dir;
  if (!game_path) return result;
  const char* p = game_path;
  const char* rest = nullptr;
  if (S().layout == Layout::kInstalled && IsSavePath(game_path, &rest)) {
    // The player's files live outside the read-only asset folder.
    result = PlayerFolder(PlayerFile::kSave);
    p = rest;
  }
  bool exists = true;  // the folder built so far exists
  while (*p) {
    const char* end = p;
    while (*end && *end != '\\' && *end != '/') ++end;
    std::string component(p, static_cast<size_t>(end - p));
    p = *end ? end + 1 : end;
    if (component.empty()) continue;
    std::string candidate = result + "/" + component;
    struct stat st;
    if (exists && component != "." && component != ".." && stat(candidate.c_str(), &st) != 0) {
      // No exact match: look for one that differs only in case.
      bool found = false;
      if (DIR* dir = opendir(result.c_str())) {
        while (const dirent* entry = readdir(dir)) {
          if (strcasecmp(entry->d_name, component.c_str()) == 0) {
            candidate = result + "/" + entry->d_name;
            found = true;
            break;
          }
        }
        closedir(dir);
      }
      if (!found) exists = false;
    }
    result = std::move(candidate);
  }
  return result;
}

FILE* OpenFile(const char* game_path, const char* mode) {
  if (!game_path || !mode) return nullptr;
  return fopen(ResolvePath(game_path).c_str(), mode);
}

double VolumeGain(int level) {
  if (level <= 0) return 0.0;
  if (level >= kMaxVolume) return 1.0;
  return std::pow(10.0, -kVolumeStepDb * (kMaxVolume - level) / 20.0);
}

}  // namespace platform
