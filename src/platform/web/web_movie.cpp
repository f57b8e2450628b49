// The ending movie in the browser: the page's video element plays the file
// over the canvas (fetched from the server; the packed game folder holds an
// empty stand-in under its name). The call returns at once; the frames of the
// game are held until the movie ends or a key or button pressed after its
// start cuts it short.
#include <emscripten.h>

#include <cstdio>

#include "platform/web/web_devices.h"

// clang-format off
EM_JS(int, polonga_movie_play, (const char* url), { return Polonga.playMovie(UTF8ToString(url)); });
// clang-format on

namespace platform::internal {

namespace {

class VideoElementMovie final : public MoviePlayer {
 public:
  int Play(const std::string& path) override {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
      Log("movie %s: cannot play: file missing", path.c_str());
      return -1;
    }
    fclose(f);
    return polonga_movie_play(StreamUrl(path).c_str());
  }
};

}  // namespace

std::unique_ptr<MoviePlayer> MakeVideoElementMovie() { return std::make_unique<VideoElementMovie>(); }

}  // namespace platform::internal
