// The one rig of the tests that drive a GAME_MANAGER by hand on the headless
// back end, frame by frame:
//  - ManagerRig: a scratch game folder (empty, or with the built assets
//    linked), one GAME_MANAGER without a scene, fixture pictures of one colour
//    and silent fixture sounds, one frame of mouse input at a time;
//  - TownPlay: a ManagerRig on the built assets with a fresh GAME_MAIN as
//    its current scene on a blank town.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "presentation/admin_window.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "scenes/game_start.h"
#include "scenes/scene.h"
#include "shell/game_manager.h"
#include "support/png_writer.h"
#include "support/test_support.h"
#include "town_play/build_window.h"
#include "town_play/game_main.h"

namespace town_fixture {

constexpr uint32_t kBackground = 0x00AF8F;  // (0, 175, 143)

inline test_support::Rgba Colour(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
}

// A short silent 8-bit mono WAV file.
inline void WriteSilence(const std::string& path) {
  const uint32_t samples = 800;
  std::string b;
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&b](uint16_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  u32(36 + samples);
  b += "WAVEfmt ";
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(8000);  // rate
  u32(8000);  // bytes per second
  u16(1);     // block align
  u16(8);     // bits
  b += "data";
  u32(samples);
  b.append(samples, static_cast<char>(128));
  std::ofstream(path, std::ios::binary) << b;
}

// A headless manager without a scene; the test adds what it needs. With
// link_assets the scratch folder holds the built game's assets.
class ManagerRig {
 public:
  explicit ManagerRig(bool link_assets = false) : dir(link_assets), session_(dir.path()) {
    platform::SetBackgroundColour(0, 175, 143);
    manager_ = new GAME_MANAGER(NewScene, std::nullopt);
    platform::headless::ClearSoundEvents();
  }
  ~ManagerRig() { delete manager_; }
  ManagerRig(const ManagerRig&) = delete;
  ManagerRig& operator=(const ManagerRig&) = delete;

  GAME_MANAGER* manager() { return manager_; }
  GRAPHIC_TABLE* graphics() { return manager_->graphics; }
  SOUND_TABLE* sounds() { return manager_->sounds; }
  MOUSE_INPUT* input() { return manager_->input; }
  WINDOW_IO io() { return WINDOW_IO{manager_->input, manager_->graphics, manager_->sounds}; }
  // What a scene made by the test is handed (its request is the manager's).
  SCENE_CONTEXT context() { return manager_->Context(); }
  // True when a scene asked for `next` (and clears the request).
  bool Asked(SceneId next) {
    SCENE_REQUEST& request = *manager_->Context().request;
    const bool asked = request.Pending() && !request.Quitting() && request.Next() == next;
    request.Clear();
    return asked;
  }

  // A w x h picture of one colour as graphic ID `id`.
  void AddPicture(int id, int w, int h, uint32_t rgb) {
    const std::string name = "fixture/pic" + std::to_string(id) + ".data";
    std::filesystem::create_directories(dir.File("fixture"));
    ASSERT_TRUE(test_support::WritePng(dir.File(name), w, h, test_support::Solid(w, h, Colour(rgb))));
    const int handle = platform::LoadPicture(name.c_str());
    ASSERT_GT(handle, 0);
    graphics()->graph[id] = handle;
  }

  // A silent sound in `slot`, ready.
  void AddSound(int slot) {
    const std::string name = "fixture/sound" + std::to_string(slot) + ".data";
    std::filesystem::create_directories(dir.File("fixture"));
    WriteSilence(dir.File(name));
    const int handle = platform::LoadSound(name.c_str());
    ASSERT_GT(handle, 0);
    sounds()->sound[slot] = handle;
    sounds()->ready[slot] = 1;
  }

  // How often the fixture sound of `slot` was started (played or looped)
  // since the last clear.
  int Plays(int slot) const {
    const std::string name = "fixture/sound" + std::to_string(slot) + ".data";
    int n = 0;
    for (const auto& e : platform::headless::SoundEvents()) {
      n += (e.path == name && (e.what == "play" || e.what == "loop")) ? 1 : 0;
    }
    return n;
  }

  // The game path a sound slot plays (found by playing it once).
  std::string SlotPath(int slot) {
    platform::headless::ClearSoundEvents();
    manager_->sounds->PlayOnce(slot);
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

  // Samples the mouse as the frame loop does.
  void Mouse(int x, int y, int buttons) {
    platform::headless::SetMouse(x, y, buttons);
    manager_->input->Sample();
  }
  // Starts a frame: the mouse as given, sampled, and a cleared screen.
  void Frame(int x, int y, int buttons) {
    Mouse(x, y, buttons);
    platform::ClearScreen();
  }

  static uint32_t Pixel(int x, int y) { return platform::headless::ReadPixel(x, y); }

  test_support::TempGameDir dir;

 private:
  test_support::HeadlessSession session_;
  GAME_MANAGER* manager_ = nullptr;
};

// A town-play scene on the built assets: one GAME_MAIN as the manager's
// current scene on a blank town of 1965 in play mode, the screen revealed,
// both generators seeded with 1.
class TownPlay : public ManagerRig {
 public:
  TownPlay() : ManagerRig(true) {
    manager()->town_random.Seed(1);
    platform::SeedRandomInt(1);
    game = new GAME_MAIN(context());
    manager()->scene = game;
    game->town->MakeBlankTown();
    game->mode = TownMode::kPlay;
    graphics()->fade_level = -1;
    platform::headless::ClearSoundEvents();
  }

  // One whole frame of the scene.
  void Frame(int x, int y, int buttons) {
    ManagerRig::Frame(x, y, buttons);
    game->Update();
  }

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
