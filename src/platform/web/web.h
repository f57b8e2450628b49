// The browser back end's own calls, for the browser's entry point: the frame
// driver and the state of the movie. Only the browser build has them.
#pragma once

#include <functional>

namespace platform::web {

// Calls `frame` 62.5 times a second from the browser's animation frames (from
// a timer while the screen is still), until it returns false; the page stays
// as last drawn then. Frames are held while the movie plays or a card is up.
// Never returns.
[[noreturn]] void RunFrames(std::function<bool()> frame);

// True while the movie plays over the canvas.
bool MoviePlaying();

}  // namespace platform::web
