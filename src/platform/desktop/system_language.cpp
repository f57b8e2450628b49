// The system's language on the desktop systems (Linux and Windows), for the
// choice of the game's edition (the browser's is read in
// web/web_language.cpp instead).
#include <cstdlib>
#include <string>

#include "platform/settings.h"

namespace platform {

std::string SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return internal::DesktopLanguage();
}

}  // namespace platform
