// The one place that chooses a back end's devices, for the desktop builds:
// the window (SDL2) or headless. The browser build has its own (web/).
#include <algorithm>
#include <thread>

#include "platform/core/devices.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl.h"

namespace platform::internal {

Devices MakeDevices(Backend backend) {
  Devices d;
  if (backend == Backend::kWindow) {
    d.display = MakeWindowDisplay();
    d.clock = MakeSdlClock();
    d.audio = MakeMixerAudio();
    d.movie = MakeFfmpegMovie(d.display.get(), nullptr);
  } else {
    d.display = MakeHeadlessDisplay();
    d.clock = MakeSimulatedClock();
    d.audio = MakeRecordedAudio();
    d.movie = MakeFfmpegMovie(nullptr, MoviePressAfterFrames);
  }
  d.glyphs = MakeFaceRasteriser();
  d.pictures = MakeSdlImageLoader();
  d.decode_threads = std::max(1u, std::thread::hardware_concurrency()) - 1;
  return d;
}

}  // namespace platform::internal
