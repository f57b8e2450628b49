#include "shell/game_manager.h"

#include <ctime>
#include <utility>

#include "platform/platform.h"
#include "resources/edition.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"

namespace {
void LogStartFigure(const char* what) {
  platform::Log("%s presented %lld ms after start (%lld ms CPU)", what, platform::MsSinceProcessStart(),
                platform::ProcessCpuMs());
}
}  // namespace

SCREEN_SETUP::SCREEN_SETUP() { platform::SetBackgroundColour(0, 175, 143); }

GAME_MANAGER::GAME_MANAGER(SceneMaker make, std::optional<SceneId> first, bool show_loading)
    : make_(std::move(make)) {
  // Both generators start from the clock, so that every launch gives another
  // town and other talks (the replay tool seeds both again for exact replays).
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  town_random.Seed(now);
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
  if (loading != -1) graphics->graph[kLoadingPicture] = loading;

  input = new MOUSE_INPUT();
  sounds = new SOUND_TABLE();
  sounds->Create();
  if (first && make_) scene = make_(*first, Context());
}

GAME_MANAGER::~GAME_MANAGER() {
  delete input;
  delete screen;
  delete graphics;
  delete scene;
  delete sounds;
}

SCENE_CONTEXT GAME_MANAGER::Context() {
  SCENE_CONTEXT context;
  context.io = WINDOW_IO{input, graphics, sounds};
  context.town_random = &town_random;
  context.notices = &notices;
  context.records_page = &records_page;
  context.talk_state = &talk_state;
  context.title_state = &title_state;
  context.request = &request_;
  return context;
}

void GAME_MANAGER::RunFrameLoop(const FRAME_HOOKS* hooks, int max_frames) {
  BeginFrames();
  for (int frame = 1; scene != nullptr && (max_frames < 0 || frame <= max_frames); ++frame) {
    const uint32_t t0 = platform::Milliseconds();
    if (!RunFrame(frame, hooks)) break;
    // The rest of the 16 ms frame (the unsigned difference survives the wrap
    // of the millisecond counter).
    if (static_cast<uint32_t>(platform::Milliseconds() - t0) < 16u) platform::SleepUntil(t0 + 16u);
  }
}

void GAME_MANAGER::BeginFrames() { graphics->LoadImages(); }

void GAME_MANAGER::HandOver() {
  if (!request_.Pending()) return;
  // The successor is made before the scene that asked is deleted.
  GAME_BASE* next = request_.Quitting() || !make_ ? nullptr : make_(request_.Next(), Context());
  request_.Clear();
  delete scene;
  scene = next;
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
  if (!help_page.Update(graphics, *input) && !records_page.Update(graphics, *input) && scene != nullptr) {
    scene->Update();
    HandOver();
  }
  comforts.Update(graphics, notices);
  platform::Present();
  if (frame == 1) LogStartFigure("first frame");
  if (hooks && hooks->after_frame) hooks->after_frame(frame);
  return true;
}
