// Sound in the browser (Web Audio). Effects are read from the packed game
// folder and decoded at load; music is fetched from the server when it first
// plays (the packed folder holds an empty stand-in under its name, so that
// paths resolve as they do elsewhere) and decoded then. One music plays at a
// time. Browsers start sound only after the player's first click or key: an
// effect asked for before that is dropped, and a looped sound (the title's
// music) starts from its beginning at that moment.
#include <emscripten.h>

#include <cctype>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/core/state.h"
#include "platform/web/web_devices.h"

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

namespace platform::internal {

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

namespace {

class WebAudio final : public AudioOutput {
 public:
  ~WebAudio() override {
    for (const auto& [handle, music] : music_) polonga_sound_delete(handle);
  }

  bool Load(int handle, const std::string& path, const std::string& game_path, bool music) override {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
      Log("sound %s: cannot load: file missing", path.c_str());
      return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    music_[handle] = music;
    // An empty file is the stand-in of one the server streams.
    const std::string url = bytes.empty() ? StreamUrl(path) : std::string();
    polonga_sound_load(handle, game_path.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                       url.empty() ? nullptr : url.c_str());
    return true;
  }

  void Play(int handle, bool loop) override {
    auto it = music_.find(handle);
    if (it != music_.end()) polonga_sound_play(handle, loop ? 1 : 0, it->second ? 1 : 0);
  }
  void Stop(int handle) override { polonga_sound_stop(handle); }
  bool Playing(int handle) override { return polonga_sound_playing(handle) != 0; }
  void Delete(int handle) override {
    if (music_.erase(handle)) polonga_sound_delete(handle);
  }
  // Music and effects share one gain.
  void SetGain(double gain) override { polonga_sound_gain(gain); }
  // A hidden tab gets no animation frames: the game waits by itself.
  void Pause(bool /*paused*/) override {}

 private:
  std::unordered_map<int, bool> music_;  // handle -> is music
};

}  // namespace

std::unique_ptr<AudioOutput> MakeWebAudio() { return std::make_unique<WebAudio>(); }

}  // namespace platform::internal
