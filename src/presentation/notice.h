// A short notice at the top of the screen, over every scene, that tells the
// player what the game just did for them and where (a screenshot, a
// postcard, the settings saved), or that it could not.
#pragma once

#include <cstdint>
#include <string>

struct GRAPHIC_TABLE;

// How long a notice stays on screen.
constexpr uint32_t kNoticeMs = 4000;
// How long the notice of a failed save of the town stays on screen.
constexpr uint32_t kFailedSaveNoticeMs = 8000;

// The notice on screen, if any.
struct NOTICE {
  bool shown = false;
  uint32_t since_ms = 0;
  uint32_t lasts_ms = kNoticeMs;
  std::string what;   // Shift-JIS
  std::string where;  // ASCII, as PathForScreen gives it
};

// The one place notices go: the shell owns it and draws it after the scene;
// scenes and windows are handed it to show theirs.
class NOTICE_BOARD {
 public:
  // Shows `sjis_what` with `utf8_where` (a file's path, or what a failed save
  // said; "" for none) below it for `lasts_ms` from now on, in place of any
  // notice before it.
  void Show(const char* sjis_what, const std::string& utf8_where, uint32_t lasts_ms = kNoticeMs);
  // The notice of a save that failed (`why` as the save gave it), unless
  // there is no folder to save in at all, which the town told once at its
  // start.
  void ShowSaveFailed(const std::string& why);
  // Draws the notice while its time lasts (called once a frame, after the scene).
  void Draw(GRAPHIC_TABLE* graphics);
  const NOTICE& Current() const { return notice_; }
  // Takes the notice off the screen at once.
  void Clear() { notice_ = NOTICE{}; }

 private:
  NOTICE notice_;
};

// A file-system path as text for the screen: the home folder as "~", any
// character that is not ASCII as "?", and a long path cut at its start
// ("...") to `max_chars` characters.
std::string PathForScreen(const std::string& utf8, size_t max_chars = 72);
