// The headless display, clock and controls: the mouse and the clock are set
// by the caller, frames advance the clock only when the game sleeps.
#include "platform/headless/headless.h"

#include <SDL2/SDL.h>

#include "platform/core/state.h"

namespace platform::internal {

namespace {

struct Controls {
  uint32_t clock = 0;
  int mouse_x = 0;
  int mouse_y = 0;
  int mouse_buttons = 0;
  int movie_press_after = -1;
};

Controls& C() {
  static Controls controls;
  return controls;
}

class HeadlessDisplay final : public Display {
 public:
  ~HeadlessDisplay() override {
    if (open_) SDL_Quit();
  }
  bool Open() override {
    // A fresh session: the clock, the mouse and the movie's press start over.
    C() = Controls{};
    if (SDL_Init(0) != 0) {
      Log("platform: SDL failed to start: %s", SDL_GetError());
      return false;
    }
    open_ = true;
    return true;
  }
  bool Pump() override { return false; }
  void Pointer(int* x, int* y, int* buttons) override {
    *x = C().mouse_x;
    *y = C().mouse_y;
    *buttons = C().mouse_buttons;
  }

 private:
  bool open_ = false;
};

class SimulatedClock final : public Clock {
 public:
  uint32_t Now() override { return C().clock; }
  void SleepUntil(uint32_t deadline) override {
    if (static_cast<int32_t>(deadline - C().clock) > 0) C().clock = deadline;
  }
};

}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

std::unique_ptr<Clock> MakeSimulatedClock() { return std::make_unique<SimulatedClock>(); }

int MoviePressAfterFrames() { return C().movie_press_after; }

}  // namespace platform::internal

namespace platform::headless {

void SetMouse(int x, int y, int buttons) {
  internal::Controls& c = internal::C();
  internal::ButtonsPressed(buttons & ~c.mouse_buttons & 3);
  c.mouse_x = x;
  c.mouse_y = y;
  c.mouse_buttons = buttons;
}

void SetClock(uint32_t ms) { internal::C().clock = ms; }

void SetMoviePressAfterFrames(int frames) { internal::C().movie_press_after = frames; }

}  // namespace platform::headless
