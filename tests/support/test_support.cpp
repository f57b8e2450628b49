#include "support/test_support.h"

#include <iconv.h>
#include <stdlib.h>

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
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::create_directories(path_ + "/data/savedata");
  if (!link_assets) return;
  const fs::path built = BuiltGameDir();
  for (const char* dir : {"qatu", "sound", "font", "en"}) {
    if (fs::exists(built / dir)) fs::create_directory_symlink(built / dir, fs::path(path_) / dir);
  }
  for (const char* dir : {"build data", "char data", "admin data"}) {
    const fs::path src = built / "data" / dir;
    if (fs::exists(src)) fs::create_directory_symlink(src, fs::path(path_) / "data" / dir);
  }
}

TempGameDir::~TempGameDir() {
  std::error_code ec;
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
  s << in.rdbuf();
  return s.str();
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

}  // namespace test_support
