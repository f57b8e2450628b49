// Fuzzes the two text files a player may edit by hand that the game reads at
// start: settings.ini and user-dirs.dirs. Whatever the bytes, every setting
// read lies within its bounds, each problem is one line for the log, the
// settings written back read again the same without a problem, and the
// pictures folder found is an absolute path other than the home folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/home.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const platform::Settings s = platform::ParseSettings(text, &problems);
  Check(s.volume >= 0 && s.volume <= platform::kMaxVolume);
  Check(s.window_width >= platform::kMinWindowWidth && s.window_width <= platform::kMaxWindowSide);
  Check(s.window_height >= platform::kMinWindowHeight && s.window_height <= platform::kMaxWindowSide);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  Check(problems.size() <= lines + 5);
  for (const std::string& p : problems) Check(p.find('\n') == std::string::npos && p.size() < 200);
  std::vector<std::string> again;
  Check(platform::ParseSettings(platform::FormatSettings(s), &again) == s && again.empty());

  const std::string home = "/home/player";
  const std::string pictures = platform::PicturesFolderFromUserDirs(text, home);
  if (!pictures.empty()) {
    Check(pictures[0] == '/' && pictures.size() > 1 && pictures != home && pictures != home + "/");
    Check(pictures.find('$') == std::string::npos && pictures.find('\0') == std::string::npos);
    Check(pictures.find('\n') == std::string::npos);
  }
  Check(platform::PicturesFolderFromUserDirs(text, "").find('$') == std::string::npos);
  return 0;
}
