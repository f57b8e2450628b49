// Sound: Ogg Vorbis ".data" files. Window back end: effects are decoded into
// memory (SDL_mixer chunks), music is streamed (SDL_mixer music; one piece
// plays at a time). Without an audio device the game runs silently: loads
// still succeed (the file must exist), plays do nothing, and a sound never
// counts as playing.
// Headless: nothing is played; every request is recorded with the simulated
// clock, and "is it playing" is answered from the record: a looped sound
// plays until it is stopped, a sound played once until its length has passed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cmath>
#include <map>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {
namespace internal {

namespace {

struct Sound {
  std::string game_path;
  bool music = false;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* stream = nullptr;
  int channel = -1;  // mixer channel of the last play of a chunk
  // Headless record.
  uint32_t length_ms = 0;
  bool playing = false;
  bool looped = false;
  uint32_t started_ms = 0;
};

struct SoundStore {
  std::map<int, Sound> sounds;
  int next_handle = 1;
  bool audio = false;  // an audio device is open (window back end)
  int music_handle = 0;  // the music handle that was played last
  bool paused = false;
  uint32_t paused_ms = 0;  // headless clock when the sounds were paused
};

SoundStore& Store() {
  static SoundStore store;
  return store;
}

Sound* Find(int handle) {
  if (handle <= 0) return nullptr;
  auto& sounds = Store().sounds;
  auto it = sounds.find(handle);
  return it == sounds.end() ? nullptr : &it->second;
}

// Length of the first audio stream of a file in ms, or -1 when the file has
// none or cannot be read.
int64_t AudioLengthMs(const std::string& path) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return -1;
  int64_t ms = -1;
  if (avformat_find_stream_info(fmt, nullptr) >= 0) {
    const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index >= 0) {
      const AVStream* st = fmt->streams[index];
      if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        ms = av_rescale_q(st->duration, st->time_base, AVRational{1, 1000});
      } else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) {
        ms = av_rescale(fmt->duration, 1000, AV_TIME_BASE);
      } else {
        ms = 0;
      }
    }
  }
  avformat_close_input(&fmt);
  return ms;
}

void Record(const Sound& sound, const char* what) {
  State& s = S();
  s.sound_events.push_back({s.clock, sound.game_path, what});
}

int Load(const char* game_path, bool music) {
  if (!game_path) return -1;
  SoundStore& store = Store();
  const std::string path = ResolvePath(game_path);
  Sound sound;
  sound.game_path = game_path;
  sound.music = music;
  if (IsHeadless()) {
    const int64_t ms = AudioLengthMs(path);
    if (ms < 0) {
      Log("sound %s: cannot load: not a readable audio file", path.c_str());
      return -1;
    }
    sound.length_ms = static_cast<uint32_t>(ms);
  } else if (store.audio) {
    if (music) {
      sound.stream = Mix_LoadMUS(path.c_str());
    } else {
      sound.chunk = Mix_LoadWAV(path.c_str());
    }
    if (!sound.stream && !sound.chunk) {
      Log("sound %s: cannot load: %s", path.c_str(), Mix_GetError());
      return -1;
    }
  } else {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
      Log("sound %s: cannot load: file missing", path.c_str());
      return -1;
    }
    fclose(f);
  }
  const int handle = store.next_handle++;
  store.sounds[handle] = std::move(sound);
  return handle;
}

bool ChunkPlaying(const Sound& sound) {
  return sound.channel >= 0 && Mix_Playing(sound.channel) && Mix_GetChunk(sound.channel) == sound.chunk;
}

void Release(Sound& sound) {
  if (sound.chunk) {
    if (ChunkPlaying(sound)) Mix_HaltChannel(sound.channel);
    Mix_FreeChunk(sound.chunk);
  }
  if (sound.stream) Mix_FreeMusic(sound.stream);  // halts it when it plays
  sound.chunk = nullptr;
  sound.stream = nullptr;
}

// Mixer volume (0 .. MIX_MAX_VOLUME) of the player's settings.
int MixerVolume() {
  const Settings& settings = S().settings;
  if (settings.mute) return 0;
  return static_cast<int>(std::lround(VolumeGain(settings.volume) * MIX_MAX_VOLUME));
}

void ApplyVolume() {
  if (!Store().audio) return;
  Mix_Volume(-1, MixerVolume());
  Mix_VolumeMusic(MixerVolume());
}

}  // namespace

void PauseSounds(bool paused) {
  SoundStore& store = Store();
  if (store.paused == paused) return;
  store.paused = paused;
  if (IsHeadless()) {
    State& s = S();
    s.sound_events.push_back({s.clock, "", paused ? "pause" : "resume"});
    if (paused) {
      store.paused_ms = s.clock;
    } else {
      // A sound played once resumes where it was: its start moves by the pause.
      for (auto& [handle, sound] : store.sounds) sound.started_ms += s.clock - store.paused_ms;
    }
    return;
  }
  if (!store.audio) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void InitSound() {
  SoundStore& store = Store();
  store.sounds.clear();
  store.next_handle = 1;
  store.music_handle = 0;
  store.audio = false;
  store.paused = false;
  av_log_set_level(AV_LOG_QUIET);
  if (IsHeadless()) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log("sound: no audio device (%s); the game runs silently", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log("sound: no audio device (%s); the game runs silently", Mix_GetError());
    return;
  }
  Mix_AllocateChannels(32);
  store.audio = true;
  ApplyVolume();
}

void ShutdownSound() {
  SoundStore& store = Store();
  for (auto& [handle, sound] : store.sounds) Release(sound);
  store.sounds.clear();
  if (store.audio) {
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
  }
  store.audio = false;
}

}  // namespace internal

using internal::Sound;

int LoadSound(const char* game_path) { return internal::Load(game_path, false); }

int LoadMusic(const char* game_path) { return internal::Load(game_path, true); }

void PlaySound(int handle, bool loop) {
  Sound* sound = internal::Find(handle);
  if (!sound) return;
  if (IsHeadless()) {
    internal::Record(*sound, loop ? "loop" : "play");
    sound->playing = true;
    sound->looped = loop;
    sound->started_ms = internal::S().clock;
    return;
  }
  if (sound->stream) {
    Mix_PlayMusic(sound->stream, loop ? -1 : 0);  // replaces the music that plays
    internal::Store().music_handle = handle;
  } else if (sound->chunk) {
    if (internal::ChunkPlaying(*sound)) Mix_HaltChannel(sound->channel);
    sound->channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
  }
}

void StopSound(int handle) {
  Sound* sound = internal::Find(handle);
  if (!sound) return;
  if (IsHeadless()) {
    internal::Record(*sound, "stop");
    sound->playing = false;
    return;
  }
  if (sound->stream) {
    if (internal::Store().music_handle == handle) {
      Mix_HaltMusic();
      internal::Store().music_handle = 0;
    }
  } else if (internal::ChunkPlaying(*sound)) {
    Mix_HaltChannel(sound->channel);
    sound->channel = -1;
  }
}

int IsSoundPlaying(int handle) {
  Sound* sound = internal::Find(handle);
  if (!sound) return -1;
  if (IsHeadless()) {
    if (!sound->playing) return 0;
    if (sound->looped) return 1;
    const uint32_t elapsed = internal::S().clock - sound->started_ms;
    if (elapsed < sound->length_ms) return 1;
    sound->playing = false;
    return 0;
  }
  if (sound->stream) return internal::Store().music_handle == handle && Mix_PlayingMusic() ? 1 : 0;
  if (sound->chunk) return internal::ChunkPlaying(*sound) ? 1 : 0;
  return 0;
}

void SetVolume(int level) {
  const int volume = level < 0 ? 0 : (level > kMaxVolume ? kMaxVolume : level);
  internal::State& s = internal::S();
  if (s.settings.volume == volume) return;
  s.settings.volume = volume;
  internal::ApplyVolume();
  internal::StoreSettings();
}

int Volume() { return internal::S().settings.volume; }

void SetMuted(bool muted) {
  internal::State& s = internal::S();
  if (s.settings.mute == muted) return;
  s.settings.mute = muted;
  internal::ApplyVolume();
  internal::StoreSettings();
}

bool IsMuted() { return internal::S().settings.mute; }

void DeleteSound(int handle) {
  Sound* sound = internal::Find(handle);
  if (!sound) return;
  if (internal::Store().music_handle == handle) internal::Store().music_handle = 0;
  internal::Release(*sound);
  internal::Store().sounds.erase(handle);
}

}  // namespace platform
