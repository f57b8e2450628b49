// Sound in the browser (Web Audio). Effects are read from the packed game
// folder and decoded at load; music is fetched from the server when it first
// plays (the packed folder holds an empty stand-in under its name, so that
// paths resolve as they do elsewhere) and decoded then. One music plays at a
// time. Browsers start sound only after the player's first click or key: an
// effect asked for before that is dropped, and a looped sound (the title's
// music) starts from its beginning at that moment.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

// clang-format off
EM_JS(void, polonga_sound_load, (int handle, const char* name, const void* bytes, int len, const char* url), {
  Polonga.loadSound(handle, UTF8ToString(name), bytes, len, url ? UTF8ToString(url) : "");
});
EM_JS(void, polonga_sound_play, (int handle, int loop, int music), { Polonga.play(handle, loop, music); });
EM_JS(void, polonga_sound_stop, (int handle), { Polonga.stop(handle); });
EM_JS(int, polonga_sound_playing, (int handle), { return Polonga.playing(handle); });
EM_JS(void, polonga_sound_delete, (int handle), { Polonga.remove(handle); });
EM_JS(void, polonga_sound_gain, (double gain), { Polonga.setGain(gain); });
// clang-format on

namespace platform {
namespace internal {

namespace {

struct SoundStore {
  std::map<int, bool> sounds;  // handle -> music
  int next_handle = 1;
};

SoundStore& Store() {
  static SoundStore store;
  return store;
}

}  // namespace

// The address a streamed file is fetched from: stream/ and its path in the
// game folder, each component escaped.
std::string StreamUrl(const std::string& path) {
  std::string rel = path;
  const std::string& root = S().game_dir;
  if (rel.compare(0, root.size(), root) == 0) rel.erase(0, root.size());
  while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "stream/";
  for (unsigned char c : rel) {
    if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 15]);
    }
  }
  return url;
}

void InitSound() {
  SoundStore& store = Store();
  for (const auto& [handle, music] : store.sounds) polonga_sound_delete(handle);
  store.sounds.clear();
  store.next_handle = 1;
  const State& st = S();
  polonga_sound_gain(st.settings.mute ? 0.0 : VolumeGain(st.settings.volume));
}

void ShutdownSound() { InitSound(); }

namespace {

int Load(const char* game_path, bool music) {
  if (!game_path) return -1;
  const std::string path = ResolvePath(game_path);
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    Log("sound %s: cannot load: file missing", path.c_str());
    return -1;
  }
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  SoundStore& store = Store();
  const int handle = store.next_handle++;
  store.sounds[handle] = music;
  // An empty file is the stand-in of one the server streams.
  const std::string url = bytes.empty() ? StreamUrl(path) : std::string();
  polonga_sound_load(handle, game_path, bytes.data(), static_cast<int>(bytes.size()),
                     url.empty() ? nullptr : url.c_str());
  return handle;
}

}  // namespace
}  // namespace internal

int LoadSound(const char* game_path) { return internal::Load(game_path, false); }

int LoadMusic(const char* game_path) { return internal::Load(game_path, true); }

void PlaySound(int handle, bool loop) {
  auto& sounds = internal::Store().sounds;
  auto it = sounds.find(handle);
  if (it != sounds.end()) polonga_sound_play(handle, loop ? 1 : 0, it->second ? 1 : 0);
}

void StopSound(int handle) {
  if (internal::Store().sounds.count(handle)) polonga_sound_stop(handle);
}

int IsSoundPlaying(int handle) {
  if (!internal::Store().sounds.count(handle)) return -1;
  return polonga_sound_playing(handle);
}

void DeleteSound(int handle) {
  if (internal::Store().sounds.erase(handle)) polonga_sound_delete(handle);
}

// Music and effects share one volume (0 .. kMaxVolume) and the mute.
static void ApplyGain() {
  const internal::State& s = internal::S();
  polonga_sound_gain(s.settings.mute ? 0.0 : VolumeGain(s.settings.volume));
}

void SetVolume(int level) {
  const int volume = level < 0 ? 0 : (level > kMaxVolume ? kMaxVolume : level);
  internal::State& s = internal::S();
  if (s.settings.volume == volume) return;
  s.settings.volume = volume;
  ApplyGain();
  internal::StoreSettings();
}

int Volume() { return internal::S().settings.volume; }

void SetMuted(bool muted) {
  internal::State& s = internal::S();
  if (s.settings.mute == muted) return;
  s.settings.mute = muted;
  ApplyGain();
  internal::StoreSettings();
}

bool IsMuted() { return internal::S().settings.mute; }

}  // namespace platform
