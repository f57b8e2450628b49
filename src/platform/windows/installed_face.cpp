// Windows has no fontconfig: the game folder ships the face, and without it
// the face rasteriser logs that there is none and draws no text.
#include "platform/sdl/sdl.h"

namespace platform::internal {

const std::string& InstalledFaceFile(bool* fallback) {
  static const std::string kNone;
  *fallback = false;
  return kNone;
}

}  // namespace platform::internal
