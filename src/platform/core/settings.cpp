// settings.ini: reading with defaults for anything missing or wrong, and
// writing it whole.
#include "platform/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/core/files.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/core/state.h"

namespace platform {

namespace {

constexpr char kFileName[] = "settings.ini";

// Strips spaces, tabs and carriage returns, so a file with CRLF line ends reads the same; an
// all-blank line becomes empty.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A whole decimal integer within [low, high].
bool ReadInt(const std::string& text, int low, int high, int* out) {
  // Nine characters at most keeps the value within int before any range check; errno is cleared
  // because strtol sets it only on overflow. The whole text must be the number: "12px" fails at
  // *end, and *out is written only on success.
  if (text.empty() || text.size() > 9) return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  *out = static_cast<int>(value);
  return true;
}

bool ReadBool(const std::string& text, bool* out) {
  // Only these exact lowercase words are accepted; "True" or "2" is refused and *out is left as it
  // was.
  if (text == "1" || text == "true" || text == "yes" || text == "on") {
    *out = true;
    return true;
  }
  if (text == "0" || text == "false" || text == "no" || text == "off") {
    *out = false;
    return true;
  }
  return false;
}

// Empty when there is no folder for the player's files; callers then neither read nor write.
std::string SettingsPath() {
  const std::string folder = PlayerFolder(PlayerFile::kSettings);
  return folder.empty() ? "" : folder + "/" + kFileName;
}

}  // namespace

// Starts from the defaults in Settings and overwrites one field per valid line, so a later line
// for the same key wins. A bad value leaves the field as it was, because ReadInt and ReadBool
// write only on success.
Settings ParseSettings(const std::string& text, std::vector<std::string>* problems) {
  Settings settings;
  // One flag per required key, by slot; language is optional and so has none, and its absence is
  // no problem.
  bool seen[5] = {};
  auto problem = [&](const std::string& line) {
    if (problems) problems->push_back(line);
  };
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      problem("settings: a line without '=' is ignored");
      continue;
    }
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    bool ok = true;
    int slot = -1;
    if (key == "volume") {
      slot = 0;
      ok = ReadInt(value, 0, kMaxVolume, &settings.volume);
    } else if (key == "mute") {
      slot = 1;
      ok = ReadBool(value, &settings.mute);
    } else if (key == "fullscreen") {
      slot = 2;
      ok = ReadBool(value, &settings.fullscreen);
    } else if (key == "window_width") {
      slot = 3;
      ok = ReadInt(value, kMinWindowWidth, kMaxWindowSide, &settings.window_width);
    } else if (key == "window_height") {
      slot = 4;
      ok = ReadInt(value, kMinWindowHeight, kMaxWindowSide, &settings.window_height);
    } else if (key == "language") {
      // Optional: missing means the system's language.
      if (value == "ja" || value == "en") {
        settings.language = value;
      } else {
        problem("settings: language has a value that is not valid; the system's language is used");
      }
      continue;
    } else {
      continue;  // a key of a later version, or a typo: not ours to judge
    }
    // Set even for a bad value, so that key is reported once as not valid and not also as missing.
    seen[slot] = true;
    if (!ok) problem("settings: " + key + " has a value that is not valid; the default is used");
  }
  static const char* const kKeys[5] = {"volume", "mute", "fullscreen", "window_width", "window_height"};
  for (int i = 0; i < 5; ++i) {
    if (!seen[i]) problem(std::string("settings: ") + kKeys[i] + " is missing; the default is used");
  }
  return settings;
}

std::string FormatSettings(const Settings& settings) {
  std::ostringstream out;
  // Every required key is written, so a file written here gives no missing-key problems on the
  // next load; language appears only when set, leaving an empty value to mean the system's
  // language.
  out << "# Settings of the game, written by the game. key = value\n"
      << "volume = " << settings.volume << "\n"
      << "mute = " << (settings.mute ? 1 : 0) << "\n"
      << "fullscreen = " << (settings.fullscreen ? 1 : 0) << "\n"
      << "window_width = " << settings.window_width << "\n"
      << "window_height = " << settings.window_height << "\n";
  if (!settings.language.empty()) out << "language = " << settings.language << "\n";
  return out.str();
}

// A missing file, an unreadable one, or no player folder all give the defaults; only a read file
// is parsed, and each of its problems is logged.
Settings LoadSettings() {
  const std::string path = SettingsPath();
  if (path.empty()) return Settings{};  // no folder for the player's files
  std::string bytes, why;
  // A file far larger than any settings file is not read.
  switch (ReadPlayerFile(path, kLargestSettingsFile, &bytes, &why)) {
    case ReadResult::kMissing:
      return Settings{};  // the first run: nothing was ever changed
    case ReadResult::kRefused:
      Log("settings: %s cannot be read (%s); the defaults are used", path.c_str(), why.c_str());
      return Settings{};
    case ReadResult::kRead:
      break;
  }
  std::vector<std::string> problems;
  const Settings settings = ParseSettings(bytes, &problems);
  for (const std::string& line : problems) Log("%s", line.c_str());
  return settings;
}

namespace {
// Whether the last write of the file succeeded (none yet counts as one).
bool g_last_save_ok = true;
}  // namespace

bool LastSettingsSaveOk() { return g_last_save_ok; }

std::string SettingsFilePath() { return SettingsPath(); }

bool SaveSettings(const Settings& settings) {
  // Set to false up front so every early return records a failed save for LastSettingsSaveOk.
  g_last_save_ok = false;
  const std::string path = SettingsPath();
  if (path.empty()) return false;  // said once at start: nothing is kept
  const std::string text = FormatSettings(settings);
  std::string why;
  if (!WriteFileWhole(path, text.data(), text.size(), &why)) {
    Log("settings: %s cannot be written (%s)", path.c_str(), why.c_str());
    return false;
  }
  g_last_save_ok = true;
  return true;
}

const Settings& CurrentSettings() { return internal::S().settings; }

// The file is written at once; a failed write is only logged and shows through LastSettingsSaveOk.
void SetLanguageSetting(const std::string& code) {
  internal::S().settings.language = code;
  internal::StoreSettings();
}

}  // namespace platform
