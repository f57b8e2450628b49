// The frame recorder: draw calls aimed at the logical screen are recorded as
// commands, and drawn when the frame is shown or read, again only where they
// changed since the frame on the screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform::internal {

void RecordClear(uint32_t background);
// At the current blend level.
void RecordPicture(int x, int y, int handle);
void RecordStretched(int x1, int y1, int x2, int y2, int handle);
void RecordText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour);
// Draws onto the screen what was recorded and not yet drawn; false when
// nothing changed on the screen (a frame equal to the one shown is not drawn
// again).
bool FlushFrame();
// The screen was written directly: the next frame is drawn in full.
void ForgetFrame();
// The frame on the screen can no longer be matched command for command (a
// picture it drew was drawn into).
void ForgetShownCommands();
// Counts from zero, skipping equal frames again (Init).
void ResetFrames();
headless::FrameCounts FrameCounts();
void SetSkipEqualFrames(bool on);

}  // namespace platform::internal
