// Sounds by handle, the player's volume and mute, and the movie, over the
// back end's audio output and movie player. An empty or unknown handle does
// nothing and answers -1 to "is it playing".
#include <algorithm>
#include <cmath>

#include "platform/core/sound.h"
#include "platform/core/devices.h"
#include "platform/core/handles.h"
#include "platform/core/state.h"

namespace platform {
namespace internal {

namespace {

// A loaded sound: the rest is the audio output's, under the same handle.
struct Sound {
  bool music = false;
};

HandleTable<Sound>& Sounds() {
  static HandleTable<Sound> sounds;
  return sounds;
}

int Load(const char* game_path, bool music) {
  if (!game_path || !D().audio) return -1;
  // The output is told the handle the sound will have.
  HandleTable<Sound>& sounds = Sounds();
  if (!D().audio->Load(sounds.Next(), ResolvePath(game_path), game_path, music)) return -1;
  return sounds.Add({music});
}

void ApplyVolume() {
  if (D().audio) D().audio->SetGain(S().settings.mute ? 0.0 : VolumeGain(S().settings.volume));
}

}  // namespace

void InitSound() {
  Sounds().Clear();
  if (!D().audio) return;
  D().audio->Open();
  ApplyVolume();
}

void ShutdownSound() {
  if (D().audio) {
    for (auto& [handle, sound] : Sounds()) D().audio->Delete(handle);
  }
  Sounds().Clear();
  D().audio.reset();
}

void PauseSounds(bool paused) {
  if (D().audio) D().audio->Pause(paused);
}

}  // namespace internal

using internal::D;

int LoadSound(const char* game_path) { return internal::Load(game_path, false); }

int LoadMusic(const char* game_path) { return internal::Load(game_path, true); }

void PlaySound(int handle, bool loop) {
  if (internal::Sounds().Find(handle)) D().audio->Play(handle, loop);
}

void StopSound(int handle) {
  if (internal::Sounds().Find(handle)) D().audio->Stop(handle);
}

int IsSoundPlaying(int handle) {
  if (!internal::Sounds().Find(handle)) return -1;
  return D().audio->Playing(handle) ? 1 : 0;
}

void DeleteSound(int handle) {
  if (!internal::Sounds().Remove(handle)) return;
  D().audio->Delete(handle);
}

double VolumeGain(int level) {
  if (level <= 0) return 0.0;
  if (level >= kMaxVolume) return 1.0;
  return std::pow(10.0, -kVolumeStepDb * (kMaxVolume - level) / 20.0);
}

void SetVolume(int level) {
  const int volume = std::clamp(level, 0, kMaxVolume);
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

int PlayMovie(const char* game_path) {
  if (!game_path || !D().movie) return -1;
  // A press that cut the movie short belongs to the movie, not to the next
  // frame (a button still held then reads as held, as it always did).
  const int frames = D().movie->Play(ResolvePath(game_path));
  internal::DropPendingMousePresses();
  return frames;
}

}  // namespace platform
