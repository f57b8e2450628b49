// The built sounds and the ending movie: every file the sound table names is
// there, loads into its slot, and is what the game expects of it (format,
// length, level, a clean loop); the movie is a 1280 x 720 video with sound that
// the platform's player decodes.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/platform.h"
#include "resources/sound_table.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

enum class Kind { kEffect, kMusic };

struct SoundFile {
  const char* game_path;
  Kind kind;
  int slot;  // first slot the file is loaded into
  double min_seconds;
  double max_seconds;
};

// Lengths follow the uses: the click and hover are brief; the drum roll covers
// the 310 frames (about 5 s) before the score; the cheer is what the
// evaluation waits for; every tune lasts one to two minutes.
const SoundFile kFiles[] = {
    {"sound\\SE\\test_SE4.data", Kind::kEffect, 20, 0.03, 0.3},
    {"sound\\SE\\test_SE3.data", Kind::kEffect, 21, 0.03, 0.3},
    {"sound\\SE\\test_SE1.data", Kind::kEffect, 22, 0.1, 1.5},
    {"sound\\SE\\test_SE6.data", Kind::kEffect, 23, 0.1, 1.5},
    {"sound\\SE\\test_SE2.data", Kind::kEffect, 24, 0.03, 0.5},
    {"sound\\SE\\button02.data", Kind::kEffect, 80, 0.1, 1.5},
    {"sound\\SE\\snareroll.data", Kind::kEffect, 91, 4.5, 5.5},
    {"sound\\SE\\announce.data", Kind::kEffect, 92, 1.0, 2.0},
    {"sound\\SE\\hito_ge_kansei02.data", Kind::kEffect, 93, 2.0, 4.0},
    {"sound\\BGM\\test_BGM1.data", Kind::kMusic, 0, 60, 120},
    {"sound\\BGM\\1965~\\2009_0227.data", Kind::kMusic, 101, 60, 120},
    {"sound\\BGM\\1965~\\momijidoori.data", Kind::kMusic, 102, 60, 120},
    {"sound\\BGM\\1965~\\sawayakanaasa.data", Kind::kMusic, 103, 60, 120},
    {"sound\\BGM\\1980~\\breinnekusasaizu.data", Kind::kMusic, 121, 60, 120},
    {"sound\\BGM\\1980~\\kafeoreoreo.data", Kind::kMusic, 122, 60, 120},
    {"sound\\BGM\\1980~\\souruthu-redhio.data", Kind::kMusic, 123, 60, 120},
    {"sound\\BGM\\2000~\\nv_24.data", Kind::kMusic, 141, 60, 120},
    {"sound\\BGM\\2000~\\TALK_and_WALK.data", Kind::kMusic, 142, 60, 120},
    {"sound\\BGM\\2000~\\tw062.data", Kind::kMusic, 143, 60, 120},
};
constexpr char kMovie[] = "qatu\\endingmovie-eng.data";

std::string BuiltPath(const char* game_path) {
  std::string p = game_path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return test_support::BuiltGameDir() + "/" + p;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the Ogg pages and the Vorbis identification header say, without decoding.
struct OggVorbisInfo {
  bool ok = false;
  int channels = 0;
  int rate = 0;
  int64_t samples = 0;  // granule position of the last page
  // Loop points of the music (Vorbis comments LOOPSTART and LOOPLENGTH, in
  // samples); -1 when absent.
  int64_t loop_start = -1;
  int64_t loop_length = -1;
};

int64_t CommentNumber(const std::string& bytes, const std::string& name) {
  const size_t at = bytes.find(name + "=");
  if (at == std::string::npos || at > 65536) return -1;
  int64_t value = 0;
  size_t i = at + name.size() + 1;
  if (i >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[i]))) return -1;
  for (; i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])); ++i)
    value = value * 10 + (bytes[i] - '0');
  return value;
}

OggVorbisInfo ReadOggHeaders(const std::string& bytes) {
  OggVorbisInfo info;
  if (bytes.size() < 58 || bytes.compare(0, 4, "OggS") != 0) return info;
  const size_t segments = static_cast<unsigned char>(bytes[26]);
  const size_t body = 27 + segments;
  if (bytes.size() < body + 16 || bytes.compare(body, 7, "\x01vorbis") != 0) return info;
  info.channels = static_cast<unsigned char>(bytes[body + 11]);
  std::memcpy(&info.rate, bytes.data() + body + 12, 4);  // little-endian, as this machine
  const size_t last = bytes.rfind("OggS");
  if (last == std::string::npos || last + 14 > bytes.size()) return info;
  std::memcpy(&info.samples, bytes.data() + last + 6, 8);
  info.loop_start = CommentNumber(bytes, "LOOPSTART");
  info.loop_length = CommentNumber(bytes, "LOOPLENGTH");
  info.ok = true;
  return info;
}

// Decoded audio, one float vector per channel.
struct Pcm {
  int rate = 0;
  std::vector<std::vector<float>> channels;
  size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Decodes the first audio stream of a file with the FFmpeg libraries.
bool Decode(const std::string& path, Pcm* pcm) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return false;
  bool ok = false;
  AVCodecContext* ctx = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int index = -1;
  const AVCodec* codec = nullptr;
  if (avformat_find_stream_info(fmt, nullptr) >= 0 &&
      (index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)) >= 0 &&
      (ctx = avcodec_alloc_context3(codec)) != nullptr &&
      avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar) >= 0 &&
      avcodec_open2(ctx, codec, nullptr) >= 0) {
    ok = true;
    pcm->rate = ctx->sample_rate;
    pcm->channels.assign(ctx->ch_layout.nb_channels, {});
    auto drain = [&]() {
      while (avcodec_receive_frame(ctx, frame) >= 0) {
        const int n = frame->nb_samples;
        for (size_t c = 0; c < pcm->channels.size(); ++c) {
          for (int i = 0; i < n; ++i) {
            float v = 0;
            if (frame->format == AV_SAMPLE_FMT_FLTP) {
              v = reinterpret_cast<const float*>(frame->extended_data[c])[i];
            } else if (frame->format == AV_SAMPLE_FMT_FLT) {
              v = reinterpret_cast<const float*>(frame->data[0])[i * pcm->channels.size() + c];
            } else {
              ok = false;
            }
            pcm->channels[c].push_back(v);
          }
        }
      }
    };
    while (av_read_frame(fmt, packet) >= 0) {
      if (packet->stream_index == index && avcodec_send_packet(ctx, packet) >= 0) drain();
      av_packet_unref(packet);
    }
    avcodec_send_packet(ctx, nullptr);
    drain();
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return ok && pcm->frames() > 0;
}

float Peak(const Pcm& pcm) {
  float peak = 0;
  for (const auto& ch : pcm.channels)
    for (float v : ch) peak = std::max(peak, std::fabs(v));
  return peak;
}

// Integrated loudness (LUFS) after ITU-R BS.1770: K-weighting, 400 ms blocks
// with 75 % overlap, the absolute gate at -70 LUFS and the relative gate 10 LU
// below the mean of the blocks that pass it.
double IntegratedLoudness(const Pcm& pcm) {
  const double fs = pcm.rate;
  // High shelf of the K-weighting.
  double k = std::tan(M_PI * 1681.974450955533 / fs);
  const double q1 = 0.7071752369554196, vh = std::pow(10.0, 3.999843853973347 / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q1 + k * k;
  const double sb[3] = {(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0,
                        (vh - vb * k / q1 + k * k) / a0};
  const double sa[2] = {2.0 * (k * k - 1.0) / a0, (1.0 - k / q1 + k * k) / a0};
  // High pass of the K-weighting.
  k = std::tan(M_PI * 38.13547087602444 / fs);
  const double q2 = 0.5003270373238773;
  a0 = 1.0 + k / q2 + k * k;
  const double ha[2] = {2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};

  const size_t n = pcm.frames();
  const size_t step = static_cast<size_t>(fs * 0.1);
  std::vector<double> energy(n / step + 1, 0.0);  // per 100 ms, summed over channels
  for (const auto& ch : pcm.channels) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    for (size_t i = 0; i < n; ++i) {
      const double x = ch[i];
      const double y = sb[0] * x + sb[1] * x1 + sb[2] * x2 - sa[0] * y1 - sa[1] * y2;
      const double z = y - 2.0 * y1 + y2 - ha[0] * z1 - ha[1] * z2;
      x2 = x1, x1 = x;
      y2 = y1, y1 = y;
      z2 = z1, z1 = z;
      energy[i / step] += z * z;
    }
  }
  std::vector<double> blocks;
  for (size_t b = 0; b + 4 <= n / step; ++b) {
    blocks.push_back((energy[b] + energy[b + 1] + energy[b + 2] + energy[b + 3]) / (4.0 * step));
  }
  auto lufs = [](double ms) { return -0.691 + 10.0 * std::log10(ms); };
  auto gated_mean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double e : blocks) {
      if (lufs(e) > gate) sum += e, ++count;
    }
    return count ? sum / count : 0.0;
  };
  const double absolute = gated_mean(-70.0);
  if (absolute <= 0) return -70.0;
  return lufs(gated_mean(lufs(absolute) - 10.0));
}

// How far a sample strays from the straight line through the two before it
// (the second difference): a seam that does not join shows as a kink far
// sharper than the music's own. Returns the bend that only the sharpest 0.1 %
// of a channel's samples exceed.
float SharpBend(const std::vector<float>& ch) {
  std::vector<float> bends;
  bends.reserve(ch.size());
  for (size_t i = 2; i < ch.size(); ++i) bends.push_back(std::fabs(ch[i] - 2 * ch[i - 1] + ch[i - 2]));
  const size_t at = bends.size() - bends.size() / 1000 - 1;
  std::nth_element(bends.begin(), bends.begin() + at, bends.end());
  return bends[at];
}

// Every file is there after the asset build (assets/build.sh GAME_DIR).
class SoundAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const SoundFile& f : kFiles) {
      ASSERT_TRUE(fs::is_regular_file(BuiltPath(f.game_path))) << BuiltPath(f.game_path);
    }
    ASSERT_TRUE(fs::is_regular_file(BuiltPath(kMovie))) << BuiltPath(kMovie);
  }
};

TEST_F(SoundAssetsTest, EveryFileIsOggVorbisOfItsLength) {
  for (const SoundFile& f : kFiles) {
    SCOPED_TRACE(f.game_path);
    const std::string bytes = ReadFile(BuiltPath(f.game_path));
    const OggVorbisInfo info = ReadOggHeaders(bytes);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.rate, 44100);
    double seconds = static_cast<double>(info.samples) / info.rate;
    if (f.kind == Kind::kMusic) {
      EXPECT_EQ(info.channels, 2);
      // The loop runs from its start to the end of the file, after a short
      // lead-in that is played only the first time.
      EXPECT_GT(info.loop_start, 0);
      EXPECT_LT(info.loop_start, info.rate / 10);
      EXPECT_EQ(info.loop_start + info.loop_length, info.samples);
      seconds = static_cast<double>(info.loop_length) / info.rate;
    }
    EXPECT_GE(seconds, f.min_seconds);
    EXPECT_LE(seconds, f.max_seconds);
    // Music is compressed: far smaller than the 16-bit samples it holds.
    if (f.kind == Kind::kMusic) {
      EXPECT_LT(bytes.size() * 8, static_cast<size_t>(info.samples) * info.channels * 2);
    }
  }
}

// The sound table fills every slot from the built files: start-up sounds at
// creation, the evaluation's at the ending (the row sound in all eleven slots).
TEST_F(SoundAssetsTest, TheSoundTableLoadsEverySlot) {
  test_support::TempGameDir dir;
  test_support::HeadlessSession session(dir.path());
  SOUND_TABLE table;
  table.Create();
  table.LoadEndingSounds();
  std::vector<int> slots;
  for (const SoundFile& f : kFiles) slots.push_back(f.slot);
  for (int s = 81; s <= 90; ++s) slots.push_back(s);
  for (int slot : slots) {
    SCOPED_TRACE(slot);
    EXPECT_GT(table.sound[slot], 0);
    EXPECT_EQ(table.IsPlaying(slot), 0);
  }
  for (int s = 81; s <= 90; ++s) EXPECT_NE(table.sound[s], table.sound[80]);
  table.ReleaseEndingSounds();
}

// Effects load into memory and music loads as a stream; the platform knows each
// one's length from its headers, which is how the evaluation waits for the cheer
// and times the drum roll against the 310 frames before the score.
TEST_F(SoundAssetsTest, EffectsAndMusicLoadAndLastTheirLength) {
  test_support::TempGameDir dir;
  test_support::HeadlessSession session(dir.path());
  for (const SoundFile& f : kFiles) {
    SCOPED_TRACE(f.game_path);
    const int handle =
        f.kind == Kind::kMusic ? platform::LoadMusic(f.game_path) : platform::LoadSound(f.game_path);
    ASSERT_GT(handle, 0);
    const OggVorbisInfo info = ReadOggHeaders(ReadFile(BuiltPath(f.game_path)));
    const auto ms = static_cast<uint32_t>(info.samples * 1000 / info.rate);
    platform::headless::SetClock(1000);
    platform::PlaySound(handle, false);
    platform::headless::SetClock(1000 + ms - 20);
    EXPECT_EQ(platform::IsSoundPlaying(handle), 1);
    platform::headless::SetClock(1000 + ms + 20);
    EXPECT_EQ(platform::IsSoundPlaying(handle), 0);
    platform::DeleteSound(handle);
  }
}

// Under AddressSanitizer freed blocks stay in quarantine, so resident memory
// also counts every buffer a loader allocates and frees; whole decoded music
// would still be more than that.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kDecodedShare = 2;
#else
constexpr size_t kDecodedShare = 10;
#endif

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Music is streamed while it plays: loading all ten tunes at start-up costs a
// small fraction of their decoded size (10 x 1-2 min of 16-bit stereo, over
// 100 MB).
TEST_F(SoundAssetsTest, LoadingTheMusicDoesNotDecodeIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "resident memory is not the program's own under AddressSanitizer";
#endif
  test_support::TempGameDir dir;
  test_support::HeadlessSession session(dir.path());
  size_t decoded = 0;
  std::vector<int> handles;
  // A first load brings in the decoder libraries' pages; they are not music.
  platform::DeleteSound(platform::LoadMusic(kFiles[9].game_path));
  const size_t before = ResidentBytes();
  for (const SoundFile& f : kFiles) {
    if (f.kind != Kind::kMusic) continue;
    handles.push_back(platform::LoadMusic(f.game_path));
    EXPECT_GT(handles.back(), 0);
    decoded += static_cast<size_t>(ReadOggHeaders(ReadFile(BuiltPath(f.game_path))).samples) * 2 * 2;
  }
  const size_t grown = ResidentBytes() - std::min(before, ResidentBytes());
  EXPECT_GT(decoded, 100u << 20);
  EXPECT_LT(grown, decoded / kDecodedShare);
  for (int h : handles) platform::DeleteSound(h);
}

// Listening by numbers: no file clips (peaks below -1 dBFS); every file begins
// in silence and every effect ends in it; the hover tick is quieter than the
// click; each tune loops with no kink at the seam and all tunes stand within
// 2 LU of one another.
TEST_F(SoundAssetsTest, LevelsFadesAndSeamlessLoops) {
  const float kMinus1dB = std::pow(10.0f, -1.0f / 20.0f);
  std::vector<double> loudness;
  float click_peak = 0, hover_peak = 0;
  for (const SoundFile& f : kFiles) {
    SCOPED_TRACE(f.game_path);
    Pcm pcm;
    ASSERT_TRUE(Decode(BuiltPath(f.game_path), &pcm));
    const float peak = Peak(pcm);
    EXPECT_LT(peak, kMinus1dB);
    EXPECT_GT(peak, 0.01f);
    if (std::strstr(f.game_path, "test_SE4")) click_peak = peak;
    if (std::strstr(f.game_path, "test_SE3")) hover_peak = peak;
    const OggVorbisInfo info = ReadOggHeaders(ReadFile(BuiltPath(f.game_path)));
    for (const auto& ch : pcm.channels) {
      // Every file starts from silence: below -30 dBFS (the codec's ringing
      // keeps the first samples from being exactly zero).
      EXPECT_LT(std::fabs(ch.front()), 0.03f);
      if (f.kind == Kind::kEffect) {
        EXPECT_LT(std::fabs(ch.back()), 0.03f);
      } else {
        // Played looped, the last two samples are followed by the loop start.
        const size_t n = ch.size();
        ASSERT_EQ(static_cast<int64_t>(n), info.samples);
        const auto start = static_cast<size_t>(info.loop_start);
        EXPECT_LE(std::fabs(ch[start] - 2 * ch[n - 1] + ch[n - 2]), SharpBend(ch));
      }
    }
    if (f.kind == Kind::kMusic) {
      loudness.push_back(IntegratedLoudness(pcm));
    }
  }
  EXPECT_LT(hover_peak * 2, click_peak);
  ASSERT_EQ(loudness.size(), 10u);
  const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
  EXPECT_LE(*loudest - *quietest, 2.0);
  EXPECT_NEAR(*quietest, -18.0, 2.0);
}

TEST_F(SoundAssetsTest, EndingMovieIsA720pVideoWithSound) {
  const std::string path = BuiltPath(kMovie);
  AVFormatContext* fmt = nullptr;
  ASSERT_GE(avformat_open_input(&fmt, path.c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
  const int v = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int a = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  ASSERT_GE(v, 0);
  ASSERT_GE(a, 0);
  const AVCodecParameters* video = fmt->streams[v]->codecpar;
  EXPECT_EQ(video->width, 1280);
  EXPECT_EQ(video->height, 720);
  EXPECT_TRUE(video->codec_id == AV_CODEC_ID_VP8 || video->codec_id == AV_CODEC_ID_VP9 ||
              video->codec_id == AV_CODEC_ID_THEORA);
  const AVCodecID audio = fmt->streams[a]->codecpar->codec_id;
  EXPECT_TRUE(audio == AV_CODEC_ID_VORBIS || audio == AV_CODEC_ID_OPUS);
  const double seconds = static_cast<double>(fmt->duration) / AV_TIME_BASE;
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 60.0);
  const AVRational rate = fmt->streams[v]->avg_frame_rate;
  avformat_close_input(&fmt);

  // The game's player decodes it to the end (headless: every frame, none shown).
  test_support::TempGameDir dir;
  test_support::HeadlessSession session(dir.path());
  platform::headless::SetMoviePressAfterFrames(-1);
  const int frames = platform::PlayMovie(kMovie);
  ASSERT_GT(rate.den, 0);
  EXPECT_NEAR(frames, seconds * rate.num / rate.den, 0.1 * rate.num / rate.den + 2);
}

}  // namespace
