// Decoding picture files into pictures (picture_decode.cpp): plain RGB and
// RGBA PNGs by the core's own reader, a band of frames at a time
// (sheet_decoder.h), any other kind through the back end's picture loader
// (Devices::pictures) where it has one.
#pragma once

#include "platform/core/picture.h"

namespace platform::internal {

// Decodes a picture file into one picture (total 0) or into the frames of a
// grid. With `log`, a failure writes one log line; without, it may run on any
// thread, and reads only what the direct PNG reader takes. `scratch`, when
// given, holds the decoded rows.
bool DecodeFrames(const char* game_path, int total, int across, int down, int w, int h, bool log,
                  Frames* frames, Scratch* scratch = nullptr);

}  // namespace platform::internal
