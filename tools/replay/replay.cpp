// build/replay: runs the game headless and unpaced from its first frame,
// driven by a mouse script, with frame captures and a per-frame trace.
//
//   replay --game-dir DIR --seed N --script FILE --frames N
//          --capture N=FILE.png (repeatable) --trace FILE --installed
//          --language ja|en --texts FILE
//
// The replay plays the Japanese edition unless --language en asks for the
// English one, whatever the machine's language or settings.ini say, so that
// a replay gives the same frames everywhere. --texts writes every text drawn
// (Shift-JIS bytes, one line each, each once, in the order first drawn) to FILE.
//
// --installed plays with the path rules of an installed game: the assets are
// read from DIR, the save and the log go to the XDG folders
// ($XDG_DATA_HOME/polonga, $XDG_STATE_HOME/polonga). Without it, everything
// stays in DIR, as in the portable game folder.
//
// Script: one event per line, "frame x y buttons" (frame 1 is the first
// frame; buttons: bit 0 left, bit 1 right); the mouse keeps its state until
// the next event. Events of one frame apply in order, so a press and a release
// in the same frame are a tap: the button reads as held in that one frame.
// "frame key NAME 1" presses a key and "frame key NAME 0" lets it go (NAME:
// escape, left, right, up, down, space, enter, m, minus, plus, f12, f1, r); a key
// pressed and let go in one frame counts as one press.
// Lines starting with '#' are comments. The tool exits when
// the frames run out or the game ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/edition.h"
#include "resources/graphic_table.h"
#include "scenes/game_end.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"
#include "town_play/game_main.h"

namespace {

struct MouseEvent {
  int x, y, buttons;
  int key = -1;  // a key event instead: platform::Key, down when buttons is 1
};

int KeyByName(const std::string& name) {
  static const std::pair<const char*, platform::Key> kKeys[] = {
      {"escape", platform::Key::kEscape},    {"left", platform::Key::kLeft},
      {"right", platform::Key::kRight},      {"up", platform::Key::kUp},
      {"down", platform::Key::kDown},        {"space", platform::Key::kSpace},
      {"enter", platform::Key::kEnter},      {"m", platform::Key::kMute},
      {"minus", platform::Key::kVolumeDown}, {"plus", platform::Key::kVolumeUp},
      {"f12", platform::Key::kScreenshot},   {"f1", platform::Key::kHelp},
      {"r", platform::Key::kRecords}};
  for (const auto& [text, key] : kKeys) {
    if (name == text) return static_cast<int>(key);
  }
  return -1;
}

struct Options {
  std::string game_dir = ".";
  bool seeded = false;
  uint32_t seed = 0;
  std::string script;
  int frames = -1;
  std::map<int, std::string> captures;
  std::string trace;
  bool installed = false;
  Edition edition = Edition::kJapanese;
  std::string texts;
};

int Usage(const char* message) {
  std::fprintf(stderr, "replay: %s\n", message);
  std::fprintf(stderr,
               "usage: replay [--game-dir DIR] [--seed N] [--script FILE] [--frames N]\n"
               "              [--capture N=FILE.png]... [--trace FILE] [--installed]\n"
               "              [--language ja|en] [--texts FILE]\n");
  return 2;
}

bool ParseInt(const char* text, long long* value) {
  char* end = nullptr;
  *value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

bool LoadScript(const std::string& path, std::multimap<int, MouseEvent>* events) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int frame = 0;
    MouseEvent e{};
    if (!(fields >> frame)) return false;
    if (fields >> std::ws && fields.peek() == 'k') {
      std::string word, name;
      if (!(fields >> word >> name >> e.buttons) || word != "key") return false;
      e.key = KeyByName(name);
      if (e.key < 0) return false;
    } else if (!(fields >> e.x >> e.y >> e.buttons)) {
      return false;
    }
    events->emplace(frame, e);
  }
  return true;
}

// One trace line: the scene and its state, the fade level and the sounds
// requested during the frame.
std::string DescribeFrame(int frame, const GAME_MANAGER& manager, size_t* sound_cursor) {
  std::ostringstream out;
  out << "frame=" << frame;
  GAME_BASE* scene = manager.scene;
  if (scene == nullptr) {
    out << " scene=none";
  } else if (auto* main = dynamic_cast<GAME_MAIN*>(scene)) {
    out << " scene=GAME_MAIN mode=" << static_cast<int>(main->mode);
    if (main->build_window) out << " build=" << static_cast<int>(main->build_window->state);
    if (main->administration) out << " admin=" << static_cast<int>(main->administration->state);
    // Only while it is open, so that other traces read as they always did.
    if (main->history_window && main->history_window->open) out << " chart=1";
    if (main->town) {
      out << " year=" << main->town->year << " years_passed=" << main->town->years_passed
          << " money=" << main->town->money << " population=" << main->town->population
          << " economy=" << main->town->economy_points;
    }
  } else if (auto* start = dynamic_cast<GAME_START*>(scene)) {
    out << " scene=GAME_START continue=" << start->continue_flag;
  } else if (auto* end = dynamic_cast<GAME_END*>(scene)) {
    out << " scene=GAME_END fading_out=" << end->fading_out;
    if (end->showing_chart) out << " chart=1";
  } else {
    out << " scene=other";
  }
  if (manager.graphics) out << " fade=" << manager.graphics->fade_level;
  if (manager.input)
    out << " mouse=" << manager.input->x << "," << manager.input->y << "," << manager.input->left;
  const auto& events = platform::headless::SoundEvents();
  out << " sounds=";
  bool first = true;
  for (; *sound_cursor < events.size(); ++*sound_cursor) {
    const auto& e = events[*sound_cursor];
    out << (first ? "" : ";") << e.what << ":" << e.path;
    first = false;
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        Usage((std::string(name) + " needs a value").c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    long long number = 0;
    if (arg == "--game-dir") {
      options.game_dir = value("--game-dir");
    } else if (arg == "--seed") {
      if (!ParseInt(value("--seed"), &number)) return Usage("--seed takes a number");
      options.seeded = true;
      options.seed = static_cast<uint32_t>(number);
    } else if (arg == "--script") {
      options.script = value("--script");
    } else if (arg == "--frames") {
      if (!ParseInt(value("--frames"), &number) || number < 0) return Usage("--frames takes a count");
      options.frames = static_cast<int>(number);
    } else if (arg == "--capture") {
      const std::string spec = value("--capture");
      const size_t eq = spec.find('=');
      if (eq == std::string::npos || !ParseInt(spec.substr(0, eq).c_str(), &number))
        return Usage("--capture takes N=FILE.png");
      options.captures[static_cast<int>(number)] = spec.substr(eq + 1);
    } else if (arg == "--trace") {
      options.trace = value("--trace");
    } else if (arg == "--installed") {
      options.installed = true;
    } else if (arg == "--language") {
      const std::string code = value("--language");
      if (code != "ja" && code != "en") return Usage("--language takes ja or en");
      options.edition = code == "en" ? Edition::kEnglish : Edition::kJapanese;
    } else if (arg == "--texts") {
      options.texts = value("--texts");
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }

  std::multimap<int, MouseEvent> script;
  if (!options.script.empty() && !LoadScript(options.script, &script)) return Usage("cannot read the script");

  FILE* trace = nullptr;
  if (!options.trace.empty()) {
    trace = std::fopen(options.trace.c_str(), "wb");  // the same bytes on every system
    if (!trace) return Usage("cannot write the trace");
  }

  platform::Config config;
  config.backend = platform::Backend::kHeadless;
  config.game_dir = options.game_dir;
  config.layout = options.installed ? platform::Layout::kInstalled : platform::Layout::kPortable;
  if (!platform::Init(config)) {
    std::fprintf(stderr, "replay: the headless back end did not start\n");
    return 1;
  }
  SetEdition(options.edition);
  if (!options.texts.empty()) platform::headless::RecordTexts(true);
  GAME_MANAGER* manager = new GAME_MANAGER(NewScene, SceneId::kTitle);
  if (options.seeded) {
    manager->town_random.Seed(options.seed);
    platform::SeedRandomInt(options.seed);
  }

  size_t sound_cursor = 0;
  FRAME_HOOKS hooks;
  hooks.before_frame = [&](int frame) {
    auto range = script.equal_range(frame);
    for (auto it = range.first; it != range.second; ++it) {
      const MouseEvent& e = it->second;
      if (e.key >= 0) {
        platform::headless::SetKey(static_cast<platform::Key>(e.key), e.buttons != 0);
      } else {
        platform::headless::SetMouse(e.x, e.y, e.buttons);
      }
    }
  };
  hooks.after_frame = [&](int frame) {
    auto capture = options.captures.find(frame);
    if (capture != options.captures.end() && !platform::headless::SaveScreenshot(capture->second.c_str()))
      std::fprintf(stderr, "replay: cannot write %s\n", capture->second.c_str());
    if (trace) std::fprintf(trace, "%s\n", DescribeFrame(frame, *manager, &sound_cursor).c_str());
  };
  manager->RunFrameLoop(&hooks, options.frames);

  if (trace) std::fclose(trace);
  if (!options.texts.empty()) {
    std::ofstream out(options.texts, std::ios::binary);
    for (const std::string& text : platform::headless::DrawnTexts()) out << text << "\n";
    if (!out) std::fprintf(stderr, "replay: cannot write %s\n", options.texts.c_str());
  }
  delete manager;
  platform::Shutdown();
  return 0;
}
