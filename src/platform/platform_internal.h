// Shared state of the platform layer's pieces (window, pictures, text, sound,
// movie). Only src/platform includes this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/sjis.h"
#include "platform/platform.h"
#include "platform/settings.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::internal {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

// A picture ready to draw: per row the runs of visible pixels, and only the
// visible pixels themselves, premultiplied 0xAARRGGBB, run after run (fully
// transparent pixels are neither kept nor touched; opaque runs are copied,
// translucent runs blended; a run of one colour keeps it once).
struct Picture {
  struct Run {
    int32_t x;
    int32_t len;
    uint16_t opaque;
    uint16_t solid;   // all `len` pixels are the one pixel at px[offset]
    uint32_t offset;  // index of the run's first pixel in px
  };
  int w = 0;
  int h = 0;
  bool opaque = false;  // every pixel is fully opaque
  bool stale = false;   // an off-screen picture drawn into since it was packed
  std::vector<uint32_t> px;
  std::vector<Run> runs;
  std::vector<uint32_t> row_first;  // h + 1 entries: runs of row y are [row_first[y], row_first[y+1])
};

using Frames = std::vector<std::unique_ptr<Picture>>;
// Room for decoded pixels, kept from one picture to the next by whoever
// decodes many in a row.
struct Scratch {
  std::unique_ptr<uint32_t[]> px;
  size_t size = 0;
  uint32_t* Get(size_t n);  // at least n pixels, their values undefined
};
// Decodes a picture file into one picture (total 0) or into the frames of a
// grid. With `log`, a failure writes one log line; without, it may run on any
// thread, and reads only what the direct PNG reader takes. `scratch`, when
// given, holds the decoded rows.
bool DecodeFrames(const char* game_path, int total, int across, int down, int w, int h, bool log,
                  Frames* frames, Scratch* scratch = nullptr);
// The same through SDL_image alone (every kind of picture file it reads);
// DecodeFrames reads plain RGB and RGBA PNGs itself, band by band.
bool DecodeFramesSdl(const char* game_path, int total, int across, int w, int h, bool log, Frames* frames);
// Takes the frames prefetched for exactly this file and grid, if any.
bool TakePrefetched(const char* game_path, int total, int across, int down, int w, int h,
                    Frames* frames);

// The picture as w x h premultiplied pixels (0 where transparent).
std::vector<uint32_t> Unpack(const Picture& picture);
// Converts straight-alpha ARGB pixels (colour key applied) to a picture.
std::unique_ptr<Picture> MakePicture(int w, int h, const uint32_t* argb, int stride_pixels,
                                     bool apply_colour_key);
// Lays `src` over `dst` with its top-left at (x, y) inside `dst` (source-over,
// clipped), then rebuilds the runs of `dst`.
void Compose(Picture* dst, const Picture& src, int x, int y);
// A rectangle of pixels: columns x0..x1-1, rows y0..y1-1.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
  bool Contains(const Rect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  Rect Meet(const Rect& o) const;  // the common part
  Rect Join(const Rect& o) const;  // the smallest rectangle holding both
};
// Where draws go: the logical screen, or the off-screen picture chosen with
// SetDrawTarget. Premultiplied 0xAARRGGBB, `w` pixels a row. Draws touch
// only the pixels inside `clip`.
struct Target {
  uint32_t* px = nullptr;
  int w = 0;
  int h = 0;
  Rect clip;
};
Target DrawTarget();
// Whether drawing steps eight pixels at a time: on where the processor has
// AVX2 (the pixels are the same either way; a test turns it off to compare).
bool& WideSpans();
// Draws a picture onto the draw target at the current blend level.
void Blit(const Picture& picture, int x, int y);
void BlitStretched(const Picture& picture, int x1, int y1, int x2, int y2);

struct State {
  bool initialised = false;
  Backend backend = Backend::kHeadless;
  std::string game_dir = ".";
  Layout layout = Layout::kPortable;
  FILE* log = nullptr;
  Settings settings;  // in force; written to settings.ini on every change
  bool minimised = false;
  bool size_dirty = false;          // the window size changed and is not written yet
  uint32_t size_changed_ms = 0;

  // Logical screen, 0xFFRRGGBB.
  std::vector<uint32_t> screen;
  uint32_t background = 0xFF000000u;
  int blend_alpha = 255;
  int draw_target = 0;  // picture handle draws go into; 0 the logical screen
  Rect screen_clip{0, 0, kScreenW, kScreenH};  // the part of the screen draws may touch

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

// The bit of a key in State's key masks (0 for Key::kCount and beyond).
uint32_t KeyBit(Key key);

// The whole of a file of at most `limit` bytes; false (and `bytes` empty)
// when it cannot be read, is empty or is larger.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);


// Makes a file written at `temp` the file at `path` as one step: flushes it
// to the disk and renames it over the old one. On failure the temporary file
// is removed, the old file stays as it was, and false is returned.
bool CommitFile(const std::string& temp, const std::string& path);
// A temporary name beside `path`, unique to this process.
std::string TempNameFor(const std::string& path);
// The frame's draw commands (see picture.cpp). Draw calls record; FlushFrame
// draws onto the screen what was recorded and not yet drawn, and returns
// false when nothing changed on the screen (a frame equal to the one shown is
// not drawn again). ForgetFrame tells that the screen was written directly.
void RecordClear(uint32_t background);
void RecordText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour);
bool FlushFrame();
void ForgetFrame();
// Draws text onto the draw target at once, at the current blend level.
void DrawTextNow(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour);
// The picture a text is drawn as (made on first use, then kept in the back
// end's cache while used) and its row offset from the text's point: nullptr
// for no text or no such font. The pointer holds until the next call.
const Picture* TextPicture(int font, const char* sjis, uint32_t colour, uint32_t edge_colour, int* dy);

// Writes w x h opaque pixels to a new PNG file at `path` (an RGB PNG);
// false when it cannot be written, with errno set when the system said why.
bool WritePngFile(const std::string& path, int w, int h, const uint32_t* px);

// Sub-module life cycle, called by Init/Shutdown.
void InitPictures();
void ShutdownPictures();
void InitText();
void ShutdownText();
void InitSound();
void ShutdownSound();
// Pauses every sound (music and effects) or lets them go on.
void PauseSounds(bool paused);
// Writes the settings in force to settings.ini.
void StoreSettings();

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
