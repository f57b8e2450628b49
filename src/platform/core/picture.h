// Pictures of the software compositor: decoded once, premultiplied and
// packed into runs, then drawn by the blits onto the draw target (the
// logical screen or an off-screen picture).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/pixels.h"
#include "platform/core/state.h"

namespace platform::internal {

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
  bool opaque = false;   // every pixel is fully opaque
  bool stale = false;    // an off-screen picture drawn into since it was packed
  bool coming = false;   // its file has not arrived yet (see FileComing): draws nothing
  bool waiting = false;  // its file is here, not decoded yet (Devices::decode_when_needed)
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

// ---- Packing (picture_pack.cpp) -----------------------------------------------
constexpr uint32_t kColourKey = 0xFFFFFEu;
// Straight-alpha 0xAARRGGBB as premultiplied; the colour key, when asked,
// fully transparent.
inline uint32_t Premultiplied(uint32_t s, bool apply_colour_key) {
  const uint32_t a = s >> 24;
  if (a == 0 || (apply_colour_key && (s & 0xFFFFFFu) == kColourKey)) return 0;
  if (a == 255) return s;
  return Scale(s | 0xFF000000u, a);
}
// Packs premultiplied pixels (rows of `stride` pixels) into a picture.
std::unique_ptr<Picture> PackPicture(int w, int h, const uint32_t* premultiplied, int stride);
// Straight-alpha pixels (ABGR8888 when `swap_rb`) premultiplied into a
// picture.
std::unique_ptr<Picture> Premultiply(int w, int h, const uint32_t* pixels, int stride, bool apply_colour_key,
                                     bool swap_rb);
// Converts straight-alpha ARGB pixels (colour key applied) to a picture.
std::unique_ptr<Picture> MakePicture(int w, int h, const uint32_t* argb, int stride_pixels,
                                     bool apply_colour_key);
// The picture as w x h premultiplied pixels (0 where transparent).
std::vector<uint32_t> Unpack(const Picture& picture);
// Lays `src` over `dst` with its top-left at (x, y) inside `dst` (source-over,
// clipped), then rebuilds the runs of `dst`.
void Compose(Picture* dst, const Picture& src, int x, int y);

// ---- Decoding (picture_decode.cpp) ------------------------------------------------
// Decodes a picture file into one picture (total 0) or into the frames of a
// grid: a plain PNG by the core's own reader, any other kind through the back
// end's picture loader (Devices::pictures) where it has one. With `log`, a
// failure writes one log line; without, it may run on any thread, and reads
// only what the direct PNG reader takes. `scratch`, when given, holds the
// decoded rows.
bool DecodeFrames(const char* game_path, int total, int across, int down, int w, int h, bool log,
                  Frames* frames, Scratch* scratch = nullptr);

// ---- The picture table (pictures.cpp) ----------------------------------------------
// The picture of a handle, ready to draw (an off-screen picture drawn into
// is packed again first); nullptr for none.
const Picture* FindPicture(int handle);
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

// ---- Files still arriving ---------------------------------------------------------
// A back end that brings part of the game folder after the game has started
// (the browser's later packs) answers here whether a file not there yet is
// on its way. A picture loaded from such a file gets its handles at once and
// draws nothing until ArrivedPictures decodes it in place.
void SetFileComing(bool (*coming)(const std::string& path));
// Decodes in place the pictures whose files have arrived (with
// Devices::decode_when_needed: leaves them to be decoded when needed), and,
// once nothing more is coming, tries the rest, which then log as missing;
// the next frame is drawn in full.
void ArrivedPictures();
// True when a picture still to come was drawn on the screen since the last
// call (the frame lacks it).
bool TakeDrewComingPicture();

// ---- Decoding when needed ---------------------------------------------------------
// With Devices::decode_when_needed, a picture file that opens as a plain PNG
// large enough for its grid gets its handles at load and is decoded in place,
// under the same handles, when a picture of it is first drawn, measured or
// saved; a file whose data turns out damaged then draws nothing, with one
// log line. What a frame shows is the same as with decoding at load.
// Decodes about `pixels` more pixels of the waiting files, the one loaded
// longest ago first; true while more wait. For the time between frames.
bool DecodeSparePicture(int64_t pixels);

// ---- Blits (blit.cpp) ---------------------------------------------------------
// Draws a picture onto the draw target at the current blend level.
void Blit(const Picture& picture, int x, int y);
void BlitStretched(const Picture& picture, int x1, int y1, int x2, int y2);

// ---- Text (text.cpp) ------------------------------------------------------------
// The picture a text is drawn as (made on first use, then kept in the glyph
// cache while used) and its row offset from the text's point: nullptr for no
// text or no such font. The pointer holds until the next call.
const Picture* TextPicture(int font, const char* sjis, uint32_t colour, uint32_t edge_colour, int* dy);
// Draws text onto the draw target at once, at the current blend level.
void DrawTextNow(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour);

// ---- Life cycle -----------------------------------------------------------------
void InitPictures();
void ShutdownPictures();
void InitText();
void ShutdownText();
void InitSound();
void ShutdownSound();

}  // namespace platform::internal
