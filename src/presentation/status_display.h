// The pieces of the status display that the idle town view puts on screen:
// the round buttons beside the map and the figures of the status bar.
#pragma once

#include <cstdint>

struct GRAPHIC_TABLE;
struct WINDOW_IO;
struct TOWN_DATA;

// One round button of picture group `group` centred on (cx, cy): hover frame
// and scale, the hover sound on entering (its ready flag is set first, so it
// always sounds), and on a click the click sound. Returns true in the frame
// it is clicked. `hover` keeps whether the pointer was over it last frame.
bool UpdateRoundButton(const WINDOW_IO& io, int group, float cx, float cy, int32_t* hover);

// The money, population and economy points in the status bar, and the year
// in four digit pictures above it.
void DrawStatusFigures(GRAPHIC_TABLE* graphics, const TOWN_DATA& town);

// The year's change of each of those figures ("+12", "-3"), small, just
// above the right end of its field.
void DrawFigureChanges(GRAPHIC_TABLE* graphics, int32_t money, int32_t population, int32_t economy);
