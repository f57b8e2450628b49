// Where the player's own files live.
//
// The game reads its assets from the game folder (Config::game_dir) and never
// writes there unless it runs in the portable layout. Every other module asks
// this one where a file it writes goes; nothing else builds such paths.
//   - Portable layout (the game folder of `make play`, the replay tool, tests):
//     everything beside the assets, as the game always did.
//   - Installed layout: the XDG base directory rules (data, state, config and
//     pictures folders, each with a "polonga" folder of its own).
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

enum class PlayerFile {
  kSave,      // the save and the town's history
  kLog,       // log.txt
  kSettings,  // settings.ini
  kPictures,  // screenshots and postcards the player asked for
};

// The folder for that kind of file, without a trailing '/', created (with its
// parents) when missing. A folder that cannot be created is still returned;
// writing there then fails as any failed write does. "" in the installed
// layout when the player has no home folder: no file is kept then.
std::string PlayerFolder(PlayerFile kind);

// A new file name in the pictures folder: "<stem>-YYYYMMDD-HHMMSS.png" in
// local time, with "-2", "-3", ... added when such a file already exists;
// "" when there is no pictures folder.
std::string NewPicturePath(const std::string& stem);

// Where the game's assets are, and where its player's files go.
struct GameLocation {
  std::string game_dir;
  Layout layout = Layout::kPortable;
};

// Decides from the executable's own path (the game may be started from any
// working folder):
//   1. Its folder holds the assets (qatu and data) and both that folder and
//      data/savedata are writable: portable, everything there (the game folder
//      of `make play`).
//   2. Else ../share/polonga beside its folder holds the assets (an installed
//      prefix, wherever it was moved or unpacked): installed layout.
//   3. Else its own folder holds the assets, but read-only: installed layout
//      with the assets read from there.
//   4. Else (no assets found) the working folder, portable, as the game
//      always did.
GameLocation LocateGame(const std::string& executable);

// The running executable's absolute path, or "" when it cannot be read.
std::string ExecutablePath();

namespace internal {

// The installed layout's folder for that kind of file, by the system's own
// rule (the XDG base directories; on Windows the user's known folders), not
// yet created; "" when there is none.
std::string InstalledFolder(PlayerFile kind);

}  // namespace internal

}  // namespace platform
