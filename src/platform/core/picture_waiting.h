// Decoding pictures when needed (pictures.cpp): with
// Devices::decode_when_needed, a picture file that opens as a plain PNG
// large enough for its grid gets its handles at load and is decoded in place,
// under the same handles, when a picture of it is first drawn, measured or
// saved; a file whose data turns out damaged then draws nothing, with one
// log line. What a frame shows is the same as with decoding at load.
#pragma once

#include <cstdint>

namespace platform::internal {

// Decodes about `pixels` more pixels of the waiting files, the one loaded
// longest ago first; true while more wait. For the time between frames.
bool DecodeSparePicture(int64_t pixels);

}  // namespace platform::internal
