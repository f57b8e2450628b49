/*
 * Shows one notice at a time, held in the global `g_notice`. ShowNotice fills it with its start
 * time, its duration, its message and a path shortened for the screen. DrawNotice runs each frame:
 * it hides the notice once its time has passed, and otherwise draws a backdrop with the message
 * and, below it, the path. ResetNotice empties it.
 */
#include "shell/notice.h"

#include <cstdlib>

#include "platform/platform.h"
#include "presentation/panel.h"
#include "resources/graphic_table.h"

namespace {

// Below the upper scroll arrow and the volume indicator, clear of the talk
// button on the left and the title button on the right.
constexpr int kTop = 158;
constexpr int kLineStep = 30;
constexpr int kPadding = 8;

}  // namespace

NOTICE g_notice;

void ShowNotice(const char* sjis_what, const std::string& utf8_where, uint32_t lasts_ms) {
  g_notice.shown = true;
  g_notice.since_ms = platform::Milliseconds();
  g_notice.lasts_ms = lasts_ms;
  g_notice.what = sjis_what;
  g_notice.where = utf8_where.empty() ? "" : PathForScreen(utf8_where);
}

void ResetNotice() { g_notice = NOTICE{}; }

void DrawNotice(GRAPHIC_TABLE* graphics) {
  if (!g_notice.shown) return;
  // The expiry is checked before the null-graphics return, so a notice still runs out on frames
  // that draw nothing.
  if (platform::Milliseconds() - g_notice.since_ms >= g_notice.lasts_ms) {
    g_notice.shown = false;
    return;
  }
  if (graphics == nullptr) return;
  const int what_width = platform::GetTextWidth(graphics->font[0], g_notice.what.c_str());
  const int where_width =
      g_notice.where.empty() ? 0 : platform::GetTextWidth(graphics->font[3], g_notice.where.c_str());
  // The backdrop is as wide as the wider line plus kPadding on each side, centred on x 640.
  const int width = what_width > where_width ? what_width : where_width;
  // One line takes 30 pixels below kTop; with a path it takes kLineStep + 22 = 52.
  const int bottom = kTop + (g_notice.where.empty() ? 30 : kLineStep + 22);
  DrawBackdrop(graphics, 640 - width / 2 - kPadding, kTop - kPadding, 640 + width / 2 + kPadding,
               bottom + kPadding, 180);
  DrawTextCentred(graphics, 0, NoteWhite(), 640, kTop, g_notice.what.c_str());
  if (!g_notice.where.empty())
    DrawTextCentred(graphics, 3, NoteGold(), 640, kTop + kLineStep, g_notice.where.c_str());
}

std::string PathForScreen(const std::string& utf8, size_t max_chars) {
  std::string path = utf8;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    // The prefix keeps its slash, so with HOME "/home/a" the path "/home/a/pics/s.png" becomes
    // "~/pics/s.png", but "/home/ab/s.png" is left as it is.
    const std::string prefix = std::string(home) + "/";
    if (path.compare(0, prefix.size(), prefix) == 0) path = "~/" + path.substr(prefix.size());
  }
  std::string shown;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x80) {
      shown += (c >= 0x20 && c != 0x7F) ? static_cast<char>(c) : '?';
    } else if ((c & 0xC0) != 0x80) {
      shown += '?';  // the first byte of a character that is not ASCII
    }
  }
  // Keeps the tail of the path. For example, max_chars 20 and 30 shown characters give "..." plus
  // the last 17. When max_chars is 3 or less, nothing is cut.
  if (shown.size() > max_chars && max_chars > 3) shown = "..." + shown.substr(shown.size() - (max_chars - 3));
  return shown;
}
