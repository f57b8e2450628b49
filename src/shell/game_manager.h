// The application shell: the one GAME_MANAGER of a run, which owns the
// screen set-up, the input, the pictures and sounds, the notices, the pages
// over the game, the state that outlives a scene and the current scene, and
// runs the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "presentation/help_page.h"
#include "presentation/mouse_input.h"
#include "presentation/notice.h"
#include "presentation/records_page.h"
#include "presentation/talk_window.h"
#include "rules/town_random.h"
#include "scenes/game_start.h"
#include "scenes/scene.h"
#include "shell/comforts.h"

struct GRAPHIC_TABLE;
struct SOUND_TABLE;

// Holds no data: constructing it sets the background colour (0, 175, 143),
// the colour the screen is cleared to.
struct SCREEN_SETUP {
  SCREEN_SETUP();
};

// Called around each frame by the frame loop (replay tool, tests).
struct FRAME_HOOKS {
  std::function<void(int frame)> before_frame;  // before message processing
  std::function<void(int frame)> after_frame;   // after present
};

// How the manager makes the scene a scene asks for (NewScene in the game).
using SceneMaker = std::function<GAME_BASE*(SceneId, const SCENE_CONTEXT&)>;

class GAME_MANAGER {
 public:
  MOUSE_INPUT* input = nullptr;
  SCREEN_SETUP* screen = nullptr;
  GRAPHIC_TABLE* graphics = nullptr;
  SOUND_TABLE* sounds = nullptr;
  GAME_BASE* scene = nullptr;  // the scene of this frame, owned
  NOTICE_BOARD notices;
  COMFORTS comforts;
  HELP_PAGE help_page;
  RECORDS_PAGE records_page;
  // What outlives a scene: the talks' state and the title logo's progress
  // (it plays once per run).
  TALK_STATE talk_state;
  TITLE_STATE title_state;
  // The town's random generator, handed to the town's play.
  TOWN_RANDOM town_random;

  // Seeds the town's and the talks' generators from the clock, creates the
  // screen set-up and the graphic table, shows the loading picture, creates
  // the input and the sound table, then the first scene (none without
  // `first`) with `make`, which makes every later scene too. Without
  // `show_loading` the loading picture is loaded, not shown: for a screen on
  // which nothing before the first frame can be seen (the browser paints
  // only once the start-up has returned).
  GAME_MANAGER(SceneMaker make, std::optional<SceneId> first, bool show_loading = true);
  ~GAME_MANAGER();
  GAME_MANAGER(const GAME_MANAGER&) = delete;
  GAME_MANAGER& operator=(const GAME_MANAGER&) = delete;

  // What a scene is handed: the manager's parts and its request.
  SCENE_CONTEXT Context();

  // Loads the pictures, then runs frames until the window closes or the
  // scene becomes none (or max_frames frames have run, when >= 0).
  void RunFrameLoop(const FRAME_HOOKS* hooks = nullptr, int max_frames = -1);
  // The loop's two pieces, for a host that calls each frame itself (the
  // browser's animation frames) and paces it: BeginFrames loads the pictures
  // once; RunFrame runs frame number `frame` (1 first) unpaced and returns
  // false once the window was closed (the parts are released then). The
  // loop ends as well when `scene` becomes none.
  void BeginFrames();
  bool RunFrame(int frame, const FRAME_HOOKS* hooks = nullptr);
  // True once the loop ended because the window was closed (the parts are
  // released then).
  bool closed = false;

  // After the scene's frame (the frame loop calls it; a test that runs a
  // scene by hand may): the successor the scene asked for replaces it.
  void HandOver();

 private:
  SceneMaker make_;
  SCENE_REQUEST request_;
};
