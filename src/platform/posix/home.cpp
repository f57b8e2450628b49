// The player's home folder and user-dirs.dirs (home.h).
#include "platform/posix/home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // getpwuid_r writes the entry's strings into this buffer; any nonzero result, such as an entry
  // that does not fit, leads to the empty return below.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "";
}

std::string PicturesFolderFromUserDirs(const std::string& text, const std::string& home) {
  static const char kKey[] = "XDG_PICTURES_DIR=\"";
  std::string found;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // sizeof kKey counts the closing NUL, so a line must be at least 19 characters: the
    // 18-character key plus a closing quote.
    if (line.rfind(kKey, 0) != 0 || line.size() < sizeof kKey || line.back() != '"') continue;
    // Drops the key and the closing quote: for XDG_PICTURES_DIR="/p", of size 21, this is
    // substr(18, 2), which gives "/p".
    std::string path = line.substr(sizeof kKey - 1, line.size() - sizeof kKey);
    // Only "$HOME" on its own or followed by '/' is replaced; "$HOMEX" stays as it is and is then
    // turned down by the '$' test.
    if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) {
      if (home.empty()) continue;
      path = home + path.substr(5);
    }
    // Only a plain absolute path; a home folder itself is not a pictures folder.
    if (path.size() > 1 && path[0] == '/' && path != home && path != home + "/" &&
        path.find('$') == std::string::npos && path.find('\0') == std::string::npos) {
      // Later valid lines overwrite earlier ones, so the last one wins.
      found = path;
    }
  }
  return found;
}

}  // namespace platform
