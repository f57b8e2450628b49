/*
 * Draws a full-screen help page: the title, the help text line by line, then the folders for saves
 * and pictures and the settings file's path, with a closing hint at the foot. HELP_PAGE::Update
 * opens the page on the help key. While it is open, the help key, Esc or a left click closes it.
 */
#include "presentation/help_page.h"

#include <algorithm>
#include <string>

#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "presentation/panel.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "presentation/mouse_input.h"
#include "presentation/notice.h"

namespace {

constexpr int kLeft = 120;
constexpr int kLinesTop = 120;
constexpr int kLineStep = 46;

void DrawPage(GRAPHIC_TABLE* graphics) {
  FillColour(graphics, 0, 0, 1280, 720, kWindowNavy);
  DrawTextCentred(graphics, 1, NoteGold(), 640, 36, texts::kHelpTitle);
  int y = kLinesTop;
  const std::string lines = texts::kHelpLines.Get();
  // Splits at each '\n'. On the last line, find returns npos and min clamps it to the end. at =
  // end + 1 then passes size, so a trailing '\n' adds no empty line.
  for (size_t at = 0; at < lines.size();) {
    const size_t end = std::min(lines.find('\n', at), lines.size());
    DrawTextAt(graphics, 0, NoteWhite(), kLeft, y, lines.substr(at, end - at).c_str());
    y += kLineStep;
    at = end + 1;
  }
  y += 24;
  const struct {
    const char* label;
    std::string where;
  } places[] = {
      {texts::kHelpSaves, platform::PlayerFolder(platform::PlayerFile::kSave)},
      {texts::kHelpPictures, platform::PlayerFolder(platform::PlayerFile::kPictures)},
      {texts::kHelpSettings, platform::SettingsFilePath()},
  };
  for (const auto& place : places) {
    DrawTextAt(graphics, 3, NoteWhite(), kLeft, y, place.label);
    DrawTextAt(graphics, 3, NoteGold(), kLeft + 330, y, PathForScreen(place.where, 64).c_str());
    y += 32;
  }
  DrawTextCentred(graphics, 3, NoteWhite(), 640, 676, texts::kHelpClose);
}

}  // namespace

bool HELP_PAGE::Update(GRAPHIC_TABLE* graphics, const MOUSE_INPUT& input) {
  using platform::Key;
  if (!open_) {
    if (!platform::KeyPressed(Key::kHelp)) return false;
    open_ = true;
  } else if (platform::KeyPressed(Key::kHelp) || platform::KeyPressed(Key::kEscape) || input.IsLeftClick()) {
    open_ = false;  // the closing key or click is not passed on
  }
  // True on the frame that closes the page as well, so the page is drawn that frame too. The
  // result is false only while the page is closed and the help key is not pressed.
  if (graphics != nullptr) DrawPage(graphics);
  return true;
}
