/*
 * Holds one notice at a time and draws it centred near the top until its time runs out. Show
 * replaces any earlier notice and stamps its start time. Draw, once a frame, first retires an
 * expired notice, then sizes a translucent backdrop to the wider of its two lines. PathForScreen
 * turns the path under the message into ASCII.
 */
#include "presentation/notice.h"

#include <cstdlib>

#include "platform/paths.h"
#include "platform/platform.h"
#include "resources/game_texts.h"
#include "presentation/panel.h"
#include "resources/graphic_table.h"

namespace {

// Below the upper scroll arrow and the volume indicator, clear of the talk
// button on the left and the title button on the right.
constexpr int kTop = 158;
constexpr int kLineStep = 30;
constexpr int kPadding = 8;

}  // namespace

void NOTICE_BOARD::Show(const char* sjis_what, const std::string& utf8_where, uint32_t lasts_ms) {
  notice_.shown = true;
  notice_.since_ms = platform::Milliseconds();
  notice_.lasts_ms = lasts_ms;
  notice_.what = sjis_what;
  // An empty where stays empty, which Draw reads as a one-line notice.
  notice_.where = utf8_where.empty() ? "" : PathForScreen(utf8_where);
}

void NOTICE_BOARD::ShowSaveFailed(const std::string& why) {
  if (platform::PlayerFolder(platform::PlayerFile::kSave).empty()) return;
  Show(texts::kSaveFailed, why, kFailedSaveNoticeMs);
}

void NOTICE_BOARD::Draw(GRAPHIC_TABLE* graphics) {
  if (!notice_.shown) return;
  // Expiry is checked before the null graphics test, so a notice still ends in frames where
  // nothing draws it.
  if (platform::Milliseconds() - notice_.since_ms >= notice_.lasts_ms) {
    notice_.shown = false;
    return;
  }
  if (graphics == nullptr) return;
  const int what_width = platform::GetTextWidth(graphics->font[0], notice_.what.c_str());
  const int where_width =
      notice_.where.empty() ? 0 : platform::GetTextWidth(graphics->font[3], notice_.where.c_str());
  const int width = what_width > where_width ? what_width : where_width;
  // For width 300 with a path line, the backdrop runs x 482..798 and y 150..218.
  const int bottom = kTop + (notice_.where.empty() ? 30 : kLineStep + 22);
  DrawBackdrop(graphics, 640 - width / 2 - kPadding, kTop - kPadding, 640 + width / 2 + kPadding,
               bottom + kPadding, 180);
  DrawTextCentred(graphics, 0, NoteWhite(), 640, kTop, notice_.what.c_str());
  if (!notice_.where.empty())
    DrawTextCentred(graphics, 3, NoteGold(), 640, kTop + kLineStep, notice_.where.c_str());
}

std::string PathForScreen(const std::string& utf8, size_t max_chars) {
  std::string path = utf8;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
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
  // With 72 allowed, a 100-character path keeps its last 69 characters after "..."; a limit of 3
  // or less leaves it whole.
  if (shown.size() > max_chars && max_chars > 3) shown = "..." + shown.substr(shown.size() - (max_chars - 3));
  return shown;
}
