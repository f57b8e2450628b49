// The system's language, for the choice of the game's edition.
#include <cstdlib>
#include <string>

#include "platform/settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(char*, polonga_browser_language, (), {
  const list = (typeof navigator !== "undefined" && navigator.languages && navigator.languages.length)
      ? navigator.languages : [typeof navigator !== "undefined" ? (navigator.language || "") : ""];
  return stringToNewUTF8(String(list[0] || ""));
});
// clang-format on
#endif

namespace platform {

std::string SystemLanguage() {
#ifdef __EMSCRIPTEN__
  char* text = polonga_browser_language();
  std::string language = text ? text : "";
  std::free(text);
  return language;
#else
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
#endif
}

}  // namespace platform
