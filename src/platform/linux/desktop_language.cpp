// On Linux the locale variables are the system's language: the desktop has
// no setting of its own beyond them.
#include <string>

#include "platform/settings.h"

namespace platform::internal {

std::string DesktopLanguage() { return ""; }

}  // namespace platform::internal
