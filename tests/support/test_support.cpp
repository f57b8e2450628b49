/*
 * Shared test plumbing: build-time paths, a scratch game folder under /tmp that is removed with
 * its object, the picture manifest parsed into rows, a headless platform session held for an
 * object's life, Shift-JIS conversion through iconv and a prefix listing of a folder. TempGameDir
 * either makes only the save folder or hands the whole layout to the scratch-game script, and
 * File, Write and Read resolve paths below it.
 */
#include "support/test_support.h"

#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace test_support {

std::string BuiltGameDir() { return POLONGA_GAME_DIR; }
std::string SourceDir() { return POLONGA_SOURCE_DIR; }
std::string ReplayPath() { return POLONGA_REPLAY; }

TempGameDir::TempGameDir(bool link_assets) {
  char pattern[] = "/tmp/polonga-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place with a unique name and creates the folder.
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (!link_assets) {
    fs::create_directories(path_ + "/data/savedata");
    return;
  }
  // The one script that makes scratch game folders, for the benchmarks and
  // tools as well.
  const std::string command =
      "'" + SourceDir() + "/scripts/scratch_game.sh' '" + BuiltGameDir() + "' '" + path_ + "' >/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

TempGameDir::~TempGameDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

std::string TempGameDir::File(const std::string& relative) const { return path_ + "/" + relative; }

void TempGameDir::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path p = File(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempGameDir::Read(const std::string& relative) const {
  std::ifstream in(File(relative), std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened streams nothing, so Read returns an empty string; tests compare
  // with "" to see that nothing was written.
  s << in.rdbuf();
  return s.str();
}

std::vector<ManifestPicture> PictureManifest() {
  const std::string path = SourceDir() + "/assets/pictures/manifest.tsv";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<ManifestPicture> pictures;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::istringstream cells(line);
    // Cells are split on tabs; columns 1 to 9 are used and column 0 is passed over.
    for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
    if (f.size() != 10) throw std::runtime_error(path + ": a line without 10 columns: " + line);
    const int width = std::stoi(f[2]), height = std::stoi(f[3]);
    ManifestPicture p;
    p.file = f[1];
    p.game_path = f[8];
    p.first_id = std::stoi(f[4]);
    p.total = std::stoi(f[5]);
    p.w = std::stoi(f[6]);
    p.h = std::stoi(f[7]);
    // A sheet 640 wide of frames 128 wide gives 5 across; integer division drops a partial last
    // frame.
    p.across = width / p.w;
    p.down = height / p.h;
    p.in_table = f[9] == "table";
    pictures.push_back(p);
  }
  return pictures;
}

HeadlessSession::HeadlessSession(const std::string& game_dir) {
  platform::Config config;
  config.backend = platform::Backend::kHeadless;
  config.game_dir = game_dir;
  if (!platform::Init(config)) throw std::runtime_error("headless platform failed to start");
}

HeadlessSession::~HeadlessSession() { platform::Shutdown(); }

static std::string Convert(const std::string& in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  // Four output bytes per input byte, plus four, leave room for the conversion to grow; the result
  // is then cut to the bytes actually written.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

std::string Sjis(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }
std::string Utf8(const std::string& sjis) { return Convert(sjis, "UTF-8", "CP932"); }

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 can only match at the start, so this is a starts-with test; a missing
    // folder sets the error and yields no names.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace test_support
