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

namespace platform {

enum class PlayerFile {
  kSave,      // the save and the town's history
  kLog,       // log.txt
  kSettings,  // settings.ini
  kPictures,  // screenshots and postcards the player asked for
};

// The folder for that kind of file, without a trailing '/', created (with its
// parents) when missing. A folder that cannot be created is still returned;
// writing there then fails as any failed write does.
std::string PlayerFolder(PlayerFile kind);

// A new file name in the pictures folder: "<stem>-YYYYMMDD-HHMMSS.png" in
// local time, with "-2", "-3", ... added when such a file already exists.
std::string NewPicturePath(const std::string& stem);

}  // namespace platform
