#include "shell/game_manager.h"

#include <time.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "resources/edition.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"

namespace {
// Process start, for the start-up figures written to the log.
const auto kProcessStart = std::chrono::steady_clock::now();

// Milliseconds since the process started: from its start time as the kernel
// records it (10 ms steps), or else from when the program's statics were made.
long long MsSinceStart() {
#ifdef _WIN32
  // Windows keeps the process's creation time.
  FILETIME created, exited, kernel, user, now;
  if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
      return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const long long elapsed = ticks(now) - ticks(created);  // 100 ns steps
    if (elapsed >= 0) return elapsed / 10000;
  }
#else
  if (FILE* f = std::fopen("/proc/self/stat", "r")) {
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // Field 22 (start time in clock ticks after boot) counts from the ')' closing field 2.
    const char* p = std::strrchr(buffer, ')');
    unsigned long long start_ticks = 0;
    if (p &&
        std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &start_ticks) == 1) {
      timespec now{};
      const long hz = sysconf(_SC_CLK_TCK);
      if (hz > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const long long now_ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        const long long start_ms = static_cast<long long>(start_ticks) * 1000 / hz;
        if (now_ms >= start_ms) return now_ms - start_ms;
      }
    }
  }
#endif
  const auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
  return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// CPU time of the process so far (all its threads), in milliseconds.
long long CpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return -1;
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void LogStartFigure(const char* what) {
  platform::Log("%s presented %lld ms after start (%lld ms CPU)", what, MsSinceStart(), CpuMs());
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
