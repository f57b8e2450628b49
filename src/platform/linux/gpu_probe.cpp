// The GPU probe of the window back end on X11 (Linux's desktop).
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include "platform/sdl/sdl.h"

namespace platform::internal {

// An X server without DRI (a virtual display such as Xvfb, a remote one)
// offers no GPU, and trying OpenGL there loads a large shader compiler that
// stays in memory. Other video drivers are taken to have one.
bool MayHaveGpu(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return true;
  using QueryExtension = int (*)(::Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
  bool gpu = true;
  if (query) {
    int opcode = 0, event = 0, error = 0;
    gpu = query(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
          query(info.info.x11.display, "DRI2", &opcode, &event, &error);
  }
  dlclose(x11);
  return gpu;
}

}  // namespace platform::internal
