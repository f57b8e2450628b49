// The platform's start and stop, window and frame, mouse, clock, random
// numbers, log and asset paths.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dirent.h>
#include <dlfcn.h>
#include <iconv.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "platform/platform.h"
#include "platform/paths.h"
#include "platform/platform_internal.h"
#include "platform/settings.h"

namespace platform {
namespace internal {

// One State for the whole process, built on the first call as a function-local static. Every
// function in the platform layer reads and writes the same keys, mouse, clock, window and settings
// through S().
State& S() {
  static State state;
  return state;
}

// Converts a CP932 (Shift JIS) string to UTF-8 with iconv. Null or empty input gives an empty
// string.
std::string SjisToUtf8(const char* sjis) {
  std::string out;
  if (!sjis || !*sjis) return out;
  // The converter is opened once and kept for the life of the process. A failed open is kept too,
  // so every later call takes the fallback below.
  static iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter: keep the ASCII bytes, replace the rest.
    for (const char* p = sjis; *p; ++p) out.push_back((*p & 0x80) ? '?' : *p);
    return out;
  }
  // Resets the converter's shift state so a partial sequence left by an earlier call cannot carry
  // into this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t in_left = strlen(sjis);
  char* in = const_cast<char*>(sjis);
  char buffer[1024];
  // Converts in chunks of at most 1024 output bytes. Each pass appends whatever was written, even
  // when iconv stops with an error, so no converted text is lost.
  while (in_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    const size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    // Any result other than -1 means all the remaining input was converted.
    if (r != static_cast<size_t>(-1)) break;
    // E2BIG only means the buffer filled. The loop has already drained it into out, so it calls
    // iconv again from where it stopped.
    if (errno == E2BIG) continue;
    // An invalid or truncated sequence: replace one byte and go on.
    out.push_back('?');
    // Skipping the bad byte guarantees progress: a run of bad bytes gives one '?' per byte, and
    // the loop still ends.
    ++in;
    --in_left;
    // Resets the state after the skip so conversion starts clean at the next byte.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

namespace {

// Logical screen rectangle inside a window of ww x wh pixels (aspect kept).
void Letterbox(int ww, int wh, int* x, int* y, int* w, int* h) {
  // A zero or negative window size gives the full logical screen at the origin, so no caller
  // divides by zero.
  if (ww <= 0 || wh <= 0) {
    *x = *y = 0;
    *w = kScreenW;
    *h = kScreenH;
    return;
  }
  // Compares aspect ratios by cross-multiplying in 64 bits rather than dividing. A wider window
  // gets bars left and right, a taller one bars above and below. If kScreenW x kScreenH were
  // 640x480 in a 1000x600 window, 1000*480 >= 600*640, so h=600, w=800, x=100, y=0.
  if (static_cast<int64_t>(ww) * kScreenH >= static_cast<int64_t>(wh) * kScreenW) {
    *h = wh;
    *w = static_cast<int>(static_cast<int64_t>(wh) * kScreenW / kScreenH);
  } else {
    *w = ww;
    *h = static_cast<int>(static_cast<int64_t>(ww) * kScreenH / kScreenW);
  }
  *x = (ww - *w) / 2;
  *y = (wh - *h) / 2;
}

}  // namespace

// Maps a window pixel to a logical screen pixel. Returns false for a point in the letterbox bars
// or outside the window, which GetMousePosition reports as kPointerOutside.
bool WindowToLogical(int ww, int wh, int wx, int wy, int* lx, int* ly) {
  int vx, vy, vw, vh;
  Letterbox(ww, wh, &vx, &vy, &vw, &vh);
  // The bounds are half-open: wx equal to vx + vw already lies in the right-hand bar.
  if (vw <= 0 || vh <= 0 || wx < vx || wy < vy || wx >= vx + vw || wy >= vy + vh) return false;
  *lx = std::min(static_cast<int>(static_cast<int64_t>(wx - vx) * kScreenW / vw), kScreenW - 1);
  *ly = std::min(static_cast<int>(static_cast<int64_t>(wy - vy) * kScreenH / vh), kScreenH - 1);
  return true;
}

// Discards the mouse presses gathered since the last ProcessMessages, so none of them reach the
// next frame.
void DropPendingMousePresses() { S().mouse_pending = 0; }

namespace {

// Switches between desktop full screen and a window and marks the window for redraw. The choice is
// written to the settings at once, not after the half-second delay used for sizes.
void ToggleFullscreen() {
  State& s = S();
  s.fullscreen = !s.fullscreen;
  SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  s.window_dirty = true;
  s.settings.fullscreen = s.fullscreen;
  StoreSettings();
}

// Minimised: every sound pauses; the frame loop stops drawing until restored.
void SetMinimisedState(bool minimised) {
  State& s = S();
  // Repeated events with the same state do nothing, so PauseSounds is called only on a real
  // change.
  if (s.minimised == minimised) return;
  s.minimised = minimised;
  PauseSounds(minimised);
  s.window_dirty = true;
}

// The size of a plain window (not full screen, not maximised) is kept; it is
// written once it has stopped changing for half a second.
void NoteWindowSize() {
  State& s = S();
  if (!s.window) return;
  const uint32_t flags = SDL_GetWindowFlags(s.window);
  // Sizes of full-screen, maximised or minimised windows are not stored, so the saved size is
  // always that of a plain window.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
               SDL_WINDOW_MINIMIZED)) {
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(s.window, &w, &h);
  // A size outside the allowed range is ignored rather than saved.
  if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindowSide || h > kMaxWindowSide) return;
  if (w == s.settings.window_width && h == s.settings.window_height) return;
  s.settings.window_width = w;
  s.settings.window_height = h;
  // Only marks the size. ProcessMessages saves it once 500 ms have passed since the latest change,
  // so dragging a window edge writes once, not on every step.
  s.size_dirty = true;
  s.size_changed_ms = SDL_GetTicks();
}

// True when the renderer is OpenGL rasterised by the CPU (Mesa's llvmpipe or
// softpipe).
bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Only OpenGL renderers are examined. Any other renderer, or a failed query, counts as hardware.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // glGetString is fetched through SDL, so this file needs no link to OpenGL. A missing function
  // or a null name counts as hardware.
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const char* name = reinterpret_cast<const char*>(get_string(0x1F01 /* GL_RENDERER */));
  return name && (strstr(name, "llvmpipe") || strstr(name, "softpipe") || strstr(name, "Software"));
}

// False when OpenGL can only be drawn by the CPU: an X server without DRI
// (a virtual display such as Xvfb, a remote one) offers no GPU, and trying
// OpenGL there loads a large shader compiler that stays in memory.
bool MayHaveGpu(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Anything other than X11, or a failed query, is assumed to have a GPU.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // RTLD_NOLOAD only finds libX11 if it is already loaded and never loads a new copy. If it is not
  // found, a GPU is assumed.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
  bool gpu = true;
  // If XQueryExtension is missing, gpu stays true. Otherwise DRI3 or DRI2 on the display counts as
  // a reachable GPU.
  if (query) {
    int opcode = 0, event = 0, error = 0;
    gpu = query(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
          query(info.info.x11.display, "DRI2", &opcode, &event, &error);
  }
  dlclose(x11);
  return gpu;
}

// Order matters: SDL, then a check for an invisible driver, then the window, the renderer, the
// texture, and full screen last. Each failure logs and returns false, and whatever was already
// made stays in State for Shutdown to release.
bool StartWindow() {
  State& s = S();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log("platform: cannot open a display: %s", SDL_GetError());
    return false;
  }
  // SDL falls back to drivers that show nothing; without a display the game
  // does not start (unless such a driver was asked for by name).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // strstr lets a driver list in SDL_VIDEODRIVER count as asking for this driver.
  if (driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy")) &&
      !(asked && strstr(asked, driver))) {
    Log("platform: cannot open a display (no window system found)");
    return false;
  }
  // Linear filtering smooths the scaled screen. SDL reads this hint when a texture is created, so
  // it must be set before the texture below.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  s.window = SDL_CreateWindow(s.title_utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              s.settings.window_width, s.settings.window_height,
                              SDL_WINDOW_RESIZABLE);
  if (!s.window) {
    Log("platform: cannot create the window: %s", SDL_GetError());
    return false;
  }
  // Without a GPU no accelerated renderer is tried. Turning off framebuffer acceleration makes
  // SDL's software renderer draw into the window surface directly.
  if (MayHaveGpu(s.window)) {
    s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  } else {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (s.renderer && IsSoftwareGl(s.renderer)) {
    // OpenGL drawn by the CPU (a display without a GPU) costs far more than
    // SDL's own software path straight into the window's shared memory.
    SDL_DestroyRenderer(s.renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.renderer = nullptr;
  }
  // Reached when there is no GPU, when OpenGL proved to be software, or when the accelerated
  // renderer could not be made.
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    Log("platform: cannot create a renderer: %s", SDL_GetError());
    return false;
  }
  // One streaming texture the size of the logical screen. PresentWindow uploads s.screen, four
  // bytes per ARGB pixel, into it.
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenW, kScreenH);
  if (!s.texture) {
    Log("platform: cannot create the screen texture: %s", SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);  // the screen is opaque
  if (s.settings.fullscreen) {
    s.fullscreen = true;
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  return true;
}

}  // namespace

void PresentWindow() {
  State& s = S();
  if (!s.renderer || !s.texture) return;
  // A frame equal to the one on show is not sent again, unless the window
  // changed or a second has passed.
  const uint32_t now = SDL_GetTicks();
  // s.shown holds a copy of the last frame sent. Init clears it, so the first frame always
  // differs. The unsigned subtraction stays correct across a wrap of the tick counter.
  if (!s.window_dirty && now - s.last_present_ms < 1000 && s.shown == s.screen) return;
  s.shown = s.screen;
  s.window_dirty = false;
  s.last_present_ms = now;
  SDL_UpdateTexture(s.texture, nullptr, s.screen.data(), kScreenW * 4);
  int ow = 0, oh = 0;
  // Uses the renderer's output size in pixels, which can differ from the window size in points, so
  // the letterbox fits the real drawable.
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  SDL_Rect dst;
  Letterbox(ow, oh, &dst.x, &dst.y, &dst.w, &dst.h);
  // The bars are cleared to black on every present.
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dst);
  SDL_RenderPresent(s.renderer);
}

// The game's key for an SDL key, or Key::kCount for one it does not answer to.
static Key GameKey(const SDL_Keysym& key) {
  // Matches key symbols, not scan codes. Main-row and keypad minus and plus both reach the volume
  // keys, and SDLK_EQUALS also counts as volume up.
  switch (key.sym) {
    case SDLK_ESCAPE: return Key::kEscape;
    case SDLK_LEFT: return Key::kLeft;
    case SDLK_RIGHT: return Key::kRight;
    case SDLK_UP: return Key::kUp;
    case SDLK_DOWN: return Key::kDown;
    case SDLK_SPACE: return Key::kSpace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::kEnter;
    case SDLK_m: return Key::kMute;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::kVolumeDown;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::kVolumeUp;
    case SDLK_F12: return Key::kScreenshot;
    case SDLK_F1: return Key::kHelp;
    case SDLK_r: return Key::kRecords;
    // kCount means "no game key". KeyBit would give 0 for it anyway.
    default: return Key::kCount;
  }
}

// Drains every pending SDL event into State. Returns true if any non-repeat key or mouse press
// arrived, including keys the game has no meaning for.
bool PumpWindowEvents() {
  State& s = S();
  bool pressed = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        s.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            s.quit = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            SetMinimisedState(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetMinimisedState(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            NoteWindowSize();
            break;
          default:
            break;
        }
        // Every window event, of any kind, marks the window dirty so the next Present sends a
        // frame.
        s.window_dirty = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        // F11 or Alt+Enter toggles full screen and is never passed to the game as Enter.
        // Auto-repeat is ignored, so holding the keys toggles once.
        const bool toggle = k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) &&
                                              (e.key.keysym.mod & KMOD_ALT));
        if (toggle) {
          if (!e.key.repeat) ToggleFullscreen();
        } else if (!e.key.repeat) {
          pressed = true;
          const Key key = GameKey(e.key.keysym);
          // Real keys go through the same SetKey as headless input, so press edges are found the
          // same way in both back ends.
          if (key != Key::kCount) headless::SetKey(key, true);
        }
        break;
      }
      case SDL_KEYUP: {
        const Key key = GameKey(e.key.keysym);
        if (key != Key::kCount) headless::SetKey(key, false);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        pressed = true;
        // Bit 1 is left and bit 2 is right, the same bits GetMouseButtons returns. Held buttons
        // are read from SDL there, so only presses are recorded here.
        if (e.button.button == SDL_BUTTON_LEFT) s.mouse_pending |= 1;
        if (e.button.button == SDL_BUTTON_RIGHT) s.mouse_pending |= 2;
        break;
      default:
        break;
    }
  }
  return pressed;
}

void StoreSettings() {
  State& s = S();
  // Clearing size_dirty means the timed write in ProcessMessages does not repeat this save.
  s.size_dirty = false;
  SaveSettings(s.settings);
}

}  // namespace internal

using internal::S;
using internal::State;
using internal::kScreenW;
using internal::kScreenH;

bool Init(const Config& config) {
  // Calls Shutdown first, so Init can run again. Every per-run field is then reset.
  Shutdown();
  State& s = S();
  s.backend = config.backend;
  s.game_dir = config.game_dir.empty() ? "." : config.game_dir;
  s.layout = config.layout;
  s.quit = false;
  s.fullscreen = false;
  s.minimised = false;
  s.size_dirty = false;
  s.draw_target = 0;
  s.window_dirty = true;
  s.shown.clear();
  s.clock = 0;
  s.mouse_x = s.mouse_y = s.mouse_buttons = 0;
  s.keys_down = s.keys_pending = s.keys_frame = 0;
  s.mouse_pending = s.mouse_frame = 0;
  s.sound_events.clear();
  s.movie_press_after = -1;
  s.blend_alpha = 255;
  s.background = 0xFF000000u;
  s.screen.assign(static_cast<size_t>(kScreenW) * kScreenH, 0xFF000000u);

  // The log is appended to. If it cannot be opened, WriteLogLine falls back to stderr.
  const std::string log_path = PlayerFolder(PlayerFile::kLog) + "/log.txt";
  s.log = fopen(log_path.c_str(), "a");
  if (!s.log) fprintf(stderr, "platform: cannot open %s for the log\n", log_path.c_str());
  // A title set through SetWindowTitle before Init is kept.
  if (s.title_utf8.empty()) s.title_utf8 = "polonga";
  // Settings must load before StartWindow, which reads the saved window size and full-screen
  // choice.
  s.settings = LoadSettings();

  if (s.backend == Backend::kWindow) {
    if (!internal::StartWindow()) {
      s.initialised = true;  // let Shutdown release what was made
      Shutdown();
      return false;
    }
  } else if (SDL_Init(0) != 0) {
    Log("platform: SDL failed to start: %s", SDL_GetError());
    s.initialised = true;
    Shutdown();
    return false;
  }
  // Pictures, text and sound start only once SDL is up. Shutdown stops them in the reverse order.
  s.initialised = true;
  internal::InitPictures();
  internal::InitText();
  internal::InitSound();
  return true;
}

void Shutdown() {
  State& s = S();
  // Does nothing unless Init ran, so a second call, or a call before Init, returns at once.
  if (!s.initialised) return;
  // A window size still waiting out its half-second delay is written now.
  if (s.size_dirty) internal::StoreSettings();
  internal::ShutdownSound();
  internal::ShutdownText();
  internal::ShutdownPictures();
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  SDL_Quit();
  if (s.log) fclose(s.log);
  s.log = nullptr;
  s.initialised = false;
}

bool IsHeadless() { return S().backend == Backend::kHeadless; }

// ---- Window and frame --------------------------------------------------------

void SetWindowTitle(const char* sjis_title) {
  State& s = S();
  s.title_utf8 = internal::SjisToUtf8(sjis_title);
  if (s.window) SDL_SetWindowTitle(s.window, s.title_utf8.c_str());
}

int ProcessMessages() {
  State& s = S();
  if (s.initialised && s.backend == Backend::kWindow) {
    internal::PumpWindowEvents();
    // Saves a changed window size once 500 ms have passed since the latest change.
    if (s.size_dirty && SDL_GetTicks() - s.size_changed_ms >= 500) internal::StoreSettings();
  }
  // Pending presses move into the frame sets once per call. KeyPressed and the mouse press bits
  // therefore report each press for exactly one frame, in both back ends.
  s.keys_frame = s.keys_pending;
  s.keys_pending = 0;
  s.mouse_frame = s.mouse_pending;
  s.mouse_pending = 0;
  return s.quit ? -1 : 0;
}



void ClearScreen() { internal::RecordClear(S().background); }

void Present() {
  State& s = S();
  // FlushFrame runs in every back end, so headless frames are drawn too. Its result says whether
  // the picture changed.
  const bool changed = internal::FlushFrame();
  if (!s.initialised || s.backend != Backend::kWindow) return;
  // An unchanged frame is not sent again, unless the window changed or a
  // second has passed.
  if (!changed && !s.window_dirty && SDL_GetTicks() - s.last_present_ms < 1000) return;
  internal::PresentWindow();
}

void ShowCursor(bool visible) {
  if (S().window) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool IsMinimised() { return S().minimised; }

// ---- Mouse ---------------------------------------------------------------------

void GetMousePosition(int* x, int* y) {
  State& s = S();
  int lx = s.mouse_x, ly = s.mouse_y;
  // With a window, SDL's pointer is mapped through the letterbox. Headless uses the position given
  // to SetMouse. Either output pointer may be null.
  if (s.window) {
    int mx = 0, my = 0, ww = 0, wh = 0;
    SDL_GetMouseState(&mx, &my);
    SDL_GetWindowSize(s.window, &ww, &wh);
    if (!internal::WindowToLogical(ww, wh, mx, my, &lx, &ly)) lx = ly = kPointerOutside;
  }
  if (x) *x = lx;
  if (y) *y = ly;
}

int GetMouseButtons() {
  State& s = S();
  int held = s.mouse_buttons;
  if (s.window) {
    const uint32_t b = SDL_GetMouseState(nullptr, nullptr);
    held = ((b & SDL_BUTTON_LMASK) ? 1 : 0) | ((b & SDL_BUTTON_RMASK) ? 2 : 0);
  }
  // Held buttons are joined with this frame's presses, so a click shorter than a frame still
  // shows.
  return held | s.mouse_frame;
}

// ---- Clock -------------------------------------------------------------------------

uint32_t Milliseconds() {
  State& s = S();
  // Before Init, and in headless mode, time is the simulated s.clock, moved only by Sleep1ms,
  // SleepUntil and SetClock.
  if (s.backend == Backend::kWindow && s.initialised) return SDL_GetTicks();
  return s.clock;
}

void Sleep1ms() {
  State& s = S();
  if (s.backend == Backend::kWindow && s.initialised) {
    SDL_Delay(1);
  } else {
    ++s.clock;
  }
}

void SleepUntil(uint32_t deadline) {
  State& s = S();
  if (s.backend == Backend::kWindow && s.initialised) {
    // One sleep to the deadline (wrap-safe); woken early, sleep the rest.
    for (;;) {
      // The signed difference stays correct when SDL_GetTicks wraps: a deadline of 5 at a tick
      // count of 0xFFFFFFFE gives left = 7.
      const int32_t left = static_cast<int32_t>(deadline - SDL_GetTicks());
      if (left <= 0) return;
      SDL_Delay(static_cast<uint32_t>(left));
    }
  }
  // The simulated clock jumps straight to the deadline and never goes backwards. A deadline
  // already passed leaves it unchanged.
  if (static_cast<int32_t>(deadline - s.clock) > 0) s.clock = deadline;
}

// ---- Log -----------------------------------------------------------------------------

namespace {
void WriteLogLine(std::string line) {
  // Line breaks inside a message become spaces, so each message is one line of the log.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  FILE* out = S().log ? S().log : stderr;
  fprintf(out, "%s\n", line.c_str());
  fflush(out);
}
}  // namespace

void Log(const char* format, ...) {
  if (!format) return;
  char buffer[2048];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer message to 2047 bytes.
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  WriteLogLine(buffer);
}

void LogSjis(const char* sjis_message) { WriteLogLine(internal::SjisToUtf8(sjis_message)); }

// ---- Headless controls ----------------------------------------------------------------------

namespace headless {

void SetKey(Key key, bool down) {
  using internal::KeyBit;
  State& s = S();
  if (down) {
    // A press counts only on the edge from up to down, so a key already down gives no second
    // press.
    if (!(s.keys_down & KeyBit(key))) s.keys_pending |= KeyBit(key);
    s.keys_down |= KeyBit(key);
  } else {
    s.keys_down &= ~KeyBit(key);
  }
}

void SetMouse(int x, int y, int buttons) {
  State& s = S();
  // Only buttons going from up to down in this call add a press, and bits above the two low ones
  // are dropped. Held 1, then 3, adds press bit 2.
  s.mouse_pending |= buttons & ~s.mouse_buttons & 3;
  s.mouse_x = x;
  s.mouse_y = y;
  s.mouse_buttons = buttons;
}

void SetMinimised(bool minimised) { internal::SetMinimisedState(minimised); }

void RequestQuit() { S().quit = true; }

void SetClock(uint32_t ms) { S().clock = ms; }

uint32_t ReadPixel(int x, int y) {
  // Flushes first, so the pixel reflects all drawing so far.
  internal::FlushFrame();
  State& s = S();
  if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH || s.screen.empty()) return 0;
  // The alpha byte is masked off, leaving 0xRRGGBB. A point off the screen gives 0.
  return s.screen[static_cast<size_t>(y) * kScreenW + x] & 0xFFFFFFu;
}

const std::vector<SoundEvent>& SoundEvents() { return S().sound_events; }
void ClearSoundEvents() { S().sound_events.clear(); }
// Init resets this to -1.
void SetMoviePressAfterFrames(int frames) { S().movie_press_after = frames; }

}  // namespace headless

}  // namespace platform
