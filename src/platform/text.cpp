// Text: the game's rounded typeface (shipped in the game folder, else found
// through fontconfig) drawn with SDL_ttf and a 1 px edge. A text drawn at
// (x, y) in a font of size s fills the cell from (x, y) to (x + width,
// y + s): the left of its edge is at x, and a full-width
// ideograph's ink is centred in the s rows (so lines drawn s rows apart do
// not touch). Rendered texts are cached
// (font, colours, bytes), so that redrawing the same texts every frame costs
// only the blit.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <list>
#include <map>
#include <tuple>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {
namespace internal {

namespace {

constexpr int kEdge = 1;
// The game's face as the asset build ships it in the game folder.
constexpr char kShippedFace[] = "font\\MPLUSRounded1c-Medium.ttf";
constexpr size_t kTextCacheLimit = 512;                // texts
constexpr size_t kTextCacheBytes = 32u * 1024u * 1024u;  // their pixels
constexpr size_t kLargestFaceInMemory = 64u * 1024u * 1024u;

struct Font {
  int size = 0;
  int raise = 0;  // rows between the top of the rendered line and the top of the text cell
  TTF_Font* plain = nullptr;
  TTF_Font* outlined = nullptr;
};

using TextKey = std::tuple<int, uint32_t, uint32_t, std::string>;

struct TextStore {
  std::map<int, Font> fonts;
  int next_handle = 1;
  bool ttf_ready = false;
  // The face fonts are created from (see GameFontFile).
  bool face_chosen = false;
  std::string face_file;
  std::string face_override;  // set by the headless control for one session
  // The bytes of each face file fonts were opened from, read once: the
  // fonts read their glyphs from memory, not from the file a glyph at a time.
  std::map<std::string, std::vector<uint8_t>> face_bytes;
  // Rendered texts, most recently used first.
  std::list<std::pair<TextKey, std::unique_ptr<Picture>>> cache;
  std::map<TextKey, decltype(cache)::iterator> index;
  size_t cache_bytes = 0;
};

TextStore& Store() {
  static TextStore store;
  return store;
}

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

// fontconfig's answer for the game's face or its fallback. The installed
// fonts do not change while the game runs, so it is asked once per process.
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

// True when `path` is a face SDL_ttf can open; a file that is there but
// cannot be opened is logged.
bool IsUsableFace(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  fclose(f);
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
  if (!probe) {
    Log("text: cannot read the face %s (%s); looking for an installed one", path.c_str(), TTF_GetError());
    return false;
  }
  TTF_CloseFont(probe);
  return true;
}

// The face every font is created from, chosen once per session: the face
// shipped in the game folder, else the installed "Rounded Mplus 1c" Medium,
// else the installed "M PLUS 1" Medium (logged once); "" when there is none.
const std::string& GameFontFile() {
  TextStore& store = Store();
  if (!store.face_chosen) {
    store.face_chosen = true;
    if (!store.face_override.empty()) {
      store.face_file = store.face_override;
      return store.face_file;
    }
    const std::string shipped = ResolvePath(kShippedFace);
    if (IsUsableFace(shipped)) {
      store.face_file = shipped;
      return store.face_file;
    }
    bool fallback = false;
    store.face_file = InstalledFaceFile(&fallback);
    if (store.face_file.empty()) {
      Log("text: the game's face is neither in the game folder (%s) nor installed, nor is \"M PLUS 1\" "
          "Medium; no text is drawn",
          shipped.c_str());
    } else if (fallback) {
      Log("text: the game's face is neither in the game folder (%s) nor installed; using %s",
          shipped.c_str(), store.face_file.c_str());
    }
  }
  return store.face_file;
}

// Renders `utf8` in `font` as a picture (nullptr for no pixels).
std::unique_ptr<Picture> RenderPicture(TTF_Font* font, const std::string& utf8, uint32_t rgb) {
  const SDL_Color c = {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                       static_cast<Uint8>(rgb), 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), c);
  if (!rendered) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return nullptr;
  SDL_LockSurface(argb);
  auto picture = MakePicture(argb->w, argb->h, static_cast<const uint32_t*>(argb->pixels), argb->pitch / 4,
                             false);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return picture;
}

// The glyphs laid over their edge, in one picture of the edge's size.
std::unique_ptr<Picture> RenderText(const Font& font, const std::string& utf8, uint32_t colour,
                                    uint32_t edge_colour) {
  std::unique_ptr<Picture> edge = RenderPicture(font.outlined, utf8, edge_colour);
  std::unique_ptr<Picture> glyphs = RenderPicture(font.plain, utf8, colour);
  if (!edge || !glyphs) return nullptr;
  Compose(edge.get(), *glyphs, kEdge, kEdge);
  return edge;
}

size_t Bytes(const std::unique_ptr<Picture>& p) { return p ? p->px.size() * 4 + p->runs.size() * sizeof(Picture::Run) : 0; }

// Opens a face file at a size, from its bytes in memory (read on first use);
// straight from the file when it cannot be read whole or is larger than any
// face has reason to be.
TTF_Font* OpenFace(const std::string& file, int size) {
  std::vector<uint8_t>& bytes = Store().face_bytes[file];
  if (bytes.empty() && !ReadWholeFile(file, kLargestFaceInMemory, &bytes)) return TTF_OpenFont(file.c_str(), size);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

const Font* FindFont(int handle) {
  auto& fonts = Store().fonts;
  auto it = fonts.find(handle);
  return it == fonts.end() ? nullptr : &it->second;
}

}  // namespace

void InitText() {
  TextStore& store = Store();
  store.ttf_ready = TTF_Init() == 0;
  if (!store.ttf_ready) Log("text: SDL_ttf failed to start: %s", TTF_GetError());
  store.face_chosen = false;
  store.face_file.clear();
  store.face_override.clear();
  store.next_handle = 1;
}

void ShutdownText() {
  TextStore& store = Store();
  store.index.clear();
  store.cache.clear();
  store.cache_bytes = 0;
  for (auto& [handle, font] : store.fonts) {
    if (font.plain) TTF_CloseFont(font.plain);
    if (font.outlined) TTF_CloseFont(font.outlined);
  }
  store.fonts.clear();
  store.face_bytes.clear();
  if (store.ttf_ready) TTF_Quit();
  store.ttf_ready = false;
}

}  // namespace internal

int CreateFont(int size, int /*thickness: the face has one weight*/) {
  internal::TextStore& store = internal::Store();
  if (!store.ttf_ready || size <= 0) return -1;
  const std::string& file = internal::GameFontFile();
  if (file.empty()) return -1;
  internal::Font font;
  font.size = size;
  font.plain = internal::OpenFace(file, size);
  font.outlined = internal::OpenFace(file, size);
  if (!font.plain || !font.outlined) {
    Log("text: cannot open %s at %d px: %s", file.c_str(), size, TTF_GetError());
    if (font.plain) TTF_CloseFont(font.plain);
    if (font.outlined) TTF_CloseFont(font.outlined);
    return -1;
  }
  TTF_SetFontOutline(font.outlined, internal::kEdge);
  // The text cell of a line is `size` pixels tall from y down: a full-width
  // ideograph's ink is centred in it, whatever line gap the face declares.
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  int cell_top = size * 88 / 100;  // above the baseline
  if (TTF_GlyphMetrics32(font.plain, 0x56FD, &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > miny) {
    cell_top = maxy + (size - (maxy - miny)) / 2;
  }
  font.raise = TTF_FontAscent(font.plain) - cell_top;
  const int handle = store.next_handle++;
  store.fonts[handle] = font;
  return handle;
}

int GetFontSize(int font) {
  const internal::Font* f = internal::FindFont(font);
  return f ? f->size : 0;
}

uint32_t ColourValue(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
         static_cast<uint32_t>(b & 255);
}

void DrawText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour) {
  if (!internal::FindFont(font) || !sjis || !*sjis) return;
  headless::NoteDrawnText(sjis);
  // An off-screen picture is drawn into at once; the screen's frame is recorded.
  if (internal::S().draw_target != 0) {
    internal::DrawTextNow(x, y, sjis, colour, font, edge_colour);
    return;
  }
  internal::RecordText(x, y, sjis, colour, font, edge_colour);
}

namespace internal {

const Picture* TextPicture(int font, const char* sjis, uint32_t colour, uint32_t edge_colour, int* dy) {
  const internal::Font* f = internal::FindFont(font);
  if (!f || !sjis || !*sjis) return nullptr;
  internal::TextStore& store = internal::Store();
  internal::TextKey key{font, colour & 0xFFFFFFu, edge_colour & 0xFFFFFFu, std::string(sjis)};
  auto found = store.index.find(key);
  if (found != store.index.end()) {
    store.cache.splice(store.cache.begin(), store.cache, found->second);
  } else {
    const std::string utf8 = internal::SjisToUtf8(sjis);
    auto picture = internal::RenderText(*f, utf8, colour, edge_colour);
    store.cache_bytes += internal::Bytes(picture);
    store.cache.emplace_front(key, std::move(picture));
    store.index[key] = store.cache.begin();
    while (store.cache.size() > 1 && (store.cache.size() > internal::kTextCacheLimit ||
                                      store.cache_bytes > internal::kTextCacheBytes)) {
      store.cache_bytes -= internal::Bytes(store.cache.back().second);
      store.index.erase(store.cache.back().first);
      store.cache.pop_back();
    }
  }
  *dy = -f->raise - internal::kEdge;
  return store.cache.front().second.get();
}

}  // namespace internal

bool FontHasGlyph(int font, uint32_t codepoint) {
  const internal::Font* f = internal::FindFont(font);
  return f && codepoint <= 0x10FFFF && TTF_GlyphIsProvided32(f->plain, codepoint) != 0;
}

namespace headless {

void UseFontFile(const char* path) {
  internal::TextStore& store = internal::Store();
  store.face_override = path ? path : "";
  store.face_chosen = false;
  store.face_file.clear();
}

std::string FontFile() { return internal::GameFontFile(); }

}  // namespace headless

int GetTextWidth(int font, const char* sjis) {
  const internal::Font* f = internal::FindFont(font);
  if (!f || !sjis || !*sjis) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f->outlined, internal::SjisToUtf8(sjis).c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace platform
