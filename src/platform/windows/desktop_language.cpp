// The user's display language on Windows, for the choice of the game's
// edition when no locale variable is set (as on almost every Windows
// machine): "ja" for Japanese, "en" for any other.
#include <windows.h>

#include <string>

#include "platform/settings.h"

namespace platform::internal {

std::string DesktopLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? "ja" : "en";
}

}  // namespace platform::internal
