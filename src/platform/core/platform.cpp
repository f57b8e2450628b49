// The platform's start and stop, and the calls every back end answers the
// same way through its devices: the frame, the window's title and cursor,
// the pointer, the keys, the clock and the background colour.
#include <algorithm>

#include "platform/core/text.h"
#include "platform/core/sound.h"
#include "platform/core/picture_table.h"
#include "platform/core/devices.h"
#include "platform/core/frame.h"
#include "platform/core/log_file.h"
#include "platform/core/save_lock.h"
#include "platform/core/state.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace platform {
namespace internal {

// Made on first call and shared by every function in this file; Init resets its fields rather than
// making a new State.
State& S() {
  static State state;
  return state;
}

Devices& D() {
  static Devices devices;
  return devices;
}

// Each key is one bit of the 32-bit masks, so Key::kCount must stay at most 32; a key outside
// 0..kCount-1 gives 0, so it is never recorded and never reads as pressed.
uint32_t KeyBit(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < static_cast<int>(Key::kCount) ? 1u << i : 0u;
}

// A press is recorded only on the change from up to down, so repeated downs while held add
// nothing. A release clears only the held bit, so a press and release between two ProcessMessages
// calls still shows in keys_pending.
void KeyEvent(Key key, bool down) {
  State& s = S();
  if (down) {
    if (!(s.keys_down & KeyBit(key))) s.keys_pending |= KeyBit(key);
    s.keys_down |= KeyBit(key);
  } else {
    s.keys_down &= ~KeyBit(key);
  }
}

// Only the low two bits, two buttons, are kept; they wait in mouse_pending until ProcessMessages
// moves them to the frame.
void ButtonsPressed(int bits) { S().mouse_pending |= bits & 3; }

void DropPendingMousePresses() { S().mouse_pending = 0; }

// Sounds are paused or resumed only on a real change, so a repeated report of the same state does
// nothing.
void SetMinimisedState(bool minimised) {
  State& s = S();
  if (s.minimised == minimised) return;
  s.minimised = minimised;
  PauseSounds(minimised);
}

// Fits the logical screen into the window at its own aspect ratio, centred. Comparing ww *
// kScreenH with wh * kScreenW in 64 bits needs no division and cannot overflow; a relatively wider
// window gets full height and bars at the sides. If the screen were 640 by 480, a 1920 by 1080
// window gives 1920 * 480 >= 1080 * 640, so h = 1080, w = 1440, x = 240, y = 0.
void Letterbox(int ww, int wh, int* x, int* y, int* w, int* h) {
  // A window with no area maps to the logical screen itself at the origin.
  if (ww <= 0 || wh <= 0) {
    *x = *y = 0;
    *w = kScreenW;
    *h = kScreenH;
    return;
  }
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

// False for a point in the bars or outside the window; the min keeps the scaled position from
// reaching kScreenW or kScreenH.
bool WindowToLogical(int ww, int wh, int wx, int wy, int* lx, int* ly) {
  int vx, vy, vw, vh;
  Letterbox(ww, wh, &vx, &vy, &vw, &vh);
  if (vw <= 0 || vh <= 0 || wx < vx || wy < vy || wx >= vx + vw || wy >= vy + vh) return false;
  *lx = std::min(static_cast<int>(static_cast<int64_t>(wx - vx) * kScreenW / vw), kScreenW - 1);
  *ly = std::min(static_cast<int>(static_cast<int64_t>(wy - vy) * kScreenH / vh), kScreenH - 1);
  return true;
}

void StoreSettings() { SaveSettings(S().settings); }

}  // namespace internal

using internal::D;
using internal::S;
using internal::State;

// Calling Shutdown first lets a second Init start from nothing.
bool Init(const Config& config) {
  Shutdown();
  State& s = S();
  s.game_dir = config.game_dir.empty() ? "." : config.game_dir;
  s.layout = config.layout;
  // One game per save folder, held for the whole run: a second start on the
  // same folder stops here, before it writes anything (its log included).
  s.already_running =
      config.backend == Backend::kWindow && !internal::HoldSaveFolder(PlayerFolder(PlayerFile::kSave));
  // Returning here leaves initialised false, so a later Shutdown does nothing; AlreadyRunning
  // tells the caller why Init failed.
  if (s.already_running) return false;
  s.quit = false;
  s.minimised = false;
  s.draw_target = 0;
  s.keys_down = s.keys_pending = s.keys_frame = 0;
  s.mouse_pending = s.mouse_frame = 0;
  s.blend_alpha = 255;
  s.background = 0xFF000000u;
  s.screen.assign(static_cast<size_t>(internal::kScreenW) * internal::kScreenH, 0xFF000000u);

  internal::OpenLog();
  if (s.title_utf8.empty()) s.title_utf8 = "polonga";
  s.settings = LoadSettings();

  D() = internal::MakeDevices(config.backend);
  s.initialised = true;  // from here on, Shutdown releases what was made
  // Because initialised is already set, the Shutdown after a failed Open releases the devices that
  // were made.
  if (!D().display->Open()) {
    Shutdown();
    return false;
  }
  // These start only once the display is open, and Shutdown stops them in the reverse order.
  internal::InitPictures();
  internal::InitText();
  internal::InitSound();
  return true;
}

bool AlreadyRunning() { return S().already_running; }

// The subsystems stop before the devices they may use are released.
void Shutdown() {
  State& s = S();
  if (!s.initialised) return;
  internal::ShutdownSound();
  internal::ShutdownText();
  internal::ShutdownPictures();
  D().movie.reset();
  D().pictures.reset();
  D().clock.reset();
  D().display.reset();  // the display goes last: it closes the window system
  internal::CloseLog();
  s.initialised = false;
}

// ---- Window and frame --------------------------------------------------------

void SetWindowTitle(const char* sjis_title) {
  State& s = S();
  s.title_utf8 = SjisToUtf8(sjis_title);
  if (D().display) D().display->SetTitle(s.title_utf8);
}

// Called once a frame: the pump may add presses to pending, which then become this frame's, so
// KeyPressed and the frame's mouse bits hold for exactly one frame. Returns -1 once a quit was
// asked for.
int ProcessMessages() {
  State& s = S();
  if (s.initialised) D().display->Pump();
  s.keys_frame = s.keys_pending;
  s.keys_pending = 0;
  s.mouse_frame = s.mouse_pending;
  s.mouse_pending = 0;
  return s.quit ? -1 : 0;
}

void SetBackgroundColour(int r, int g, int b) {
  S().background = 0xFF000000u | (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
                   (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
                   static_cast<uint32_t>(std::clamp(b, 0, 255));
}

void ClearScreen() { internal::RecordClear(S().background); }

// FlushFrame draws what was recorded; the display is told whether anything changed.
void Present() {
  const bool changed = internal::FlushFrame();
  if (S().initialised) D().display->Show(changed);
}

void ShowCursor(bool visible) {
  if (D().display) D().display->ShowCursor(visible);
}

bool IsMinimised() { return S().minimised; }

bool OfferPicture(const std::string& path) { return D().display && D().display->OfferPicture(path); }

bool OffersPictures() { return D().display && D().display->OffersPictures(); }

// ---- Mouse and keys ---------------------------------------------------------------

void GetMousePosition(int* x, int* y) {
  int lx = 0, ly = 0, held = 0;
  if (D().display) D().display->Pointer(&lx, &ly, &held);
  if (x) *x = lx;
  if (y) *y = ly;
}

// Held buttons plus this frame's presses, so a click shorter than a frame still reads as pressed.
int GetMouseButtons() {
  int x = 0, y = 0, held = 0;
  if (D().display) D().display->Pointer(&x, &y, &held);
  return held | S().mouse_frame;
}

bool KeyPressed(Key key) { return (S().keys_frame & internal::KeyBit(key)) != 0; }

// A key pressed and released within one frame still counts as held for that frame.
bool KeyHeld(Key key) { return ((S().keys_down | S().keys_frame) & internal::KeyBit(key)) != 0; }

// ---- Clock -------------------------------------------------------------------------

uint32_t Milliseconds() { return D().clock ? D().clock->Now() : 0; }

// Without a clock, both sleeps return at once.
void Sleep1ms() {
  if (D().clock) D().clock->SleepUntil(D().clock->Now() + 1);
}

void SleepUntil(uint32_t deadline) {
  if (D().clock) D().clock->SleepUntil(deadline);
}

// ---- Controls every back end shares (tests, replay tool) ----------------------------

namespace headless {

void SetKey(Key key, bool down) { internal::KeyEvent(key, down); }

void SetMinimised(bool minimised) { internal::SetMinimisedState(minimised); }

void RequestQuit() { S().quit = true; }

// Flushes first so that recorded drawing is in the screen; returns the RGB with alpha dropped, and
// 0 outside the screen or before Init.
uint32_t ReadPixel(int x, int y) {
  internal::FlushFrame();
  State& s = S();
  if (x < 0 || y < 0 || x >= internal::kScreenW || y >= internal::kScreenH || s.screen.empty()) return 0;
  return s.screen[static_cast<size_t>(y) * internal::kScreenW + x] & 0xFFFFFFu;
}

}  // namespace headless

}  // namespace platform
