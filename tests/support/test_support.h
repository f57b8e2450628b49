// Shared fixtures of the tests: a scratch game folder and a headless session.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace test_support {

// The built game folder (assets of the asset build).
std::string BuiltGameDir();
std::string SourceDir();
// Path of the replay executable.
std::string ReplayPath();

// A scratch game folder under /tmp, removed when the object goes. With
// link_assets, the built game's asset folders (qatu, sound, font, data/*data) are
// linked into it by scripts/scratch_game.sh; data/savedata is always an empty
// folder of its own, so tests never touch the built game's save file.
class TempGameDir {
 public:
  explicit TempGameDir(bool link_assets = true);
  ~TempGameDir();
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string File(const std::string& relative) const;
  // Writes bytes to a file below the folder, creating its folders.
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  std::string SavePath() const { return File("data/savedata/town data"); }

 private:
  std::string path_;
};

// The headless back end, started on a game folder for the life of the object.
class HeadlessSession {
 public:
  explicit HeadlessSession(const std::string& game_dir);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;
};

// One picture of assets/pictures/manifest.tsv, the list the game's picture
// table is generated from.
struct ManifestPicture {
  std::string file;       // below the game folder ("qatu/UI/button/status.data")
  std::string game_path;  // the path the game names it by ("qatu\UI\button\status.data")
  int first_id;           // graphic ID of its first frame
  int total;              // frames (1: a single picture)
  int across, down;       // frames to a row, rows (1, 1 for a single picture)
  int w, h;               // frame size
  bool in_table;          // loaded by the picture table (else by the game at start)
};
// Every picture of the manifest, in its order; throws when it cannot be read.
std::vector<ManifestPicture> PictureManifest();

// Runs `body` in a child process whose files may grow to at most `bytes`
// (a full disk, even for root): writes past it fail with EFBIG. Returns what
// `body` returned; false when the child did not finish.
bool WithFileSizeLimit(long bytes, const std::function<bool()>& body);

// Files of `folder` whose names start with `prefix` (temporary files left
// behind, kept copies).
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix);

// UTF-8 to Shift-JIS (CP932) and back, for readable test data.
std::string Sjis(const std::string& utf8);
std::string Utf8(const std::string& sjis);

}  // namespace test_support
