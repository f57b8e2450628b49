// The system's language, for the choice of the game's edition.
#include <cstdlib>
#include <string>

#include "platform/settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// 1: the browser's first language is Japanese, 0: another one, -1: none.
EM_JS(int, polonga_browser_language, (), {
  const list = (typeof navigator !== "undefined" && navigator.languages && navigator.languages.length)
      ? navigator.languages : [typeof navigator !== "undefined" ? (navigator.language || "") : ""];
  const first = String(list[0] || "").toLowerCase();
  if (!first) return -1;
  return first.startsWith("ja") ? 1 : 0;
});
// clang-format on
#endif

namespace platform {

std::string SystemLanguage() {
#ifdef __EMSCRIPTEN__
  const int language = polonga_browser_language();
  return language < 0 ? "" : language == 1 ? "ja" : "en";
#else
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
#endif
}

}  // namespace platform
