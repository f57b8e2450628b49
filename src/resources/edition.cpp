// The edition in use and how a game path and a figure follow it.
#include "resources/edition.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/settings.h"

namespace {

Edition g_edition = Edition::kJapanese;

bool FileExists(const std::string& path) {
  struct stat st;
  // A directory or a missing file counts as absent.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

Edition CurrentEdition() { return g_edition; }

void SetEdition(Edition edition) { g_edition = edition; }

const char* EditionCode(Edition edition) { return edition == Edition::kEnglish ? "en" : "ja"; }

Edition ChooseEdition(const std::string& setting, const std::string& system_language) {
  if (setting == "ja") return Edition::kJapanese;
  if (setting == "en") return Edition::kEnglish;
  const std::string& lang = system_language;
  if (lang.empty() || lang == "POSIX" || lang == "C" || lang.rfind("C.", 0) == 0 ||
      lang.rfind("C@", 0) == 0) {
    return Edition::kJapanese;
  }
  // A case-insensitive "ja" must be followed by the end or a separator: "ja_JP.UTF-8" and "JA-jp"
  // give Japanese, "jav" gives English.
  if (lang.size() >= 2 && (lang[0] == 'j' || lang[0] == 'J') && (lang[1] == 'a' || lang[1] == 'A') &&
      (lang.size() == 2 || lang[2] == '_' || lang[2] == '-' || lang[2] == '.' || lang[2] == '@')) {
    return Edition::kJapanese;
  }
  return Edition::kEnglish;
}

void ChooseEditionAtStart() {
  const std::string setting = platform::CurrentSettings().language;
  // When a setting exists, the system is not asked. A setting other than "ja" or "en" then reaches
  // ChooseEdition with an empty language and gives Japanese.
  const std::string system = setting.empty() ? platform::SystemLanguage() : "";
  SetEdition(ChooseEdition(setting, system));
  platform::Log("edition: %s (%s)", EditionCode(g_edition),
                setting.empty() ? ("system language \"" + system + "\"").c_str() : "settings.ini");
}

std::string EditionPath(const char* game_path) {
  if (g_edition != Edition::kEnglish) return game_path;
  std::string english = std::string("en\\") + game_path;
  // The resolved path is used only for the check; the caller gets the game path.
  if (FileExists(platform::ResolvePath(english.c_str()))) return english;
  return game_path;
}

std::string FormatFigure(long long value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", value < 0 ? -value : value);
  std::string plain = digits;
  if (g_edition != Edition::kEnglish) return (value < 0 ? "-" : "") + plain;
  std::string out;
  const size_t n = plain.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three. For 1234567, n
    // = 7, so commas go before i = 1 and i = 4, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  return (value < 0 ? "-" : "") + out;
}
