// Picture files still arriving (pictures.cpp): a back end that brings part
// of the game folder after the game has started (the browser's later packs)
// answers here whether a file not there yet is on its way. A picture loaded
// from such a file gets its handles at once and draws nothing until
// ArrivedPictures decodes it in place.
#pragma once

#include <string>

namespace platform::internal {

void SetFileComing(bool (*coming)(const std::string& path));
// Decodes in place the pictures whose files have arrived (with
// Devices::decode_when_needed: leaves them to be decoded when needed), and,
// once nothing more is coming, tries the rest, which then log as missing;
// the next frame is drawn in full.
void ArrivedPictures();
// True when a picture still to come was drawn on the screen since the last
// call (the frame lacks it).
bool TakeDrewComingPicture();

}  // namespace platform::internal
