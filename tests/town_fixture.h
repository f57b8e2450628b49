// A town-play scene on the headless back end, driven frame by frame: a
// scratch game folder with the built assets linked, one GAME_MANAGER, one
// GAME_MAIN as its current scene, every program-wide state reset.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"
#include "support/test_support.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"

namespace town_fixture {

inline void ResetProgramStates() {
  ResetIdleState();
  ResetAdminState();
  ResetTalkState();
  ResetBuildState();
}

class TownPlay {
 public:
  TownPlay()
      : session_(dir.path()),
        manager_([] { return static_cast<GAME_BASE*>(nullptr); }) {
    g_manager = &manager_;
    ResetProgramStates();
    platform::SeedSimRand(1);
    platform::SeedRandomInt(1);
    game = new GAME_MAIN(&manager_);
    manager_.scene = game;
    // A known town: blank, 1965, play mode, screen revealed.
    game->town->MakeBlankTown();
    game->mode = 5;
    manager_.graphics->fade_level = -1;
    platform::headless::ClearSoundEvents();
  }
  ~TownPlay() {
    if (manager_.scene != game) delete manager_.scene;
    delete game;
    manager_.scene = nullptr;
    g_manager = nullptr;
    ResetProgramStates();
  }
  TownPlay(const TownPlay&) = delete;
  TownPlay& operator=(const TownPlay&) = delete;

  GAME_MANAGER* manager() { return &manager_; }
  MOUSE_INPUT* input() { return manager_.input; }
  GRAPHIC_TABLE* graphics() { return manager_.graphics; }
  SOUND_TABLE* sounds() { return manager_.sounds; }

  // Samples the mouse as the frame loop does.
  void Mouse(int x, int y, int buttons) {
    platform::headless::SetMouse(x, y, buttons);
    manager_.input->Sample();
  }
  // One whole frame of the scene; returns what Update returned.
  GAME_BASE* Frame(int x, int y, int buttons) {
    Mouse(x, y, buttons);
    platform::ClearScreen();
    return manager_.scene->Update(&manager_);
  }

  // The game path a sound slot plays (found by playing it once).
  std::string SlotPath(int slot) {
    platform::headless::ClearSoundEvents();
    manager_.sounds->PlayOnce(slot);
    const auto& events = platform::headless::SoundEvents();
    std::string path = events.empty() ? std::string() : events.back().path;
    platform::headless::ClearSoundEvents();
    return path;
  }
  // How often `what` ("play", "loop", "stop") happened to `path` since the
  // last ClearSoundEvents.
  static int Count(const std::string& path, const std::string& what) {
    int n = 0;
    for (const auto& e : platform::headless::SoundEvents()) {
      if (e.path == path && e.what == what) ++n;
    }
    return n;
  }

  test_support::TempGameDir dir;

 private:
  test_support::HeadlessSession session_;
  GAME_MANAGER manager_;

 public:
  GAME_MAIN* game = nullptr;
};

// A solid picture of w x h in one colour, made from a screenshot of a cleared
// screen and cut out of its top-left corner. Returns the picture handle.
inline int SolidPicture(const test_support::TempGameDir& dir, int rgb, int w, int h) {
  const std::string name = "solid_" + std::to_string(rgb) + ".png";
  platform::SetBackgroundColour((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
  platform::ClearScreen();
  platform::headless::SaveScreenshot(dir.File(name).c_str());
  platform::SetBackgroundColour(0, 175, 143);
  platform::ClearScreen();
  int32_t handle = 0;
  if (platform::LoadDividedPicture(name.c_str(), 1, 1, 1, w, h, &handle) != 0) return 0;
  return handle;
}

}  // namespace town_fixture
