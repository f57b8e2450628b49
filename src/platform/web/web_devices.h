// The browser's devices besides the display and clock (web_backend.cpp):
// the canvas's text, Web Audio's sound and the page's video element.
#pragma once

#include <memory>
#include <string>

#include "platform/core/devices.h"

namespace platform::internal {

std::unique_ptr<GlyphRasteriser> MakeCanvasRasteriser();
std::unique_ptr<AudioOutput> MakeWebAudio();
std::unique_ptr<MoviePlayer> MakeVideoElementMovie();
// The address a streamed file is fetched from: stream/ and its path in the
// game folder, each component escaped.
std::string StreamUrl(const std::string& path);

}  // namespace platform::internal
