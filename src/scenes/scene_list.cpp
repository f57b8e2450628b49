// The one list of the game's scenes: how each kind the shell names is made.
#include "scenes/game_end.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"
#include "town_play/game_main.h"

GAME_BASE* NewScene(SceneId id, GAME_MANAGER* manager) {
  switch (id) {
    case SceneId::kTitle:
      return new GAME_START();
    case SceneId::kTownPlay:
      return new GAME_MAIN(manager);
    case SceneId::kEnding:
      return new GAME_END(manager);
  }
  return nullptr;
}
