// The game in a web browser: the page has packed the game folder at /game and
// read the player's storage into /persist; the game runs 62.5 frames a second
// from the browser's animation frames.
#include <cstdlib>

#include "platform/platform.h"
#include "platform/web/web.h"
#include "resources/game_texts.h"
#include "scenes/scene.h"
#include "shell/game_manager.h"

int main() {
  // The player's files (save, settings, the town's history, the postcards
  // of the records) go to the browser's storage; the log lasts for the visit.
  // The page downloads every new picture and keeps only the postcards.
  setenv("XDG_DATA_HOME", "/persist/data", 1);
  setenv("XDG_CONFIG_HOME", "/persist/config", 1);
  setenv("XDG_STATE_HOME", "/tmp/state", 1);
  setenv("XDG_PICTURES_DIR", "/persist/pictures", 1);
  platform::Config config;
  config.backend = platform::Backend::kWeb;
  config.game_dir = "/game";
  config.layout = platform::Layout::kInstalled;
  platform::SetWindowTitle(texts::kWindowTitle);
  if (!platform::Init(config)) return 1;
  ChooseEditionAtStart();
  platform::SetWindowTitle(texts::kWindowTitle);
  // The browser paints nothing drawn before this returns, so the loading
  // picture is not drawn (the page shows its own loading text until then).
  // The manager lives as long as the page: the browser calls each frame
  // after main has returned.
  static GAME_MANAGER* const manager = new GAME_MANAGER(NewScene, SceneId::kTitle, false);
  manager->BeginFrames();
  static int frame = 0;
  platform::web::RunFrames([] {
    ++frame;
    return manager->RunFrame(frame) && manager->scene != nullptr;
  });
}
