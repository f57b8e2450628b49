// The desktop devices: the SDL2 window and clock, the FreeType face,
// SDL_mixer's sound and FFmpeg's movie player. The headless back end shares
// the face and the movie decoder, so that it draws and decodes what the
// window does.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/devices.h"

namespace platform::internal {

std::unique_ptr<Display> MakeWindowDisplay();
std::unique_ptr<Clock> MakeSdlClock();
std::unique_ptr<GlyphRasteriser> MakeFaceRasteriser();
std::unique_ptr<AudioOutput> MakeMixerAudio();
// Shows the movie on `window`, paced, with its sound; with nullptr decodes
// every frame unseen and stops once `press_after` (when given and >= 0)
// frames are decoded.
std::unique_ptr<MoviePlayer> MakeFfmpegMovie(Display* window, std::function<int()> press_after);

}  // namespace platform::internal
