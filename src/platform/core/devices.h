// The devices a back end gives the platform core: a display with its input,
// a clock, a glyph rasteriser, an audio output, a movie player and a loader
// of the picture files the core's own PNG reader does not take. The core
// does everything else once (handles, drawing, the glyph cache, volume, the
// log, settings, paths); each back end (sdl/, headless/, web/) is a small
// set of these, and MakeDevices is the one place that chooses them.
// What is a service of the system rather than a device (the system language,
// where files go, the process's times, the installed face, the GPU probe) is
// not chosen here: each edition links its own definition of those functions
// (linux/, posix/, windows/, web/; README's tour of the code lists them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/picture.h"
#include "platform/platform.h"

namespace platform::internal {

class Display {
 public:
  virtual ~Display() = default;
  // False when there is no display to open (the game then exits with code 1).
  virtual bool Open() = 0;
  virtual void SetTitle(const std::string& /*utf8*/) {}
  // Takes the pending events: keys and buttons go to KeyEvent and
  // ButtonsPressed, a close sets State::quit. True when a key or button went
  // down.
  virtual bool Pump() = 0;
  // Forgets the events not yet taken (presses made before a movie started).
  virtual void DiscardEvents() {}
  // Shows the logical screen; `changed` is false when it equals the frame
  // shown last.
  virtual void Show(bool /*changed*/) {}
  virtual void ShowCursor(bool /*visible*/) {}
  // The pointer in logical pixels (kPointerOutside outside the picture) and
  // the buttons held now.
  virtual void Pointer(int* x, int* y, int* buttons) = 0;
  // A log line, for a back end whose player reads a console of its own.
  virtual void Echo(const std::string& /*line*/) {}
  // Hands a picture file to the player (OfferPicture); false where the
  // player opens its folder instead.
  virtual bool OfferPicture(const std::string& /*path*/) { return false; }
  virtual bool OffersPictures() const { return false; }
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Now() = 0;  // milliseconds, wrapping at 2^32
  // Returns once Now() has reached the deadline (wrap-safe).
  virtual void SleepUntil(uint32_t deadline) = 0;
};

class GlyphRasteriser {
 public:
  virtual ~GlyphRasteriser() = default;
  virtual void Open() {}
  // The game's face at `size` pixels: an id for the calls below, or -1
  // (logged).
  virtual int OpenFont(int size) = 0;
  virtual void CloseFont(int id) = 0;
  // The text with its 1 px edge in one picture, and the rows from the text
  // cell's top to the picture's top (nullptr for no pixels).
  virtual std::unique_ptr<Picture> Render(int id, const std::string& utf8, uint32_t colour, uint32_t edge,
                                          int* dy) = 0;
  virtual int Width(int id, const std::string& utf8) = 0;
  virtual bool HasGlyph(int id, uint32_t codepoint) = 0;
  // The face file fonts are opened from ("" for none, or none to tell), and
  // another one for the fonts opened after the call ("": the game's own).
  virtual std::string FaceFile() { return ""; }
  virtual void UseFaceFile(const std::string& /*path*/) {}
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the sound device; without one the game plays silently (one log
  // line): loads of existing files still succeed, nothing counts as playing.
  virtual void Open() {}
  // Prepares the file at `path` for `handle`; false (with one log line) when
  // it cannot be played. `game_path` names it in records and streams.
  virtual bool Load(int handle, const std::string& path, const std::string& game_path, bool music) = 0;
  // Plays from the start; a music replaces the music that played.
  virtual void Play(int handle, bool loop) = 0;
  virtual void Stop(int handle) = 0;
  virtual bool Playing(int handle) = 0;
  virtual void Delete(int handle) = 0;
  // The gain of music and effects together, 0 (silent or muted) .. 1 (full),
  // as VolumeGain gives it for the player's volume.
  virtual void SetGain(double gain) = 0;
  virtual void Pause(bool paused) = 0;
};

class MoviePlayer {
 public:
  virtual ~MoviePlayer() = default;
  // See PlayMovie: frames shown (or decoded), or -1 with one log line.
  virtual int Play(const std::string& path) = 0;
};

class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  // Decodes a picture file of any kind the loader reads into one picture
  // (total 0) or the frames of a grid, as DecodeFrames does; false, with one
  // log line, when it cannot. Called on the caller's thread only.
  virtual bool Decode(const char* game_path, int total, int across, int w, int h, Frames* frames) = 0;
};

struct Devices {
  std::unique_ptr<Display> display;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<GlyphRasteriser> glyphs;
  std::unique_ptr<AudioOutput> audio;
  std::unique_ptr<MoviePlayer> movie;
  // Empty where the back end reads no other picture files: only the plain
  // PNGs of the core's own reader load then.
  std::unique_ptr<PictureLoader> pictures;
  // Threads besides the caller's that may decode pictures at start.
  unsigned decode_threads = 0;
  // Pictures are decoded when first needed, or earlier in spare time
  // (DecodeSparePicture), not when loaded: a back end without threads shows
  // its first frame without waiting for every picture of the scene.
  bool decode_when_needed = false;
};

// The devices in use (all empty outside Init .. Shutdown).
Devices& D();
// The back end's devices, made by the build's one chooser. Nothing is opened
// yet; the display opens in Init.
Devices MakeDevices(Backend backend);

}  // namespace platform::internal
