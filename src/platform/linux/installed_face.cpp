// The installed face, found through fontconfig (Linux's desktop back ends).
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "platform/sdl/sdl.h"

namespace platform::internal {

namespace {

// Path of the font file whose family is exactly `family` (and style `style`
// when given), or "" when fontconfig has none.
std::string FindFontFile(const char* family, const char* style) {
  if (!FcInit()) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (style) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match) {
    bool family_ok = false;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
      if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) family_ok = true;
    }
    bool style_ok = style == nullptr;
    for (int i = 0; !style_ok && FcPatternGetString(match, FC_STYLE, i, &value) == FcResultMatch; ++i) {
      if (strcasecmp(reinterpret_cast<const char*>(value), style) == 0) style_ok = true;
    }
    if (family_ok && style_ok && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
      file = reinterpret_cast<const char*>(value);
    }
    FcPatternDestroy(match);
  }
  return file;
}

}  // namespace

const std::string& InstalledFaceFile(bool* fallback) {
  static bool looked_up = false;
  static bool is_fallback = false;
  static std::string file;
  if (!looked_up) {
    looked_up = true;
    file = FindFontFile("Rounded Mplus 1c", "Medium");
    if (file.empty()) file = FindFontFile("Rounded M+ 1c medium", nullptr);
    if (file.empty()) file = FindFontFile("Rounded M+ 1c", "medium");
    if (file.empty()) {
      file = FindFontFile("M PLUS 1", "Medium");
      is_fallback = !file.empty();
    }
    FcFini();  // nothing else uses fontconfig; release its caches
  }
  *fallback = is_fallback;
  return file;
}

}  // namespace platform::internal
