// The one list of the game's scenes: how each kind a scene asks for is made.
#include "scenes/game_end.h"
#include "scenes/game_start.h"
#include "scenes/scene.h"
#include "town_play/game_main.h"

GAME_BASE* NewScene(SceneId id, const SCENE_CONTEXT& context) {
  switch (id) {
    case SceneId::kTitle:
      return new GAME_START(context);
    case SceneId::kNewTown: {
      auto* game = new GAME_MAIN(context);
      game->StartNewTown();
      return game;
    }
    case SceneId::kSavedTown:
      return new GAME_MAIN(context);
    case SceneId::kEnding:
      return new GAME_END(context);
  }
  return nullptr;
}
