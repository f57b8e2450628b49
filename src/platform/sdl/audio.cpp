// Sound through SDL_mixer: effects decoded into memory (chunks), music
// streamed (one piece plays at a time). Without an audio device the game
// runs silently: loads of existing files still succeed, plays do nothing,
// and nothing counts as playing.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <unordered_map>

#include "platform/core/devices.h"
#include "platform/sdl/sdl.h"

namespace platform::internal {

namespace {

// With an open device exactly one of chunk and stream is set; a sound loaded silently has neither,
// so Play and Stop skip it and Playing reports false.
struct Sound {
  Mix_Chunk* chunk = nullptr;
  Mix_Music* stream = nullptr;
  int channel = -1;  // mixer channel of the last play of a chunk
};

class MixerAudio final : public AudioOutput {
 public:
  // Sounds are released while the mixer is still open; freeing chunks after Mix_CloseAudio would
  // outlive the mixer that may still reference them.
  ~MixerAudio() override {
    for (auto& [handle, sound] : sounds_) Release(sound);
    sounds_.clear();
    if (open_) {
      Mix_HaltMusic();
      Mix_CloseAudio();
      Mix_Quit();
    }
  }

  void Open() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log("sound: no audio device (%s); the game runs silently", SDL_GetError());
      return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log("sound: no audio device (%s); the game runs silently", Mix_GetError());
      return;
    }
    // Mix_PlayChannel(-1, ...) takes a free channel among these 32; when none is free it returns
    // -1, and ChunkPlaying then reads false.
    Mix_AllocateChannels(32);
    open_ = true;
  }

  bool Load(int handle, const std::string& path, const std::string& /*game_path*/, bool music) override {
    Sound sound;
    if (open_) {
      if (music) {
        sound.stream = Mix_LoadMUS(path.c_str());
      } else {
        sound.chunk = Mix_LoadWAV(path.c_str());
      }
      if (!sound.stream && !sound.chunk) {
        Log("sound %s: cannot load: %s", path.c_str(), Mix_GetError());
        return false;
      }
    } else {
      // With no device, loading only checks that the file opens, so the game's loads keep
      // succeeding.
      FILE* f = fopen(path.c_str(), "rb");
      if (!f) {
        Log("sound %s: cannot load: file missing", path.c_str());
        return false;
      }
      fclose(f);
    }
    sounds_[handle] = sound;
    return true;
  }

  void Play(int handle, bool loop) override {
    Sound* sound = Find(handle);
    if (!sound) return;
    if (sound->stream) {
      // music_handle_ records which stream now owns the single music slot, so Stop and Playing on
      // any other stream handle leave the music alone.
      Mix_PlayMusic(sound->stream, loop ? -1 : 0);  // replaces the music that plays
      music_handle_ = handle;
    } else if (sound->chunk) {
      // Playing a chunk again restarts it rather than layering a second copy on another channel.
      if (ChunkPlaying(*sound)) Mix_HaltChannel(sound->channel);
      sound->channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
    }
  }

  void Stop(int handle) override {
    Sound* sound = Find(handle);
    if (!sound) return;
    if (sound->stream) {
      if (music_handle_ == handle) {
        Mix_HaltMusic();
        music_handle_ = 0;
      }
    } else if (ChunkPlaying(*sound)) {
      Mix_HaltChannel(sound->channel);
      sound->channel = -1;
    }
  }

  bool Playing(int handle) override {
    Sound* sound = Find(handle);
    if (!sound) return false;
    // Mix_PlayingMusic reports any music, so the handle has to match too.
    if (sound->stream) return music_handle_ == handle && Mix_PlayingMusic();
    return sound->chunk && ChunkPlaying(*sound);
  }

  void Delete(int handle) override {
    Sound* sound = Find(handle);
    if (!sound) return;
    // Clearing this keeps a later handle with the same number from being taken for the current
    // music.
    if (music_handle_ == handle) music_handle_ = 0;
    Release(*sound);
    sounds_.erase(handle);
  }

  void SetGain(double gain) override {
    if (!open_) return;
    // gain 0.5 gives lround(0.5 * 128) = 64 on SDL_mixer's 0..128 scale; -1 below applies it to
    // every channel.
    const int level = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    Mix_Volume(-1, level);
    Mix_VolumeMusic(level);
  }

  void Pause(bool paused) override {
    if (!open_) return;
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }

 private:
  Sound* Find(int handle) {
    auto it = sounds_.find(handle);
    return it == sounds_.end() ? nullptr : &it->second;
  }

  static bool ChunkPlaying(const Sound& sound) {
    // The channel may have been given to another chunk after this one ended, so its current chunk
    // must still be this one.
    return sound.channel >= 0 && Mix_Playing(sound.channel) && Mix_GetChunk(sound.channel) == sound.chunk;
  }

  static void Release(Sound& sound) {
    if (sound.chunk) {
      // Halting first keeps the mixer from reading a chunk that is being freed.
      if (ChunkPlaying(sound)) Mix_HaltChannel(sound.channel);
      Mix_FreeChunk(sound.chunk);
    }
    if (sound.stream) Mix_FreeMusic(sound.stream);  // halts it when it plays
    sound.chunk = nullptr;
    sound.stream = nullptr;
  }

  bool open_ = false;
  std::unordered_map<int, Sound> sounds_;
  int music_handle_ = 0;  // the music handle that was played last
};

}  // namespace

std::unique_ptr<AudioOutput> MakeMixerAudio() { return std::make_unique<MixerAudio>(); }

}  // namespace platform::internal
