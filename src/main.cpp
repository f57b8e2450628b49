// The game executable: takes no options, opens the window and runs the game.
// It finds its assets from its own path, so it starts from any working folder:
// beside itself (the portable game folder, which also keeps the player's
// files) or in ../share/polonga of an installed prefix (the player's files
// then follow the XDG base directory rules).
#include "platform/paths.h"
#include "platform/platform.h"
#include "resources/game_texts.h"
#include "scenes/scene.h"
#include "shell/game_manager.h"

int main() {
  const platform::GameLocation where = platform::LocateGame(platform::ExecutablePath());
  platform::Config config;
  config.backend = platform::Backend::kWindow;
  config.game_dir = where.game_dir;
  config.layout = where.layout;
  platform::SetWindowTitle(texts::kWindowTitle);
  if (!platform::Init(config)) {
    if (!platform::AlreadyRunning()) return 1;
    // The edition is not chosen yet (its setting is the running game's): both.
    platform::TellPlayer(std::string(texts::kAlreadyRunning.japanese) + "\n" +
                         texts::kAlreadyRunning.english);
    return 0;
  }
  ChooseEditionAtStart();
  platform::SetWindowTitle(texts::kWindowTitle);
  platform::Log("polonga: assets in %s, saves in %s (%s)", config.game_dir.c_str(),
                platform::PlayerFolder(platform::PlayerFile::kSave).c_str(),
                config.layout == platform::Layout::kInstalled ? "installed" : "portable");
  {
    GAME_MANAGER manager(NewScene, SceneId::kTitle);
    manager.RunFrameLoop();
  }
  platform::Shutdown();
  return 0;
}
