// Shared state of the platform layer's pieces (window, pictures, text, sound,
// movie). Only src/platform includes this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::internal {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

// A picture ready to draw: premultiplied 0xAARRGGBB pixels, and per row the
// runs of visible pixels (fully transparent pixels are never touched; opaque
// runs are copied, translucent runs blended).
struct Picture {
  struct Run {
    int32_t x;
    int32_t len;
    int32_t opaque;
  };
  int w = 0;
  int h = 0;
  std::vector<uint32_t> px;
  std::vector<Run> runs;
  std::vector<uint32_t> row_first;  // h + 1 entries: runs of row y are [row_first[y], row_first[y+1])
};

// Builds `runs` and `row_first` from `px`.
void BuildRuns(Picture* picture);
// Converts straight-alpha ARGB pixels (colour key applied) to a picture.
std::unique_ptr<Picture> MakePicture(int w, int h, const uint32_t* argb, int stride_pixels,
                                     bool apply_colour_key);
// Lays `src` over `dst` with its top-left at (x, y) inside `dst` (source-over,
// clipped), then rebuilds the runs of `dst`.
void Compose(Picture* dst, const Picture& src, int x, int y);
// Draws a picture onto the logical screen at the current blend level.
void Blit(const Picture& picture, int x, int y);
void BlitStretched(const Picture& picture, int x1, int y1, int x2, int y2);

struct State {
  bool initialised = false;
  Backend backend = Backend::kHeadless;
  std::string game_dir = ".";
  Layout layout = Layout::kPortable;
  FILE* log = nullptr;

  // Logical screen, 0xFFRRGGBB.
  std::vector<uint32_t> screen;
  uint32_t background = 0xFF000000u;
  int blend_alpha = 255;

  // Window back end.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::string title_utf8;
  bool quit = false;
  bool fullscreen = false;
  bool window_dirty = true;        // the next Present must send the frame
  uint32_t last_present_ms = 0;
  std::vector<uint32_t> shown;     // the frame on show

  // Keyboard: bit i is Key i.
  uint32_t keys_down = 0;      // held now
  uint32_t keys_pending = 0;   // went down since the last ProcessMessages
  uint32_t keys_frame = 0;     // went down before this frame's ProcessMessages

  // Mouse buttons (bit 0 left, bit 1 right) that went down since the last
  // ProcessMessages, and those that went down before this frame's: a press
  // that was released before the frame sampled it still reads as held in
  // that one frame.
  int mouse_pending = 0;
  int mouse_frame = 0;

  // Headless back end.
  uint32_t clock = 0;
  int mouse_x = 0;
  int mouse_y = 0;
  int mouse_buttons = 0;
  std::vector<headless::SoundEvent> sound_events;
  int movie_press_after = -1;
};

State& S();

// Shift-JIS (CP932) to UTF-8; invalid bytes become '?', never fail.
std::string SjisToUtf8(const char* sjis);

// Sub-module life cycle, called by Init/Shutdown.
void InitPictures();
void ShutdownPictures();
void InitText();
void ShutdownText();
void InitSound();
void ShutdownSound();

// Window back end: upload the logical screen and show it letterboxed.
void PresentWindow();
// Maps a point of a ww x wh window to the logical screen. False (and nothing
// written) when the point lies in a letterbox bar or outside the window.
bool WindowToLogical(int ww, int wh, int wx, int wy, int* lx, int* ly);
// Forgets the mouse presses not yet sampled (those that cut a movie short).
void DropPendingMousePresses();
// Pumps window events (used by the movie player between frames); returns true
// when a new key or mouse press was seen.
bool PumpWindowEvents();

}  // namespace platform::internal
