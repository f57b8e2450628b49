// The help page: F1 in any scene opens it over the game, which waits while
// it is open; F1, Esc or a click closes it. It lists the keys, the chart,
// and where the saves, pictures and settings go.
#pragma once

struct GRAPHIC_TABLE;
struct MOUSE_INPUT;

class HELP_PAGE {
 public:
  // Once a frame, before the scene: true when the page took the frame (it is
  // open, or closed in this frame), so that the scene is not run; it is drawn
  // then.
  bool Update(GRAPHIC_TABLE* graphics, const MOUSE_INPUT& input);

 private:
  bool open_ = false;
};
