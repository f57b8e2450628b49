// The application shell: the one GAME_MANAGER, the mouse as sampled each
// frame, the scene base class and the frame loop.
#pragma once

#include <cstdint>
#include <functional>

struct GRAPHIC_TABLE;
struct SOUND_TABLE;
class GAME_MANAGER;

// The mouse as sampled at the start of each frame.
struct MOUSE_INPUT {
  int32_t x;
  int32_t y;
  int32_t left;
  int32_t right;
  int32_t prev_left;
  int32_t prev_right;

  MOUSE_INPUT();  // shows the cursor; buttons 0
  // Copies left/right into prev_*, then reads the pointer and the buttons.
  void Sample();
  // 1 in the frame the left button went down, else 0.
  int IsLeftClick() const { return (left == 1 && prev_left == 0) ? 1 : 0; }
  // The scale a button under the pointer is drawn at: a little larger while
  // hovered, a little smaller while the left button holds it down.
  float ButtonScale() const { return left == 1 ? kPressedScale : kHoverScale; }
  static constexpr float kHoverScale = 1.03f;
  static constexpr float kPressedScale = 0.97f;
  // The game's pointer tests, in single precision. A box of centre (cx, cy)
  // and half-sizes (hw, hh) is inclusive on all four sides for integer
  // positions; a circle holds the pointer when its squared distance from
  // (cx, cy) is at most `limit`.
  bool IsInBox(float cx, float cy, float hw, float hh) const {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    return px - 0.5f < cx + hw && cx - hw < px + 0.5f && py - 0.5f < cy + hh && cy - hh < py + 0.5f;
  }
  bool IsInCircle(float cx, float cy, float limit) const {
    const float dx = cx - static_cast<float>(x);
    const float dy = cy - static_cast<float>(y);
    return dx * dx + dy * dy <= limit;
  }
};

// Holds no data: constructing it sets the background colour (0, 175, 143),
// the colour the screen is cleared to.
struct SCREEN_SETUP {
  SCREEN_SETUP();
};

// A scene: its Update draws the whole frame and returns the scene for the
// next frame (itself, a successor it stored in manager->scene, or none).
class GAME_BASE {
 public:
  virtual ~GAME_BASE() = default;
  virtual GAME_BASE* Update(GAME_MANAGER* manager) = 0;
};

// The game's scenes, by which a scene asks the manager for its successor
// without knowing how that scene is made.
enum class SceneId { kTitle, kTownPlay, kEnding };

// Makes a new scene of the given kind for the manager (which is not changed).
// The one list of the scenes, defined with them (scenes/scene_list.cpp).
GAME_BASE* NewScene(SceneId id, GAME_MANAGER* manager);

// Called around each frame by the frame loop (replay tool, tests).
struct FRAME_HOOKS {
  std::function<void(int frame)> before_frame;  // before message processing
  std::function<void(int frame)> after_frame;   // after present
};

class GAME_MANAGER {
 public:
  MOUSE_INPUT* input = nullptr;
  SCREEN_SETUP* screen = nullptr;
  GRAPHIC_TABLE* graphics = nullptr;
  SOUND_TABLE* sounds = nullptr;
  GAME_BASE* scene = nullptr;

  // Seeds the simulation and talk generators from the clock, creates the screen set-up
  // and the graphic table, shows the loading picture, creates the first scene
  // (the title, in the game) with first_scene, then the input and the sound
  // table. Without `show_loading` the loading picture is loaded, not shown:
  // for a screen on which nothing before the first frame can be seen (the
  // browser paints only once the start-up has returned).
  explicit GAME_MANAGER(const std::function<GAME_BASE*()>& first_scene, bool show_loading = true);
  ~GAME_MANAGER();

  // Makes the scene `next` and makes it the current scene (it draws from the
  // next frame; the scene that asked is deleted after its frame). Returns it.
  GAME_BASE* ChangeScene(SceneId next);

  // Loads the pictures, then runs frames until the window closes or the
  // scene becomes none (or max_frames frames have run, when >= 0). Returns 1.
  int RunFrameLoop(const FRAME_HOOKS* hooks = nullptr, int max_frames = -1);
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

 private:
  GAME_BASE* previous_scene_ = nullptr;  // the scene of the last frame, deleted once replaced
};

// The one manager of the run.
extern GAME_MANAGER* g_manager;

// The fade protocol: one step of a reveal / cover of the shared fade level.
// Each returns true while the fade is still running (it then moved the level).
bool RevealStep(int32_t* fade_level);  // -4 while >= 0
bool CoverStep(int32_t* fade_level);   // +4 while <= 255
