// The game executable: takes no options, opens the window and runs the game
// with the working folder as the game folder.
#include "platform/platform.h"
#include "resources/game_texts.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"

int main() {
  platform::Config config;
  config.backend = platform::Backend::kWindow;
  config.game_dir = ".";
  platform::SetWindowTitle(texts::kWindowTitle);
  if (!platform::Init(config)) return 1;
  g_manager = new GAME_MANAGER([] { return static_cast<GAME_BASE*>(new GAME_START()); });
  g_manager->RunFrameLoop();
  delete g_manager;
  g_manager = nullptr;
  platform::Shutdown();
  return 0;
}
