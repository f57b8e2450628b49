// The browser back end's start and stop, frame, mouse, keys, clock, random
// numbers, log and asset paths. The page's half is web_page.js.
//
// The logical screen is drawn by the same software drawer as the other back
// ends (picture.cpp) and shown on the page's canvas. The game folder is packed
// as a data file mounted at /game; the player's files live under /persist,
// which the page keeps in IndexedDB.
#include <dirent.h>
#include <emscripten.h>
#include <emscripten/console.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>

#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/web/web.h"

// clang-format off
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
EM_JS(void, polonga_sync_storage, (), { Polonga.syncStorage(); });
EM_JS(int, polonga_movie_playing, (), { return Polonga.moviePlaying() ? 1 : 0; });
EM_JS(void, polonga_frame_starting, (), {
  if (Polonga.onFrame) Polonga.onFrame(Polonga.framesRun + 1);
});
EM_JS(void, polonga_frame_ran, (double ms), { Polonga.frameRan(ms); });
// clang-format on

namespace platform {

namespace internal {

void StoreSettings() { SaveSettings(S().settings); }

}  // namespace internal
namespace internal {

State& S() {
  static State state;
  return state;
}

namespace {
// The last frame shown, as the canvas's RGBA bytes.
std::vector<uint32_t> g_shown;
std::vector<uint32_t> g_rgba;
}  // namespace

}  // namespace internal

using internal::S;
using internal::State;
using internal::kScreenW;
using internal::kScreenH;

bool Init(const Config& config) {
  Shutdown();
  State& s = S();
  s.backend = config.backend;
  s.game_dir = config.game_dir.empty() ? "." : config.game_dir;
  s.layout = config.layout;
  s.quit = false;
  s.keys_down = s.keys_pending = s.keys_frame = 0;
  s.mouse_pending = s.mouse_frame = 0;
  s.blend_alpha = 255;
  s.background = 0xFF000000u;
  s.screen.assign(static_cast<size_t>(kScreenW) * kScreenH, 0xFF000000u);
  s.settings = LoadSettings();
  internal::g_shown.clear();

  const std::string log_path = PlayerFolder(PlayerFile::kLog) + "/log.txt";
  s.log = fopen(log_path.c_str(), "a");
  if (s.title_utf8.empty()) s.title_utf8 = "polonga";
  polonga_set_title(s.title_utf8.c_str());
  s.initialised = true;
  internal::InitPictures();
  internal::InitText();
  internal::InitSound();
  return true;
}

void Shutdown() {
  State& s = S();
  if (!s.initialised) return;
  internal::ShutdownSound();
  internal::ShutdownText();
  internal::ShutdownPictures();
  if (s.log) fclose(s.log);
  s.log = nullptr;
  s.initialised = false;
}

bool IsHeadless() { return false; }

// ---- Window and frame --------------------------------------------------------

void SetWindowTitle(const char* sjis_title) {
  State& s = S();
  s.title_utf8 = SjisToUtf8(sjis_title);
  polonga_set_title(s.title_utf8.c_str());
}

int ProcessMessages() {
  State& s = S();
  s.keys_down = static_cast<uint32_t>(polonga_keys_down());
  s.keys_frame = static_cast<uint32_t>(polonga_take_keys_pressed());
  s.mouse_frame = polonga_take_buttons_pressed() & 3;
  return s.quit ? -1 : 0;
}



void ClearScreen() { internal::RecordClear(S().background); }

void Present() {
  State& s = S();
  internal::FlushFrame();
  if (!s.initialised || s.screen.empty()) return;
  // A frame equal to the one on show is not sent again.
  if (internal::g_shown == s.screen) return;
  internal::g_shown = s.screen;
  internal::g_rgba.resize(s.screen.size());
  for (size_t i = 0; i < s.screen.size(); ++i) {
    const uint32_t p = s.screen[i];  // 0xFFRRGGBB
    internal::g_rgba[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
  polonga_present(internal::g_rgba.data());
}

void ShowCursor(bool visible) { polonga_show_cursor(visible ? 1 : 0); }

// A hidden tab gets no animation frames: the game waits by itself.
bool IsMinimised() { return false; }

// ---- Mouse ---------------------------------------------------------------------

void GetMousePosition(int* x, int* y) {
  if (x) *x = polonga_mouse_x();
  if (y) *y = polonga_mouse_y();
}

// Held now, or went down since the frame before (a tap between two frames).
int GetMouseButtons() { return (polonga_buttons() | S().mouse_frame) & 3; }

// ---- Clock -------------------------------------------------------------------------

uint32_t Milliseconds() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

// The browser never waits inside a frame; frames are paced by RunFrames.
void Sleep1ms() {}

// ---- Log -----------------------------------------------------------------------------

namespace {
void WriteLogLine(std::string line) {
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (FILE* out = S().log) {
    fprintf(out, "%s\n", line.c_str());
    fflush(out);
  }
  emscripten_console_log(("polonga: " + line).c_str());
}
}  // namespace

void Log(const char* format, ...) {
  if (!format) return;
  char buffer[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  WriteLogLine(buffer);
}

void LogSjis(const char* sjis_message) { WriteLogLine(SjisToUtf8(sjis_message)); }

// ---- Frame driver ----------------------------------------------------------------------

namespace web {

namespace {
std::function<bool()> g_frame;
double g_due = 0;  // when the next frame is due (ms)
bool g_started = false;

void Tick() {
  // The player's files go back to the browser's storage as soon as they
  // changed (a save is written whole within one frame).
  polonga_sync_storage();
  if (polonga_movie_playing()) return;
  const double now = emscripten_get_now();
  if (!g_started) {
    g_started = true;
    g_due = now;
  }
  // Animation frames may come faster than one per 16 ms (high refresh
  // rates): run a frame when it is due, keeping 62.5 frames a second on
  // average, and never catch up more than one frame.
  if (now < g_due - 4.0) return;
  g_due = std::max(g_due + 16.0, now - 16.0);
  polonga_frame_starting();
  const bool more = g_frame();
  polonga_frame_ran(emscripten_get_now() - now);
  if (!more) {
    polonga_sync_storage();
    emscripten_cancel_main_loop();
  }
}
}  // namespace

void RunFrames(std::function<bool()> frame) {
  g_frame = std::move(frame);
  emscripten_set_main_loop(Tick, 0, 1);
  __builtin_unreachable();
}

bool MoviePlaying() { return polonga_movie_playing() != 0; }

}  // namespace web

}  // namespace platform
