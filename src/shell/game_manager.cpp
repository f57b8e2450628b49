#include "shell/game_manager.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "resources/edition.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "shell/comforts.h"
#include "shell/help_page.h"
#include "shell/records_page.h"

GAME_MANAGER* g_manager = nullptr;

namespace {
void LogStartFigure(const char* what) {
  platform::Log("%s presented %lld ms after start (%lld ms CPU)", what, platform::MsSinceProcessStart(),
                platform::ProcessCpuMs());
}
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

GAME_MANAGER::GAME_MANAGER(const std::function<GAME_BASE*()>& first_scene, bool show_loading) {
  // Both generators start from the clock, so that every launch gives another
  // town and other talks (the replay tool seeds both again for exact replays).
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  platform::SeedSimRand(now);
  platform::SeedRandomInt(now);
  screen = new SCREEN_SETUP();
  // The loading picture goes on screen first, before the fonts and the rest
  // of the start-up.
  const int loading = platform::LoadPicture(EditionPath("qatu\\graphic\\etc\\loading.data").c_str());
  if (show_loading) {
    platform::ClearScreen();
    int w = 0, h = 0;
    if (loading != -1 && platform::GetPictureSize(loading, &w, &h))
      platform::DrawPicture(640 - w / 2, 360 - h / 2, loading);
    platform::Present();
    if (loading != -1) LogStartFigure("loading picture");
  }

  graphics = new GRAPHIC_TABLE();
  graphics->Create();
  if (loading != -1) graphics->graph[5580] = loading;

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

GAME_BASE* GAME_MANAGER::ChangeScene(SceneId next) {
  scene = NewScene(next, this);
  return scene;
}

int GAME_MANAGER::RunFrameLoop(const FRAME_HOOKS* hooks, int max_frames) {
  BeginFrames();
  for (int frame = 1; scene != nullptr && (max_frames < 0 || frame <= max_frames); ++frame) {
    const uint32_t t0 = platform::Milliseconds();
    if (!RunFrame(frame, hooks)) break;
    // The rest of the 16 ms frame (the unsigned difference survives the wrap
    // of the millisecond counter).
    if (static_cast<uint32_t>(platform::Milliseconds() - t0) < 16u) platform::SleepUntil(t0 + 16u);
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
  if (platform::IsMinimised()) {
    // Nothing is drawn and the scene waits where it was (the sounds are
    // paused by the platform) until the window comes back.
    if (hooks && hooks->after_frame) hooks->after_frame(frame);
    return true;
  }
  input->Sample();
  platform::ClearScreen();
  // The help page or the records page, when open, takes the frame: the scene waits.
  if (!UpdateHelpPage(graphics, *input) && !UpdateRecordsPage(graphics, *input)) {
    GAME_BASE* next = scene->Update(this);
    if (next != previous_scene_) {
      delete previous_scene_;
      previous_scene_ = next;
    }
  }
  UpdateComforts(graphics);
  platform::Present();
  if (frame == 1) LogStartFigure("first frame");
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
