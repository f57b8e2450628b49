// The Windows desktop does not go away under a running game: the session's
// end closes the window (the game's own quit) before the process ends.
#include "platform/sdl/sdl.h"

namespace platform::internal {

void GuardDisplayLoss(SDL_Window* /*window*/) {}

}  // namespace platform::internal
