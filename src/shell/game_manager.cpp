#include "shell/game_manager.h"

#include <chrono>
#include <ctime>

#include "platform/platform.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"

GAME_MANAGER* g_manager = nullptr;

namespace {
// Process start, for the start-up figure written to the log.
const auto kProcessStart = std::chrono::steady_clock::now();
}  // namespace

MOUSE_INPUT::MOUSE_INPUT() : x(0), y(0), left(0), right(0), prev_left(0), prev_right(0) {
  platform::ShowCursor(true);
}

void MOUSE_INPUT::Sample() {
  int px = 0, py = 0;
  platform::GetMousePosition(&px, &py);
  x = px;
  y = py;
  prev_left = left;
  prev_right = right;
  const int bits = platform::GetMouseButtons();
  left = bits & 1;
  right = (bits >> 1) & 1;
}

SCREEN_SETUP::SCREEN_SETUP() { platform::SetBackgroundColour(0, 175, 143); }

GAME_MANAGER::GAME_MANAGER(const std::function<GAME_BASE*()>& first_scene) {
  // Both generators start from the clock, so that every launch gives another
  // town and other talks (the replay tool seeds both again for exact replays).
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  platform::SeedSimRand(now);
  platform::SeedRandomInt(now);
  screen = new SCREEN_SETUP();
  graphics = new GRAPHIC_TABLE();
  graphics->Create();

  const int loading = platform::LoadPicture("qatu\\graphic\\etc\\loading.data");
  if (loading != -1) graphics->graph[5580] = loading;
  platform::ClearScreen();
  graphics->DrawCentered(55, 80, 640, 360);
  platform::Present();

  scene = first_scene ? first_scene() : nullptr;
  input = new MOUSE_INPUT();
  sounds = new SOUND_TABLE();
  sounds->Create();
}

GAME_MANAGER::~GAME_MANAGER() {
  delete input;
  delete screen;
  delete graphics;
  delete scene;
  delete sounds;
}

int GAME_MANAGER::RunFrameLoop(const FRAME_HOOKS* hooks, int max_frames) {
  BeginFrames();
  for (int frame = 1; scene != nullptr && (max_frames < 0 || frame <= max_frames); ++frame) {
    const uint32_t t0 = platform::Milliseconds();
    if (!RunFrame(frame, hooks)) break;
    while (static_cast<uint32_t>(platform::Milliseconds() - t0) < 16u) platform::Sleep1ms();
  }
  return 1;
}

void GAME_MANAGER::BeginFrames() {
  graphics->LoadImages();
  previous_scene_ = scene;
}

bool GAME_MANAGER::RunFrame(int frame, const FRAME_HOOKS* hooks) {
  if (hooks && hooks->before_frame) hooks->before_frame(frame);
  if (platform::ProcessMessages() == -1) {
    // The window was closed: release every part and leave at once.
    delete input;
    input = nullptr;
    delete screen;
    screen = nullptr;
    delete graphics;
    graphics = nullptr;
    delete scene;
    scene = nullptr;
    delete sounds;
    sounds = nullptr;
    closed = true;
    return false;
  }
  input->Sample();
  platform::ClearScreen();
  GAME_BASE* next = scene->Update(this);
  if (next != previous_scene_) {
    delete previous_scene_;
    previous_scene_ = next;
  }
  platform::Present();
  if (frame == 1) {
    const auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
    platform::Log("first frame presented %lld ms after start",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
  }
  if (hooks && hooks->after_frame) hooks->after_frame(frame);
  return true;
}

bool RevealStep(int32_t* fade_level) {
  if (*fade_level < 0) return false;
  *fade_level -= 4;
  return true;
}

bool CoverStep(int32_t* fade_level) {
  if (*fade_level > 255) return false;
  *fade_level += 4;
  return true;
}
