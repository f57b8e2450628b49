// Sound without a device, for tests and the replay tool: nothing is played;
// every request is recorded with the simulated clock, and "is it playing" is
// answered from the record: a looped sound plays until it is stopped, a sound
// played once until its length has passed.
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <unordered_map>

#include "platform/core/devices.h"
#include "platform/headless/headless.h"

namespace platform::internal {

namespace {

std::vector<headless::SoundEvent>& Events() {
  static std::vector<headless::SoundEvent> events;
  return events;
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

struct Sound {
  std::string game_path;
  uint32_t length_ms = 0;
  bool playing = false;
  bool looped = false;
  uint32_t started_ms = 0;
};

class RecordedAudio final : public AudioOutput {
 public:
  void Open() override { av_log_set_level(AV_LOG_QUIET); }

  bool Load(int handle, const std::string& path, const std::string& game_path, bool /*music*/) override {
    const int64_t ms = AudioLengthMs(path);
    if (ms < 0) {
      Log("sound %s: cannot load: not a readable audio file", path.c_str());
      return false;
    }
    Sound sound;
    sound.game_path = game_path;
    sound.length_ms = static_cast<uint32_t>(ms);
    sounds_[handle] = std::move(sound);
    return true;
  }

  void Play(int handle, bool loop) override {
    Sound* sound = Find(handle);
    if (!sound) return;
    Record(sound->game_path, loop ? "loop" : "play");
    sound->playing = true;
    sound->looped = loop;
    sound->started_ms = Milliseconds();
  }

  void Stop(int handle) override {
    Sound* sound = Find(handle);
    if (!sound) return;
    Record(sound->game_path, "stop");
    sound->playing = false;
  }

  bool Playing(int handle) override {
    Sound* sound = Find(handle);
    if (!sound || !sound->playing) return false;
    if (sound->looped) return true;
    if (Milliseconds() - sound->started_ms < sound->length_ms) return true;
    sound->playing = false;
    return false;
  }

  void Delete(int handle) override { sounds_.erase(handle); }

  void SetGain(double /*gain*/) override {}

  void Pause(bool paused) override {
    if (paused_ == paused) return;
    paused_ = paused;
    Record("", paused ? "pause" : "resume");
    const uint32_t now = Milliseconds();
    if (paused) {
      paused_ms_ = now;
    } else {
      // A sound played once resumes where it was: its start moves by the pause.
      for (auto& [handle, sound] : sounds_) sound.started_ms += now - paused_ms_;
    }
  }

 private:
  Sound* Find(int handle) {
    auto it = sounds_.find(handle);
    return it == sounds_.end() ? nullptr : &it->second;
  }

  static void Record(const std::string& game_path, const char* what) {
    Events().push_back({Milliseconds(), game_path, what});
  }

  std::unordered_map<int, Sound> sounds_;
  bool paused_ = false;
  uint32_t paused_ms_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeRecordedAudio() {
  Events().clear();
  return std::make_unique<RecordedAudio>();
}

}  // namespace platform::internal

namespace platform::headless {

const std::vector<SoundEvent>& SoundEvents() { return internal::Events(); }

void ClearSoundEvents() { internal::Events().clear(); }

}  // namespace platform::headless
