// The texts drawn while a replay records them (the English edition's test
// reads them back to check every one against the English character set).
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

namespace {
bool g_recording = false;
std::vector<std::string> g_texts;
}  // namespace

void RecordTexts(bool on) {
  g_recording = on;
  g_texts.clear();
}

const std::vector<std::string>& DrawnTexts() { return g_texts; }

void NoteDrawnText(const char* sjis) {
  if (g_recording) g_texts.emplace_back(sjis);
}

}  // namespace platform::headless
