// The window back end's display and clock (SDL2): a 1280 x 720 window,
// resizable, showing the logical screen letterboxed with its aspect kept;
// F11 and Alt+Enter toggle full screen; the plain window's size and the
// full-screen switch are kept in the settings.
#include <SDL2/SDL.h>

#include <cstring>

#include "platform/core/devices.h"
#include "platform/core/state.h"
#include "platform/sdl/sdl.h"

namespace platform::internal {

namespace {

// True when the renderer is OpenGL rasterised by the CPU (Mesa's llvmpipe or
// softpipe).
bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const char* name = reinterpret_cast<const char*>(get_string(0x1F01 /* GL_RENDERER */));
  return name && (strstr(name, "llvmpipe") || strstr(name, "softpipe") || strstr(name, "Software"));
}

// The game's key for an SDL key, or Key::kCount for one it does not answer to.
Key GameKey(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      return Key::kEscape;
    case SDLK_LEFT:
      return Key::kLeft;
    case SDLK_RIGHT:
      return Key::kRight;
    case SDLK_UP:
      return Key::kUp;
    case SDLK_DOWN:
      return Key::kDown;
    case SDLK_SPACE:
      return Key::kSpace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::kEnter;
    case SDLK_m:
      return Key::kMute;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return Key::kVolumeDown;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return Key::kVolumeUp;
    case SDLK_F12:
      return Key::kScreenshot;
    case SDLK_F1:
      return Key::kHelp;
    case SDLK_r:
      return Key::kRecords;
    default:
      return Key::kCount;
  }
}

class SdlDisplay final : public Display {
 public:
  ~SdlDisplay() override {
    if (size_dirty_) StoreSettings();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open() override {
    State& s = S();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log("platform: cannot open a display: %s", SDL_GetError());
      return false;
    }
    // SDL falls back to drivers that show nothing; without a display the game
    // does not start (unless such a driver was asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy")) &&
        !(asked && strstr(asked, driver))) {
      Log("platform: cannot open a display (no window system found)");
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(s.title_utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               s.settings.window_width, s.settings.window_height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      Log("platform: cannot create the window: %s", SDL_GetError());
      return false;
    }
    GuardDisplayLoss(window_);
    if (MayHaveGpu(window_)) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
    } else {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (renderer_ && IsSoftwareGl(renderer_)) {
      // OpenGL drawn by the CPU (a display without a GPU) costs far more than
      // SDL's own software path straight into the window's shared memory.
      SDL_DestroyRenderer(renderer_);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = nullptr;
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      Log("platform: cannot create a renderer: %s", SDL_GetError());
      return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenW,
                                 kScreenH);
    if (!texture_) {
      Log("platform: cannot create the screen texture: %s", SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // the screen is opaque
    if (s.settings.fullscreen) {
      fullscreen_ = true;
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return true;
  }

  void SetTitle(const std::string& utf8) override {
    if (window_) SDL_SetWindowTitle(window_, utf8.c_str());
  }

  bool Pump() override {
    State& s = S();
    bool pressed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          s.quit = true;
          break;
        case SDL_AUDIODEVICEREMOVED:
          // The sound server went away: the game goes on without sound.
          if (!e.adevice.iscapture) Log("platform: the sound device went away; the game goes on silently");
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
          dirty_ = true;
          break;
        case SDL_KEYDOWN: {
          const SDL_Keycode k = e.key.keysym.sym;
          const bool toggle =
              k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
          if (toggle) {
            if (!e.key.repeat) ToggleFullscreen();
          } else if (!e.key.repeat) {
            pressed = true;
            const Key key = GameKey(e.key.keysym);
            if (key != Key::kCount) KeyEvent(key, true);
          }
          break;
        }
        case SDL_KEYUP: {
          const Key key = GameKey(e.key.keysym);
          if (key != Key::kCount) KeyEvent(key, false);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
          pressed = true;
          if (e.button.button == SDL_BUTTON_LEFT) ButtonsPressed(1);
          if (e.button.button == SDL_BUTTON_RIGHT) ButtonsPressed(2);
          break;
        default:
          break;
      }
    }
    // The window's size is written once it has stopped changing for half a
    // second.
    if (size_dirty_ && SDL_GetTicks() - size_changed_ms_ >= 500) {
      size_dirty_ = false;
      StoreSettings();
    }
    return pressed;
  }

  void DiscardEvents() override {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  }

  // An unchanged frame is not sent again, unless the window changed or a
  // second has passed.
  void Show(bool changed) override {
    const State& s = S();
    if (!renderer_ || !texture_) return;
    const uint32_t now = SDL_GetTicks();
    if (!changed && !dirty_ && now - last_present_ms_ < 1000) return;
    if (!dirty_ && now - last_present_ms_ < 1000 && shown_ == s.screen) return;
    shown_ = s.screen;
    dirty_ = false;
    last_present_ms_ = now;
    SDL_UpdateTexture(texture_, nullptr, s.screen.data(), kScreenW * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_Rect dst;
    Letterbox(ow, oh, &dst.x, &dst.y, &dst.w, &dst.h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  void ShowCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void Pointer(int* x, int* y, int* buttons) override {
    int mx = 0, my = 0, ww = 0, wh = 0;
    const uint32_t b = SDL_GetMouseState(&mx, &my);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (!WindowToLogical(ww, wh, mx, my, x, y)) *x = *y = kPointerOutside;
    *buttons = ((b & SDL_BUTTON_LMASK) ? 1 : 0) | ((b & SDL_BUTTON_RMASK) ? 2 : 0);
  }

 private:
  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    dirty_ = true;
    S().settings.fullscreen = fullscreen_;
    size_dirty_ = false;
    StoreSettings();
  }

  // The size of a plain window (not full screen, not maximised) is kept.
  void NoteWindowSize() {
    State& s = S();
    const uint32_t flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                 SDL_WINDOW_MINIMIZED)) {
      return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindowSide || h > kMaxWindowSide) return;
    if (w == s.settings.window_width && h == s.settings.window_height) return;
    s.settings.window_width = w;
    s.settings.window_height = h;
    size_dirty_ = true;
    size_changed_ms_ = SDL_GetTicks();
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool fullscreen_ = false;
  bool dirty_ = true;  // the next Show must send the frame
  uint32_t last_present_ms_ = 0;
  std::vector<uint32_t> shown_;  // the frame on show
  bool size_dirty_ = false;      // the window size changed and is not written yet
  uint32_t size_changed_ms_ = 0;
};

class SdlClock final : public Clock {
 public:
  uint32_t Now() override { return SDL_GetTicks(); }
  void SleepUntil(uint32_t deadline) override {
    // One sleep to the deadline (wrap-safe); woken early, sleep the rest.
    for (;;) {
      const int32_t left = static_cast<int32_t>(deadline - SDL_GetTicks());
      if (left <= 0) return;
      SDL_Delay(static_cast<uint32_t>(left));
    }
  }
};

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay() { return std::make_unique<SdlDisplay>(); }

std::unique_ptr<Clock> MakeSdlClock() { return std::make_unique<SdlClock>(); }

}  // namespace platform::internal
