// Movie playback with FFmpeg's libraries: a WebM or Ogg file (VP8/VP9/Theora
// video, Vorbis/Opus sound).
// Shown (the window): each frame is scaled into the logical screen with its aspect
// kept (black bars), presented at its time stamp, and the sound goes through
// the game's mixer in place of the music (which pauses meanwhile), or through
// an audio device of its own when the mixer is not running. A key or mouse button pressed after the start, or
// closing the window, cuts it short.
// Unseen (headless): every frame is decoded but neither shown nor paced; a
// press can be simulated after a number of frames.
#include <SDL2/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/core/devices.h"
#include "platform/core/frame.h"
#include "platform/core/state.h"
#include "platform/sdl/sdl.h"

namespace platform {
namespace internal {
namespace {

// Decoded sound waiting for the mixer's music hook (audio thread).
struct HookQueue {
  std::mutex mutex;
  std::vector<uint8_t> bytes;
  size_t read = 0;

  size_t Pending() {
    std::lock_guard<std::mutex> lock(mutex);
    return bytes.size() - read;
  }
  void Push(const uint8_t* data, size_t n) {
    std::lock_guard<std::mutex> lock(mutex);
    if (read > 0 && read >= bytes.size() / 2) {
      bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(read));
      read = 0;
    }
    bytes.insert(bytes.end(), data, data + n);
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    bytes.clear();
    read = 0;
  }
};

HookQueue& TheHookQueue() {
  static HookQueue queue;
  return queue;
}

void FeedMixer(void*, Uint8* stream, int len) {
  HookQueue& q = TheHookQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  const size_t n = std::min(static_cast<size_t>(std::max(len, 0)), q.bytes.size() - q.read);
  if (n > 0) memcpy(stream, q.bytes.data() + q.read, n);
  q.read += n;
  if (static_cast<size_t>(len) > n) memset(stream + n, 0, static_cast<size_t>(len) - n);
}

// Owns every FFmpeg and SDL object of one playback.
struct Player {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int video_index = -1;
  int audio_index = -1;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  SDL_AudioDeviceID device = 0;  // an audio device of the movie's own
  bool hooked = false;           // the sound goes through the mixer's music hook
  int channels = 2;              // of the 16-bit samples sent
  std::vector<uint8_t> audio_buffer;

  Display* window = nullptr;  // where the frames are shown; nullptr: counted only
  int press_after = -1;       // unseen: frames after which a press is simulated
  int frames = 0;
  bool stop = false;
  uint32_t start_ticks = 0;
  int64_t first_pts = AV_NOPTS_VALUE;
  int shown_w = 0, shown_h = 0;  // size of the picture area last drawn

  bool HasSound() const { return (device || hooked) && resampler; }
  size_t PendingSound() const {
    if (hooked) return TheHookQueue().Pending();
    return device ? SDL_GetQueuedAudioSize(device) : 0;
  }

  ~Player() {
    if (hooked) {
      Mix_HookMusic(nullptr, nullptr);
      TheHookQueue().Clear();
    }
    if (device) {
      SDL_ClearQueuedAudio(device);
      SDL_CloseAudioDevice(device);
    }
    swr_free(&resampler);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }
};

// `unseen`: the pictures are only counted, so the decoder may skip the
// in-loop filtering that only improves how they look.
AVCodecContext* OpenDecoder(const AVStream* stream, bool unseen) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (!ctx) return nullptr;
  if (unseen) ctx->skip_loop_filter = AVDISCARD_ALL;
  if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
    avcodec_free_context(&ctx);
    return nullptr;
  }
  return ctx;
}

// Routes the movie's sound to the game's mixer, or else to an audio device of
// its own; the movie stays silent when neither is there.
void OpenAudio(Player* p) {
  if (!p->audio) return;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS && channels > 0) {
    TheHookQueue().Clear();
    Mix_HookMusic(FeedMixer, nullptr);
    p->hooked = true;
  } else {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log("movie: no audio device for the movie's sound (%s); it plays silently", SDL_GetError());
      return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = p->audio->sample_rate > 0 ? p->audio->sample_rate : 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    p->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!p->device) {
      Log("movie: no audio device for the movie's sound (%s); it plays silently", SDL_GetError());
      return;
    }
    rate = have.freq;
    channels = have.channels;
  }
  p->channels = channels;
  AVChannelLayout layout;
  av_channel_layout_default(&layout, channels);
  if (swr_alloc_set_opts2(&p->resampler, &layout, AV_SAMPLE_FMT_S16, rate, &p->audio->ch_layout,
                          p->audio->sample_fmt, p->audio->sample_rate, 0, nullptr) < 0 ||
      swr_init(p->resampler) < 0) {
    swr_free(&p->resampler);
    Log("movie: the movie's sound cannot be converted; it plays silently");
    return;
  }
  if (p->device) SDL_PauseAudioDevice(p->device, 0);
}

void QueueAudio(Player* p, const AVFrame* f) {
  if (!p->HasSound()) return;
  const int out_samples = swr_get_out_samples(p->resampler, f->nb_samples);
  if (out_samples <= 0) return;
  const size_t frame_bytes = static_cast<size_t>(p->channels) * 2;
  p->audio_buffer.resize(static_cast<size_t>(out_samples) * frame_bytes);
  uint8_t* out = p->audio_buffer.data();
  const int got = swr_convert(p->resampler, &out, out_samples, const_cast<const uint8_t**>(f->extended_data),
                              f->nb_samples);
  if (got <= 0) return;
  const size_t n = static_cast<size_t>(got) * frame_bytes;
  if (p->hooked) {
    TheHookQueue().Push(out, n);
  } else {
    SDL_QueueAudio(p->device, out, static_cast<uint32_t>(n));
  }
}

// Waits until the frame's time has come, watching for a press or a close.
void WaitAndWatch(Player* p, double seconds) {
  const uint32_t due = p->start_ticks + static_cast<uint32_t>(std::max(0.0, seconds) * 1000.0);
  for (;;) {
    if (p->window->Pump() || S().quit) {
      p->stop = true;
      return;
    }
    if (static_cast<int32_t>(SDL_GetTicks() - due) >= 0) return;
    SDL_Delay(1);
  }
}

void ShowFrame(Player* p, const AVFrame* f) {
  if (f->width <= 0 || f->height <= 0) return;
  // The frame's place in the logical screen, aspect kept.
  int w = kScreenW, h = kScreenH;
  if (static_cast<int64_t>(f->width) * kScreenH > static_cast<int64_t>(f->height) * kScreenW) {
    h = static_cast<int>(static_cast<int64_t>(kScreenW) * f->height / f->width);
  } else {
    w = static_cast<int>(static_cast<int64_t>(kScreenH) * f->width / f->height);
  }
  w = std::max(w & ~1, 2);
  h = std::max(h & ~1, 2);
  p->scaler = sws_getCachedContext(p->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), w,
                                   h, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!p->scaler) return;
  // The movie draws straight onto the screen: what the game drew before is
  // drawn first, and the next frame of the game is drawn in full.
  FlushFrame();
  ForgetFrame();
  State& s = S();
  if (w != p->shown_w || h != p->shown_h) {
    std::fill(s.screen.begin(), s.screen.end(), 0xFF000000u);  // the bars
    p->shown_w = w;
    p->shown_h = h;
  }
  uint8_t* dst[4] = {
      reinterpret_cast<uint8_t*>(s.screen.data() + static_cast<size_t>((kScreenH - h) / 2) * kScreenW +
                                 (kScreenW - w) / 2),
      nullptr, nullptr, nullptr};
  int dst_stride[4] = {kScreenW * 4, 0, 0, 0};
  sws_scale(p->scaler, f->data, f->linesize, 0, f->height, dst, dst_stride);
  p->window->Show(true);
}

void OnVideoFrame(Player* p, const AVFrame* f) {
  ++p->frames;
  if (!p->window) {
    if (p->press_after >= 0 && p->frames >= p->press_after) p->stop = true;
    return;
  }
  const int64_t pts = f->best_effort_timestamp;
  double seconds = 0.0;
  if (pts != AV_NOPTS_VALUE) {
    if (p->first_pts == AV_NOPTS_VALUE) p->first_pts = pts;
    seconds = static_cast<double>(pts - p->first_pts) * av_q2d(p->format->streams[p->video_index]->time_base);
  }
  WaitAndWatch(p, seconds);
  if (p->stop) return;
  ShowFrame(p, f);
}

// Sends one packet (nullptr: drain) to a decoder and handles what comes out.
void Decode(Player* p, AVCodecContext* ctx, const AVPacket* packet) {
  if (avcodec_send_packet(ctx, packet) < 0) return;  // a broken packet is skipped
  while (!p->stop) {
    const int r = avcodec_receive_frame(ctx, p->frame);
    if (r < 0) break;
    if (ctx == p->video) {
      OnVideoFrame(p, p->frame);
    } else {
      QueueAudio(p, p->frame);
    }
    av_frame_unref(p->frame);
  }
}

int PlayFile(Display* window, int press_after, const std::string& path) {
  Player p;
  p.window = window;
  p.press_after = press_after;
  if (avformat_open_input(&p.format, path.c_str(), nullptr, nullptr) < 0) {
    Log("movie %s: cannot open", path.c_str());
    return -1;
  }
  if (avformat_find_stream_info(p.format, nullptr) < 0) {
    Log("movie %s: not a movie file", path.c_str());
    return -1;
  }
  p.video_index = av_find_best_stream(p.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (p.video_index < 0 || !(p.video = OpenDecoder(p.format->streams[p.video_index], !p.window))) {
    Log("movie %s: no video that can be decoded", path.c_str());
    return -1;
  }
  if (p.window) {
    p.audio_index = av_find_best_stream(p.format, AVMEDIA_TYPE_AUDIO, -1, p.video_index, nullptr, 0);
    if (p.audio_index >= 0) p.audio = OpenDecoder(p.format->streams[p.audio_index], false);
    if (p.audio) OpenAudio(&p);
  }
  p.packet = av_packet_alloc();
  p.frame = av_frame_alloc();
  if (!p.packet || !p.frame) {
    Log("movie %s: out of memory", path.c_str());
    return -1;
  }
  if (p.window) {
    // Presses made before the start do not count; a held key or button must
    // be released and pressed again.
    p.window->DiscardEvents();
    if (S().quit) return 0;
  } else if (p.press_after == 0) {
    return 0;
  }
  p.start_ticks = SDL_GetTicks();
  bool read_error = false;
  while (!p.stop) {
    const int r = av_read_frame(p.format, p.packet);
    if (r < 0) {
      read_error = r != AVERROR_EOF;
      break;
    }
    if (p.packet->stream_index == p.video_index) {
      Decode(&p, p.video, p.packet);
    } else if (p.audio && p.packet->stream_index == p.audio_index) {
      Decode(&p, p.audio, p.packet);
    }
    av_packet_unref(p.packet);
  }
  if (!p.stop) Decode(&p, p.video, nullptr);
  if (p.window && !p.stop && p.HasSound()) {
    // Let the queued sound finish (a press or a close still cuts it short).
    while (p.PendingSound() > 0) {
      if (p.window->Pump() || S().quit) break;
      SDL_Delay(1);
    }
  }
  if (p.frames == 0) {
    Log("movie %s: no frame could be decoded%s", path.c_str(), read_error ? " (read error)" : "");
    return -1;
  }
  if (read_error) Log("movie %s: read error after %d frames", path.c_str(), p.frames);
  return p.frames;
}

class FfmpegMovie final : public MoviePlayer {
 public:
  FfmpegMovie(Display* window, std::function<int()> press_after)
      : window_(window), press_after_(std::move(press_after)) {
    av_log_set_level(AV_LOG_QUIET);
  }
  int Play(const std::string& path) override {
    return PlayFile(window_, press_after_ ? press_after_() : -1, path);
  }

 private:
  Display* window_;
  std::function<int()> press_after_;
};

}  // namespace

std::unique_ptr<MoviePlayer> MakeFfmpegMovie(Display* window, std::function<int()> press_after) {
  return std::make_unique<FfmpegMovie>(window, std::move(press_after));
}

}  // namespace internal
}  // namespace platform
