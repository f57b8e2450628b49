// The browser back end's own call, for the browser's entry point: the frame
// driver. Only the browser build has it.
#pragma once

#include <functional>

namespace platform::web {

// Calls `frame` 62.5 times a second from the browser's animation frames (from
// a timer while the screen is still), until it returns false; the page stays
// as last drawn then. Frames are held while the movie plays or a card is up.
// Never returns.
[[noreturn]] void RunFrames(std::function<bool()> frame);

}  // namespace platform::web
