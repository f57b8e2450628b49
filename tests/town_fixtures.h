// Shared fixture of the town-play tests: a headless game manager in a scratch
// game folder, one-colour fixture pictures and silent fixture sounds, and one
// frame of mouse input at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "shell/game_manager.h"
#include "support/png_writer.h"
#include "support/test_support.h"

namespace town_fixtures {

constexpr uint32_t kBackground = 0x00AF8F;  // (0, 175, 143)

inline test_support::Rgba Colour(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb), 255};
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

// A headless manager without a scene; the test adds what it needs.
class ManagerRig {
 public:
  ManagerRig() {
    platform::SetBackgroundColour(0, 175, 143);
    manager_ = new GAME_MANAGER(std::function<GAME_BASE*()>());
    platform::headless::ClearSoundEvents();
  }
  ~ManagerRig() { delete manager_; }

  GAME_MANAGER* manager() { return manager_; }
  GRAPHIC_TABLE* graphics() { return manager_->graphics; }
  SOUND_TABLE* sounds() { return manager_->sounds; }
  MOUSE_INPUT* input() { return manager_->input; }
  const test_support::TempGameDir& dir() const { return dir_; }

  // A w x h picture of one colour as graphic ID `id`.
  void AddPicture(int id, int w, int h, uint32_t rgb) {
    const std::string name = "fixture/pic" + std::to_string(id) + ".data";
    std::filesystem::create_directories(dir_.File("fixture"));
    ASSERT_TRUE(
        test_support::WritePng(dir_.File(name), w, h, test_support::Solid(w, h, Colour(rgb))));
    const int handle = platform::LoadPicture(name.c_str());
    ASSERT_GT(handle, 0);
    graphics()->graph[id] = handle;
  }

  // A silent sound in `slot`, ready.
  void AddSound(int slot) {
    const std::string name = "fixture/sound" + std::to_string(slot) + ".data";
    std::filesystem::create_directories(dir_.File("fixture"));
    WriteSilence(dir_.File(name));
    const int handle = platform::LoadSound(name.c_str());
    ASSERT_GT(handle, 0);
    sounds()->sound[slot] = handle;
    sounds()->ready[slot] = 1;
  }

  // How often `slot` was started (played or looped) since the last clear.
  int Plays(int slot) const {
    const std::string name = "fixture/sound" + std::to_string(slot) + ".data";
    int n = 0;
    for (const auto& e : platform::headless::SoundEvents()) {
      n += (e.path == name && (e.what == "play" || e.what == "loop")) ? 1 : 0;
    }
    return n;
  }

  // Starts a frame: the mouse as given, sampled, and a cleared screen.
  void Frame(int x, int y, int buttons) {
    platform::headless::SetMouse(x, y, buttons);
    manager_->input->Sample();
    platform::ClearScreen();
  }

  static uint32_t Pixel(int x, int y) { return platform::headless::ReadPixel(x, y); }

 private:
  test_support::TempGameDir dir_{false};
  test_support::HeadlessSession session_{dir_.path()};
  GAME_MANAGER* manager_ = nullptr;
};

}  // namespace town_fixtures
