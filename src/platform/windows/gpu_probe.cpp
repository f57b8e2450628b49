// Windows' display drivers draw OpenGL and Direct3D themselves: the window
// back end tries the GPU first.
#include "platform/sdl/sdl.h"

namespace platform::internal {

bool MayHaveGpu(SDL_Window*) { return true; }

}  // namespace platform::internal
