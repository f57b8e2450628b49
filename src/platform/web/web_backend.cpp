// The browser back end's display, clock and frame driver: the logical
// screen is shown on the page's canvas, the pointer and keys come from the
// page (web_display.js), and frames run from the browser's animation frames.
// The game folder is packed as a data file mounted at /game; the player's
// files live under /persist, which the page keeps in IndexedDB.
#include <emscripten.h>

#include <algorithm>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "platform/core/devices.h"
#include "platform/core/picture_coming.h"
#include "platform/core/picture_waiting.h"
#include "platform/core/state.h"
#include "platform/web/web.h"
#include "platform/web/web_devices.h"

// clang-format off
EM_JS(void, polonga_log, (const char* utf8), { console.log('polonga: ' + UTF8ToString(utf8)); });
EM_JS(void, polonga_present, (const void* rgba), { Polonga.present(rgba); });
EM_JS(int, polonga_mouse_x, (), { return Polonga.mouseX; });
EM_JS(int, polonga_mouse_y, (), { return Polonga.mouseY; });
EM_JS(int, polonga_buttons, (), { return Polonga.buttons; });
EM_JS(int, polonga_keys_down, (), { return Polonga.keysDown; });
EM_JS(int, polonga_take_keys_pressed, (), {
  var k = Polonga.keysPending;
  Polonga.keysPending = 0;
  return k;
});
EM_JS(int, polonga_take_buttons_pressed, (), {
  var b = Polonga.buttonsPending;
  Polonga.buttonsPending = 0;
  return b;
});
EM_JS(void, polonga_set_title, (const char* utf8), { document.title = UTF8ToString(utf8); });
EM_JS(void, polonga_show_cursor, (int visible), {
  if (Polonga.canvas) Polonga.canvas.style.cursor = visible ? 'default' : 'none';
});
EM_JS(void, polonga_sync_files, (), {
  Polonga.offerPictures();
  Polonga.syncStorage();
});
EM_JS(void, polonga_game_over, (), { Polonga.gameOver(); });
EM_JS(int, polonga_download, (const char* path), { return Polonga.download(UTF8ToString(path)) ? 1 : 0; });
EM_JS(int, polonga_movie_playing, (), { return Polonga.moviePlaying() ? 1 : 0; });
EM_JS(int, polonga_holding, (), { return Polonga.holding() ? 1 : 0; });
EM_JS(void, polonga_frame_starting, (), {
  if (Polonga.onFrame) Polonga.onFrame(Polonga.framesRun + 1);
});
EM_JS(void, polonga_frame_ran, (double ms), { Polonga.frameRan(ms); });
EM_JS(int, polonga_packs_coming, (), { return Polonga.packsComing() ? 1 : 0; });
EM_JS(int, polonga_take_pack_arrived, (), { return Polonga.takePackArrived() ? 1 : 0; });
EM_JS(void, polonga_wait_for_packs, (), { Polonga.waitForPacks(); });
EM_JS(void, polonga_drive_frames, (), { Polonga.driveFrames(); });
EM_JS(int, polonga_take_input, (), {
  var input = Polonga.inputSeen;
  Polonga.inputSeen = false;
  return input ? 1 : 0;
});
// clang-format on

namespace platform {
namespace internal {

// The frame just shown differed from the one before (or nothing was shown).
bool g_frame_changed = false;

namespace {

class CanvasDisplay final : public Display {
 public:
  bool Open() override {
    polonga_set_title(S().title_utf8.c_str());
    return true;
  }
  void SetTitle(const std::string& utf8) override { polonga_set_title(utf8.c_str()); }
  bool Pump() override {
    State& s = S();
    s.keys_down = static_cast<uint32_t>(polonga_keys_down());
    const uint32_t keys = static_cast<uint32_t>(polonga_take_keys_pressed());
    const int buttons = polonga_take_buttons_pressed() & 3;
    s.keys_pending |= keys;
    ButtonsPressed(buttons);
    return keys != 0 || buttons != 0;
  }
  // A frame equal to the one on show (nothing drawn differs) costs nothing
  // more: the canvas keeps it.
  void Show(bool changed) override {
    const State& s = S();
    g_frame_changed = changed || !shown_;
    // A frame that lacks a picture still on its way is not shown: the game
    // waits for it (the page fetches what is left and says so).
    if (TakeDrewComingPicture()) {
      polonga_wait_for_packs();
      return;
    }
    if (s.screen.empty() || (!changed && shown_)) return;
    shown_ = true;
    rgba_.resize(s.screen.size());
    for (size_t i = 0; i < s.screen.size(); ++i) {
      const uint32_t p = s.screen[i];  // 0xFFRRGGBB
      rgba_[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    polonga_present(rgba_.data());
  }
  void ShowCursor(bool visible) override { polonga_show_cursor(visible ? 1 : 0); }
  // Held now; presses between two frames come through Pump.
  void Pointer(int* x, int* y, int* buttons) override {
    *x = polonga_mouse_x();
    *y = polonga_mouse_y();
    *buttons = polonga_buttons() & 3;
  }
  void Echo(const std::string& line) override { polonga_log(line.c_str()); }
  // The player has no folder to open here: the browser downloads the file.
  bool OfferPicture(const std::string& path) override { return polonga_download(path.c_str()) != 0; }
  bool OffersPictures() const override { return true; }

 private:
  bool shown_ = false;          // the canvas holds a frame
  std::vector<uint32_t> rgba_;  // the same as the canvas's bytes
};

// The browser never waits inside a frame; frames are paced by RunFrames.
class PageClock final : public Clock {
 public:
  uint32_t Now() override { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }
  void SleepUntil(uint32_t /*deadline*/) override {}
};

// The pictures the title does not need come in later packs, fetched after
// the game has started; the first pack holds an empty stand-in of each. A
// file empty or not there while some pack is still to come is on its way.
bool FileComing(const std::string& path) {
  struct stat st;
  return polonga_packs_coming() && (stat(path.c_str(), &st) != 0 || st.st_size == 0);
}

}  // namespace

// The one place that chooses the browser build's devices.
Devices MakeDevices(Backend /*backend: the browser has one*/) {
  Devices d;
  d.display = std::make_unique<CanvasDisplay>();
  d.clock = std::make_unique<PageClock>();
  d.glyphs = MakeCanvasRasteriser();
  d.audio = MakeWebAudio();
  d.movie = MakeVideoElementMovie();
  d.decode_threads = 0;  // the browser build has no threads
  d.decode_when_needed = true;
  // No picture loader: every shipped picture is a plain PNG, which the core
  // reads itself.
  SetFileComing(FileComing);
  return d;
}

}  // namespace internal

// ---- Frame driver ----------------------------------------------------------------------

namespace web {

namespace {
std::function<bool()> g_frame;
double g_due = 0;  // when the next frame is due (ms)
bool g_started = false;
int g_still = 0;  // frames in a row that changed nothing, with no input

// The game runs 62.5 frames a second whatever the display's rate: each
// animation frame runs the frames that fell due since the one before, at
// most kCatchUp of them. Further behind (a hidden tab, a stall) the rest is
// dropped: the game slows down for a moment rather than racing.
constexpr double kFrameMs = 16.0;
constexpr int kCatchUp = 4;
// A frame may run this early, so that a display a little faster than 62.5 Hz
// does not alternate between none and two.
constexpr double kEarlyMs = 4.0;
// A screen that stayed the same for kStillFrames frames, with no input, is
// still: the page then asks for no animation frames (the browser has nothing
// to paint) and a timer wakes it when kCatchUp frames have fallen due, which
// it runs at once, as the desktop game sleeps between its frames. The first
// changed frame, a card or the movie, and any input (the page wakes at once)
// bring the animation frames back.
constexpr int kStillFrames = 30;
// While a card holds the game, the page looks in this often.
constexpr double kHeldMs = 100.0;
// Time spent after the frames of an animation frame on decoding pictures not
// drawn yet, in steps of about kSparePixels.
constexpr double kSpareMs = 4.0;
constexpr int64_t kSparePixels = 32 * 1024;

// Runs the frames that fell due. Returns when the page should call again:
// 0 at the next animation frame, more than 0 after that many ms (still),
// less than 0 never (the game has ended).
double Tick() {
  // The player's files go back to the browser's storage as soon as they
  // changed (a save is written whole within one frame), and the pictures
  // the player asked for are offered as downloads.
  polonga_sync_files();
  if (polonga_take_input()) g_still = 0;
  if (polonga_take_pack_arrived()) {
    internal::ArrivedPictures();
    g_still = 0;  // what waited for them is drawn now
  }
  if (polonga_movie_playing() || polonga_holding()) {
    g_started = false;  // the game's time waits meanwhile
    g_still = 0;
    // A card wakes the page as it goes; the movie is watched every frame.
    return polonga_movie_playing() ? 0 : kHeldMs;
  }
  const double now = emscripten_get_now();
  if (!g_started) {
    g_started = true;
    g_due = now;
  }
  for (int ran = 0; ran < kCatchUp && now >= g_due - kEarlyMs; ++ran) {
    g_due += kFrameMs;
    const double start = emscripten_get_now();
    polonga_frame_starting();
    internal::g_frame_changed = false;
    const bool more = g_frame();
    polonga_frame_ran(emscripten_get_now() - start);
    if (!more) {
      polonga_sync_files();
      polonga_game_over();
      return -1;
    }
    g_still = internal::g_frame_changed ? 0 : g_still + 1;
    if (polonga_movie_playing() || polonga_holding()) return 0;
  }
  // Pictures not drawn yet are decoded after the frames, a few milliseconds'
  // worth at a time, so that few are left for the frames that first show
  // them.
  const double spare_until = emscripten_get_now() + kSpareMs;
  while (internal::DecodeSparePicture(kSparePixels) && emscripten_get_now() < spare_until) {
  }
  if (now - g_due > kFrameMs * kCatchUp) g_due = now;
  if (g_still < kStillFrames) return 0;
  // Still: wake when the last of the next kCatchUp frames falls due.
  return std::max(1.0, g_due + kFrameMs * (kCatchUp - 1) - kEarlyMs - now);
}
}  // namespace

void RunFrames(std::function<bool()> frame) {
  g_frame = std::move(frame);
  polonga_drive_frames();
  emscripten_exit_with_live_runtime();
}

}  // namespace web

}  // namespace platform

// The page's frame driver calls this (web_frames.js, Polonga.driveFrames).
extern "C" EMSCRIPTEN_KEEPALIVE double polonga_tick() { return platform::web::Tick(); }
