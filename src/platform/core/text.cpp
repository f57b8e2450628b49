// Text: fonts by handle, and one cache of rendered texts over the back end's
// glyph rasteriser. A text drawn at (x, y) in a font of size s fills the cell
// from (x, y) to (x + width, y + s): the left of its edge is at x, and a
// full-width ideograph's ink is centred in the s rows. Rendered texts are
// kept (font, colours, bytes), so that redrawing the same texts every frame
// costs only the blit.
#include <list>
#include <map>
#include <tuple>

#include "platform/core/text.h"
#include "platform/core/state.h"
#include "platform/core/blit.h"
#include "platform/core/devices.h"
#include "platform/core/frame.h"
#include "platform/core/handles.h"

namespace platform {
namespace internal {

namespace {

constexpr size_t kTextCacheLimit = 512;                  // texts
constexpr size_t kTextCacheBytes = 32u * 1024u * 1024u;  // their pixels

struct Font {
  int size = 0;
  int id = -1;  // the rasteriser's
};

using TextKey = std::tuple<int, uint32_t, uint32_t, std::string>;

struct Rendered {
  std::unique_ptr<Picture> picture;
  int dy = 0;
};

struct TextStore {
  HandleTable<Font> fonts;
  // Rendered texts, most recently used first.
  std::list<std::pair<TextKey, Rendered>> cache;
  std::map<TextKey, decltype(cache)::iterator> index;
  size_t cache_bytes = 0;
};

TextStore& Store() {
  static TextStore store;
  return store;
}

size_t Bytes(const Rendered& r) {
  return r.picture ? r.picture->px.size() * sizeof(uint32_t) + r.picture->runs.size() * sizeof(Picture::Run)
                   : 0;
}

void DropCache() {
  TextStore& store = Store();
  store.index.clear();
  store.cache.clear();
  store.cache_bytes = 0;
}

}  // namespace

void InitText() {
  DropCache();
  Store().fonts.Clear();
  if (D().glyphs) D().glyphs->Open();
}

void ShutdownText() {
  DropCache();
  TextStore& store = Store();
  for (auto& [handle, font] : store.fonts) D().glyphs->CloseFont(font.id);
  store.fonts.Clear();
  D().glyphs.reset();
}

const Picture* TextPicture(int font, const char* sjis, uint32_t colour, uint32_t edge_colour, int* dy) {
  TextStore& store = Store();
  const Font* f = store.fonts.Find(font);
  if (!f || !sjis || !*sjis) return nullptr;
  TextKey key{font, colour & 0xFFFFFFu, edge_colour & 0xFFFFFFu, std::string(sjis)};
  auto found = store.index.find(key);
  if (found != store.index.end()) {
    store.cache.splice(store.cache.begin(), store.cache, found->second);
  } else {
    Rendered r;
    r.picture =
        D().glyphs->Render(f->id, SjisToUtf8(sjis), colour & 0xFFFFFFu, edge_colour & 0xFFFFFFu, &r.dy);
    store.cache_bytes += Bytes(r);
    store.cache.emplace_front(key, std::move(r));
    store.index[key] = store.cache.begin();
    while (store.cache.size() > 1 &&
           (store.cache.size() > kTextCacheLimit || store.cache_bytes > kTextCacheBytes)) {
      store.cache_bytes -= Bytes(store.cache.back().second);
      store.index.erase(store.cache.back().first);
      store.cache.pop_back();
    }
  }
  *dy = store.cache.front().second.dy;
  return store.cache.front().second.picture.get();
}

void DrawTextNow(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour) {
  int dy = 0;
  if (const Picture* p = TextPicture(font, sjis, colour, edge_colour, &dy)) Blit(*p, x, y + dy);
}

}  // namespace internal

using internal::D;

int CreateFont(int size, int /*thickness: the face has one weight*/) {
  if (size <= 0 || !D().glyphs) return -1;
  const int id = D().glyphs->OpenFont(size);
  if (id < 0) return -1;
  return internal::Store().fonts.Add({size, id});
}

int GetFontSize(int font) {
  const internal::Font* f = internal::Store().fonts.Find(font);
  return f ? f->size : 0;
}

bool FontHasGlyph(int font, uint32_t codepoint) {
  const internal::Font* f = internal::Store().fonts.Find(font);
  return f && codepoint <= 0x10FFFF && D().glyphs->HasGlyph(f->id, codepoint);
}

uint32_t ColourValue(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
         static_cast<uint32_t>(b & 255);
}

void DrawText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour) {
  if (!internal::Store().fonts.Find(font) || !sjis || !*sjis) return;
  headless::NoteDrawnText(sjis);
  // An off-screen picture is drawn into at once; the screen's frame is recorded.
  if (internal::S().draw_target != 0) {
    internal::DrawTextNow(x, y, sjis, colour, font, edge_colour);
    return;
  }
  internal::RecordText(x, y, sjis, colour, font, edge_colour);
}

int GetTextWidth(int font, const char* sjis) {
  const internal::Font* f = internal::Store().fonts.Find(font);
  if (!f || !sjis || !*sjis) return 0;
  return D().glyphs->Width(f->id, SjisToUtf8(sjis));
}

namespace headless {

void UseFontFile(const char* path) {
  if (D().glyphs) D().glyphs->UseFaceFile(path ? path : "");
}

std::string FontFile() { return D().glyphs ? D().glyphs->FaceFile() : std::string(); }

}  // namespace headless

}  // namespace platform
