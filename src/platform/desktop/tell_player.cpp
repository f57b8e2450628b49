// A message to the player before the game has a window: SDL's message box
// (it needs no SDL_Init), else the standard error.
#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/core/sjis.h"
#include "platform/core/state.h"
#include "platform/platform.h"

namespace platform {

void TellPlayer(const std::string& sjis) {
  const std::string utf8 = SjisToUtf8(sjis.c_str());
  const std::string& title = internal::S().title_utf8;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.empty() ? "polonga" : title.c_str(),
                               utf8.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "%s\n", utf8.c_str());
  }
}

}  // namespace platform
