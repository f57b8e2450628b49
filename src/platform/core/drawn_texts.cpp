// The texts drawn while a replay records them (the English edition's test
// reads them back to check every one against the English character set).
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

namespace {
bool g_recording = false;
std::vector<std::string> g_texts;
std::set<std::string> g_seen;
}  // namespace

void RecordTexts(bool on) {
  g_recording = on;
  g_texts.clear();
  g_seen.clear();
}

const std::vector<std::string>& DrawnTexts() { return g_texts; }

void NoteDrawnText(const char* sjis) {
  if (g_recording && g_seen.insert(sjis).second) g_texts.emplace_back(sjis);
}

}  // namespace platform::headless
