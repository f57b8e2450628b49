// The browser's language, for the choice of the game's edition: the first of
// navigator.languages (else navigator.language). Only a number crosses from
// the page, no string.
#include <emscripten.h>

#include <string>

#include "platform/settings.h"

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

namespace platform {

std::string SystemLanguage() {
  const int language = polonga_browser_language();
  return language < 0 ? "" : language == 1 ? "ja" : "en";
}

}  // namespace platform
