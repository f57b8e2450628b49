// The end of the game when its X server goes away (the player logs out, a
// remote desktop drops, a virtual display is stopped).
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>

#include "platform/core/log_file.h"
#include "platform/platform.h"
#include "platform/sdl/sdl.h"

namespace platform::internal {

namespace {

// Xlib calls this when the connection is lost and exits the process when it
// returns; an exit would run the destructors of what still holds the window,
// which wait on the dead connection for ever. The game ends here instead,
// with its log finished. Nothing is being saved: saves run between frames,
// never inside a call to the display, and a save file is replaced whole or
// not at all.
int DisplayWentAway(::Display* /*display*/) {
  Log("platform: the display went away; the game ends");
  CloseLog();
  std::_Exit(1);
}

}  // namespace

void GuardDisplayLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads Xlib itself: the handler is set in the library it loaded.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using IOErrorHandler = int (*)(::Display*);
  using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
  if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(DisplayWentAway);
  dlclose(x11);
}

}  // namespace platform::internal
