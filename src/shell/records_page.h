// The page of the records of finished towns: the best and the latest towns
// with a thumbnail of each one's postcard. It opens from the title (R or its
// small button) and from the ending's chart, over a waiting scene; R, Esc or
// a click closes it.
#pragma once

struct GRAPHIC_TABLE;
struct MOUSE_INPUT;

// Reads the records and makes the thumbnails; the page shows from the next
// frame.
void OpenRecordsPage();
// Once a frame, before the scene: true when the page took the frame (open,
// or closed in this frame); it is drawn then.
bool UpdateRecordsPage(GRAPHIC_TABLE* graphics, const MOUSE_INPUT& input);
