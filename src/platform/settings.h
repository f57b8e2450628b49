// The player's settings: volume, mute, full screen and window size, kept in
// settings.ini in the settings folder (see platform/paths.h) as plain
// "key = value" lines. The platform reads them at start and writes the whole
// file again (temporary file, renamed over) whenever one of them changes.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct Settings {
  int volume = 10;  // 0 .. kMaxVolume, music and effects together
  bool mute = false;
  bool fullscreen = false;
  int window_width = 1280;  // the window's size when it is not full screen
  int window_height = 720;
  // The edition the player chose ("ja" or "en"); empty: the system's language.
  // Optional in the file: written only once chosen.
  std::string language;

  bool operator==(const Settings&) const = default;
};

// A settings.ini larger than this is not read (the defaults are used).
constexpr size_t kLargestSettingsFile = 65536;

// Window sizes outside these bounds are not kept.
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 180;
constexpr int kMaxWindowSide = 16384;

// Reads the text of a settings file. Blank lines and lines starting with '#'
// or ';' are skipped; unknown keys are ignored. A value that is missing or
// not valid leaves its default, and adds one line to `problems` naming it.
Settings ParseSettings(const std::string& text, std::vector<std::string>* problems);
// The text of a settings file that ParseSettings reads back as `settings`.
std::string FormatSettings(const Settings& settings);

// Reads settings.ini. No file (nothing was ever changed) gives the defaults
// silently; a file that cannot be read gives them with one log line, and
// each missing or bad value of a file read is its default and one log line.
Settings LoadSettings();
// Writes settings.ini whole. False (with one log line) when it cannot.
bool SaveSettings(const Settings& settings);

// Where settings.ini is, and whether its last write succeeded (true before
// any), for telling the player.
std::string SettingsFilePath();
bool LastSettingsSaveOk();

// The settings in force (read at Init).
const Settings& CurrentSettings();
// Keeps `code` ("ja", "en") as the language in force and writes settings.ini.
void SetLanguageSetting(const std::string& code);

// The language the system asks for: LC_ALL, else LC_MESSAGES, else LANG
// (the first one set and not empty; desktop/system_language.cpp), else the
// desktop's own setting (on Windows the user's display language), or in a
// browser its first navigator.languages entry (web/web_language.cpp). Empty
// when none is set.
std::string SystemLanguage();

namespace internal {

// The desktop's display language when no locale variable is set: "ja",
// "en"..., or "" (Linux: none, linux/desktop_language.cpp; Windows: the
// user's UI language, windows/desktop_language.cpp).
std::string DesktopLanguage();

}  // namespace internal

}  // namespace platform
