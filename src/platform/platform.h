// The platform layer: everything the game needs from the machine, by role.
//
// Window, drawing, text, sound, movie, mouse, clock, random numbers, the log
// and asset paths. Three back ends stand behind this one interface:
//   - Window: a real 1280 x 720 window (SDL2), scaled with its aspect kept.
//   - Headless: the same drawing into an off-screen 1280 x 720 surface, no
//     audio device (sounds are recorded), a simulated clock and a scripted
//     mouse. Tests, the replay tool and the benchmarks use it.
//   - Web: the same drawing shown on a page's canvas, in a browser
//     (src/platform/web, built by web/CMakeLists.txt).
// Nothing outside src/platform knows which library draws or plays.
//
// The back end is chosen at Init (Config::backend; MakeDevices in
// core/devices.h makes its devices). The services of the system the game is
// built for are chosen by the build instead: each edition links its own
// definition of MsSinceProcessStart and ProcessCpuMs below, of SystemLanguage
// (settings.h) and of LocateGame, ExecutablePath and where an installed
// game's files go (paths.h); README's tour of the code lists them all.
//
// Handles (pictures, fonts, sounds) are positive integers; 0 means "empty":
// drawing, playing or deleting an empty handle does nothing. Loaders return -1
// on failure. Texts handed to the text calls are Shift-JIS (CP932) bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/random.h"  // RandomInt, SeedRandomInt

namespace platform {

// kWeb: the game in a web browser (WebAssembly), built by web/CMakeLists.txt.
enum class Backend { kWindow, kHeadless, kWeb };

// Where the player's files go (see platform/paths.h).
enum class Layout { kPortable, kInstalled };

struct Config {
  Backend backend = Backend::kWindow;
  // Folder that holds the assets; every game path resolves against it, but
  // for those under data\savedata, which resolve into the save folder.
  std::string game_dir = ".";
  // Portable: the player's files (save, log, ...) live beside the assets.
  Layout layout = Layout::kPortable;
};

// Starts the chosen back end. Returns false when it cannot start (no display
// for the window back end); the caller then exits with code 1. The window
// back end first takes the save folder for this run: while another game
// holds it, Init writes nothing and returns false with AlreadyRunning() true
// (the caller tells the player and exits with code 0).
bool Init(const Config& config);
bool AlreadyRunning();
// Tells the player something before the game has a window: a message box
// on the desktop (standard error where none can be shown). Shift-JIS.
void TellPlayer(const std::string& sjis);
// Releases every handle and the back end. Safe to call twice.
void Shutdown();

// ---- Window and frame ------------------------------------------------------
void SetWindowTitle(const char* sjis_title);
// Handles pending window events (resize, full-screen toggle with Alt+Enter or
// F11). Returns -1 once the window was closed (or a quit was requested), else 0.
int ProcessMessages();
void SetBackgroundColour(int r, int g, int b);
// Clears the logical screen to the background colour.
void ClearScreen();
// Shows the logical screen (letterboxed in the window). A frame equal to the
// one on show is neither drawn nor sent again.
void Present();
void ShowCursor(bool visible);
// True while the window is minimised (headless: while SetMinimised says so).
// Meanwhile every sound is paused; it goes on when the window comes back.
bool IsMinimised();

// ---- Mouse -------------------------------------------------------------------
// Where the pointer is reported while it lies in a letterbox bar around the
// picture: far outside the screen, so outside every button and tile.
constexpr int kPointerOutside = -100000;
// Pointer position in logical 1280 x 720 pixels (mapped back from the window),
// or (kPointerOutside, kPointerOutside) in a letterbox bar.
void GetMousePosition(int* x, int* y);
// Button bits: bit 0 left, bit 1 right. A button reads as held while it is
// down, and in the one frame (from one ProcessMessages to the next) after it
// went down, even when it was released before that frame: a press and release
// between two frames (a touchpad tap) is one click.
int GetMouseButtons();

// ---- Keyboard ----------------------------------------------------------------
// The keys the game answers to (F11 and Alt+Enter stay the platform's own).
enum class Key : int {
  kEscape,
  kLeft,
  kRight,
  kUp,
  kDown,
  kSpace,
  kEnter,       // Return or keypad Enter, without Alt
  kMute,        // M
  kVolumeDown,  // minus (main or keypad)
  kVolumeUp,    // plus or '=' (main or keypad)
  kScreenshot,  // F12
  kHelp,        // F1
  kRecords,     // R
  kCount
};
// True during the one frame (from one ProcessMessages to the next) after the
// key went down; a press and release between two frames still counts once.
// Key repeat does not count.
bool KeyPressed(Key key);
// True while the key is held, and in the frame of a press.
bool KeyHeld(Key key);

// ---- Pictures ----------------------------------------------------------------
// Pixels of the colour key (255, 255, 254) are transparent in every draw; PNG
// alpha is honoured as well.
int LoadPicture(const char* game_path);  // handle or -1
// Cuts the picture into `total` frames of w x h, numbered left to right then
// top to bottom, writing one handle per frame to out_handles[0 .. total-1].
// The last row may be incomplete. Returns 0, or -1 on failure (nothing
// written): a missing or corrupt file, a bad grid (total above across x down,
// a size of 0), or a frame asked for that does not lie inside the picture.
int LoadDividedPicture(const char* game_path, int total, int across, int down, int w, int h,
                       int32_t* out_handles);
// Decodes these files on every core ahead of their loads: a LoadPicture
// (total 0) or LoadDividedPicture with the same path and grid that follows
// takes its decoded frames at once; otherwise it loads as always. Frames not
// taken are dropped by the next call. Handles are still given by the loads,
// in their order.
struct PictureFile {
  const char* path;
  int total, across, down, w, h;
};
void PrefetchPictures(const PictureFile* files, int count);
void DeletePicture(int handle);
// False (and 0 x 0) for an empty or unknown handle.
bool GetPictureSize(int handle, int* w, int* h);
// Draws with the top-left corner at (x, y).
void DrawPicture(int x, int y, int handle);
// Draws stretched into the rectangle from (x1, y1) to (x2, y2), exclusive
// (nearest pixel, sampled at pixel centres). An empty or inverted rectangle
// draws nothing.
void DrawPictureStretched(int x1, int y1, int x2, int y2, int handle);
// An off-screen picture of w x h (each 1..8192) filled with an opaque
// colour, for drawing something larger than the screen. Handle or -1.
int CreateCanvas(int w, int h, int r, int g, int b);
// Draws (pictures and text) go into that picture from now on; 0, or a handle
// that is not a picture, selects the logical screen again. ClearScreen and
// Present always work on the screen.
void SetDrawTarget(int handle);
// Writes a picture (0: the logical screen as last drawn) as an RGB PNG file,
// whole: a temporary file beside it, flushed, renamed over. False, with one
// log line, when it cannot be written.
bool SavePicturePng(int handle, const std::string& path);
// A PNG file the game wrote (a postcard), handed to the player where the
// player cannot open the folder it is in: a browser downloads it. False, and
// nothing done, where the folder is the player's own (the desktop).
bool OfferPicture(const std::string& path);
// True where OfferPicture hands pictures over.
bool OffersPictures();
// Opacity of the following draws, clamped to 0..255 (the fade).
void SetBlendAlpha(int level);
void SetBlendNone();

// ---- Text --------------------------------------------------------------------
// Creates the game's rounded typeface at `size` pixels with a 1 px edge.
// Returns a handle (> 0) or -1. `thickness` has no effect (one weight).
// The face is the one shipped in the game folder (font\MPLUSRounded1c-Medium.ttf);
// without it the installed "Rounded Mplus 1c" Medium, and without that
// "M PLUS 1" Medium (logged once); with none of them, -1 (logged once).
int CreateFont(int size, int thickness);
// True when the font's face has a glyph of its own for the Unicode code point
// (a character without one is drawn as the face's empty box).
bool FontHasGlyph(int font, uint32_t codepoint);
int GetFontSize(int font);  // the size it was created with; 0 for an empty handle
uint32_t ColourValue(int r, int g, int b);
// Draws one line of Shift-JIS text with its top-left at (x, y) in `colour`
// with an edge of `edge_colour`: the text cell is `size` rows tall from y, the
// edge starts at x. Invalid Shift-JIS bytes are drawn as '?'.
void DrawText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour);
// Pixel width of the text as drawn, edge included (0 for an empty font).
int GetTextWidth(int font, const char* sjis);
// Copies the NUL-terminated Shift-JIS text `src` into dst[dst_size], cutting
// it at a character boundary so that the result (with its NUL) fits.
void CopySjisBounded(char* dst, size_t dst_size, const char* src);

// ---- Sound -------------------------------------------------------------------
// Without an audio device (window back end) the game runs silently: loads of
// existing files still give handles, plays do nothing, nothing counts as
// playing.
int LoadSound(const char* game_path);  // short effect, decoded in memory; handle or -1
// Long music, streamed while it plays; handle or -1. One music plays at a
// time: playing a music stops the one that played.
int LoadMusic(const char* game_path);
// Plays from the start, once or looped, in the background.
void PlaySound(int handle, bool loop);
void StopSound(int handle);
// 1 playing, 0 not, -1 for an empty or unknown handle.
int IsSoundPlaying(int handle);
void DeleteSound(int handle);
// The player's volume of music and effects together, 0 (silent) .. 10 (full),
// and the mute switch. Both are kept in the settings file.
constexpr int kMaxVolume = 10;
// The gain (0..1) of a volume step: 0 silent, then equal steps of
// kVolumeStepDb decibels up to 1 at kMaxVolume, so that each step sounds as
// much louder as the one before.
constexpr double kVolumeStepDb = 3.0;
double VolumeGain(int level);
void SetVolume(int level);  // clamped to 0 .. kMaxVolume
int Volume();
void SetMuted(bool muted);
bool IsMuted();

// ---- Movie -------------------------------------------------------------------
// Plays a movie with its sound full screen and returns when it ends, when a
// key or mouse button is pressed that was not held when it started, or when
// the window is closed (the next ProcessMessages then returns -1).
// Returns the number of video frames shown (headless: decoded), or -1 when the
// file is missing or cannot be decoded (nothing is played), with one log line.
int PlayMovie(const char* game_path);

// ---- Clock -------------------------------------------------------------------
uint32_t Milliseconds();  // wraps at 2^32
void Sleep1ms();
// Sleeps until Milliseconds() reaches `deadline` (a deadline up to 2^31 ms
// behind counts as passed); returns at once when it has.
void SleepUntil(uint32_t deadline);

// ---- Process -----------------------------------------------------------------
// Figures for the log's start-up lines; each system gives them its own way
// (linux/, windows/, web/ process_times). Neither needs Init.
// Milliseconds since the process started, from the start time the system
// keeps for it (Linux counts it in 10 ms steps); where the system does not
// tell (the browser, or when it cannot be read), since the program's statics
// were made, just before main.
long long MsSinceProcessStart();
// CPU time the process has used so far, all its threads, in milliseconds; -1
// when it cannot be read. A browser tells no CPU time: there it is the time
// since the page began to load, which bounds its one thread's.
long long ProcessCpuMs();

// ---- Log ---------------------------------------------------------------------
// Appends one line to log.txt in the game folder (ASCII or UTF-8 text);
// newlines become spaces. Before Init (and after Shutdown) it goes to stderr.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends a Shift-JIS message as one UTF-8 line (newlines become spaces).
void LogSjis(const char* sjis_message);

// ---- Files -------------------------------------------------------------------
// Maps a game path ("qatu\\graphic\\etc\\kuro.data", "QATU\\UI\\...") to a
// file-system path inside the game folder: backslashes become '/', and each
// component is matched without regard to case. A component that does not exist
// is kept as written (so that files can be created); a file created later is
// found by the next call.
std::string ResolvePath(const char* game_path);
// fopen of ResolvePath(game_path).
FILE* OpenFile(const char* game_path, const char* mode);

// ---- Headless controls (tests, replay tool, benchmarks) -----------------------
namespace headless {
// The mouse state that GetMousePosition / GetMouseButtons report. A button
// that goes down counts as a press for the next ProcessMessages, as in the
// window, so SetMouse(x, y, 1) then SetMouse(x, y, 0) before a frame is a tap.
void SetMouse(int x, int y, int buttons);
// A key goes down (counted as a press by the next ProcessMessages) or up.
void SetKey(Key key, bool down);
// The window is minimised or restored (taken into account at once).
void SetMinimised(bool minimised);
// The next ProcessMessages returns -1.
void RequestQuit();
// The simulated clock: Milliseconds() returns it, Sleep1ms() advances it by 1,
// SleepUntil() moves it to the deadline.
void SetClock(uint32_t ms);
// 0xRRGGBB of a pixel of the logical screen as last drawn.
uint32_t ReadPixel(int x, int y);
bool SaveScreenshot(const char* png_path);
// How many frames were drawn onto the screen, and how many were not drawn
// again because their draw commands equalled those of the frame on show.
struct FrameCounts {
  uint64_t drawn = 0;
  uint64_t skipped = 0;
};
FrameCounts GetFrameCounts();
// With false, every frame is drawn even when it equals the one on show (the
// benchmarks measure the drawing); true again at Init.
void SetFrameSkip(bool on);
// Pictures loaded and not deleted.
size_t LivePictures();
// Every sound request, in order.
struct SoundEvent {
  uint32_t ms;       // simulated clock
  std::string path;  // game path the handle was loaded from
  std::string what;  // "play", "loop", "stop" ("pause", "resume" with no path)
};
const std::vector<SoundEvent>& SoundEvents();
void ClearSoundEvents();
// Fonts created after this call use the face in `path` (a font file; "" or
// nullptr: the game's own choice again). Lasts until the next Init.
void UseFontFile(const char* path);
// The face file the fonts of this session are created from ("" for none).
std::string FontFile();
// A movie started after this call sees a mouse press once it has decoded
// `frames` frames (-1: no press; the setting stays until changed or Init).
void SetMoviePressAfterFrames(int frames);
// While on, every text handed to DrawText is kept (Shift-JIS bytes, each
// once, in the order first drawn); turning it on empties the list.
// (core/drawn_texts.cpp)
void RecordTexts(bool on);
const std::vector<std::string>& DrawnTexts();
void NoteDrawnText(const char* sjis);
}  // namespace headless

}  // namespace platform
