// The desktop devices: the SDL2 window and clock, the FreeType face,
// SDL_mixer's sound, FFmpeg's movie player and SDL_image's picture loader.
// The headless back end shares the face, the movie decoder and the picture
// loader, so that it draws and decodes what the window does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/devices.h"

struct SDL_Window;

namespace platform::internal {

std::unique_ptr<Display> MakeWindowDisplay();
std::unique_ptr<Clock> MakeSdlClock();
std::unique_ptr<GlyphRasteriser> MakeFaceRasteriser();
// The installed font file of the game's face, or of its fallback "M PLUS 1"
// Medium (`fallback` then true); "" when the system has neither (Windows looks
// for none: its game folder ships the face). Looked up once per process: the
// installed fonts do not change while the game runs. Each system has its own
// (linux/installed_face.cpp, windows/installed_face.cpp).
const std::string& InstalledFaceFile(bool* fallback);
// False when the window's display is known to offer no GPU, so that OpenGL
// would be drawn by the CPU (an X server without DRI, such as Xvfb). Each
// system has its own (linux/gpu_probe.cpp, windows/gpu_probe.cpp).
bool MayHaveGpu(SDL_Window* window);
// Makes the loss of the window system end the game at once, with one log
// line, instead of leaving it to the system's library (which exits, running
// code that waits on the dead connection for ever). Where the window system
// cannot go away under a running game, nothing to do.
void GuardDisplayLoss(SDL_Window* window);
std::unique_ptr<AudioOutput> MakeMixerAudio();
// Every kind of picture file SDL_image reads.
std::unique_ptr<PictureLoader> MakeSdlImageLoader();
// Shows the movie on `window`, paced, with its sound; with nullptr decodes
// every frame unseen and stops once `press_after` (when given and >= 0)
// frames are decoded.
std::unique_ptr<MoviePlayer> MakeFfmpegMovie(Display* window, std::function<int()> press_after);

}  // namespace platform::internal
