// The player's home folder and the pictures folder named in user-dirs.dirs:
// the two facts the installed layout's folders are built from.
#pragma once

#include <string>

namespace platform {

// The player's home folder: $HOME when it is an absolute path, else the home
// the password database gives the user running the game; "" when neither is
// known (the game then keeps no files, rather than use a folder others can
// write, such as /tmp).
std::string HomeFolder();

// The pictures folder a user-dirs.dirs text names: its last valid
// XDG_PICTURES_DIR="..." line, "$HOME/..." taken from `home`, or an absolute
// path; "" when there is none. A home folder itself is not a pictures folder,
// and a path with any other '$' is not read.
std::string PicturesFolderFromUserDirs(const std::string& text, const std::string& home);

// user-dirs.dirs is a handful of lines; one larger than this is not read.
constexpr size_t kLargestUserDirsFile = 65536;

}  // namespace platform
