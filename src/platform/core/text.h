// Text as pictures (text.cpp): each text drawn is rasterised once by the
// back end's glyph rasteriser and kept in the glyph cache while it is used.
#pragma once

#include <cstdint>

#include "platform/core/picture.h"

namespace platform::internal {

// The picture a text is drawn as (made on first use, then kept in the glyph
// cache while used) and its row offset from the text's point: nullptr for no
// text or no such font. The pointer holds until the next call.
const Picture* TextPicture(int font, const char* sjis, uint32_t colour, uint32_t edge_colour, int* dy);
// Draws text onto the draw target at once, at the current blend level.
void DrawTextNow(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour);

// The rasteriser opened and the cache empty at Init; both released at
// Shutdown.
void InitText();
void ShutdownText();

}  // namespace platform::internal
