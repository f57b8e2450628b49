// Text in the browser: the game's rounded face (loaded by the page before the
// game starts) drawn by the canvas with a 1 px edge, then laid on the logical
// screen by the shared drawer. The text cell is the same as in the other back
// ends: a text drawn at (x, y) in a font of size s fills the rows y .. y + s,
// with a full-width ideograph's ink centred in them, and its edge starts at x.
// Rendered texts are cached (font, colours, bytes).
#include <emscripten.h>

#include <list>
#include <map>
#include <tuple>

#include "platform/platform.h"
#include "platform/platform_internal.h"

// clang-format off
EM_JS(int, polonga_text_width, (int size, const char* utf8), {
  return Polonga.textWidth(size, UTF8ToString(utf8));
});
EM_JS(void, polonga_text_render, (int size, const char* utf8, int colour, int edge, void* rgba, int w, int h,
                                  int pad), {
  Polonga.renderText(size, UTF8ToString(utf8), colour, edge, rgba, w, h, pad);
});
// clang-format on

namespace platform {
namespace internal {

namespace {

constexpr size_t kTextCacheLimit = 512;                  // texts
constexpr size_t kTextCacheBytes = 32u * 1024u * 1024u;  // their pixels

using TextKey = std::tuple<int, uint32_t, uint32_t, std::string>;

struct TextStore {
  std::map<int, int> sizes;  // font handle -> size in pixels
  int next_handle = 1;
  std::list<std::pair<TextKey, std::unique_ptr<Picture>>> cache;  // most recently used first
  std::map<TextKey, decltype(cache)::iterator> index;
  size_t cache_bytes = 0;
};

TextStore& Store() {
  static TextStore store;
  return store;
}

// Rows above the text cell kept in the rendered picture (accents, brackets).
int Pad(int size) { return size / 4 + 2; }

std::unique_ptr<Picture> RenderText(int size, const std::string& utf8, uint32_t colour, uint32_t edge) {
  const int w = polonga_text_width(size, utf8.c_str());
  const int h = size + 2 * Pad(size);
  if (w <= 0 || h <= 0) return nullptr;
  std::vector<uint32_t> rgba(static_cast<size_t>(w) * h);
  polonga_text_render(size, utf8.c_str(), static_cast<int>(colour), static_cast<int>(edge), rgba.data(), w, h,
                      Pad(size));
  // Canvas bytes R, G, B, A to 0xAARRGGBB.
  for (uint32_t& p : rgba) p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
  return MakePicture(w, h, rgba.data(), w, false);
}

size_t Bytes(const std::unique_ptr<Picture>& p) { return p ? p->px.size() * 4 + p->runs.size() * 12 : 0; }

}  // namespace

void InitText() {
  TextStore& store = Store();
  store.next_handle = 1;
}

void ShutdownText() {
  TextStore& store = Store();
  store.index.clear();
  store.cache.clear();
  store.cache_bytes = 0;
  store.sizes.clear();
}

}  // namespace internal

int CreateFont(int size, int /*thickness: the face has one weight*/) {
  if (size <= 0) return -1;
  internal::TextStore& store = internal::Store();
  const int handle = store.next_handle++;
  store.sizes[handle] = size;
  return handle;
}

// The browser draws a character its face lacks from another face, so every
// character of a valid font has a glyph.
bool FontHasGlyph(int font, uint32_t /*codepoint*/) { return GetFontSize(font) > 0; }

int GetFontSize(int font) {
  const auto& sizes = internal::Store().sizes;
  auto it = sizes.find(font);
  return it == sizes.end() ? 0 : it->second;
}

uint32_t ColourValue(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
         static_cast<uint32_t>(b & 255);
}

void DrawText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour) {
  if (GetFontSize(font) <= 0 || !sjis || !*sjis) return;
  // An off-screen picture is drawn into at once; the screen's frame is recorded.
  if (internal::S().draw_target != 0) {
    internal::DrawTextNow(x, y, sjis, colour, font, edge_colour);
    return;
  }
  internal::RecordText(x, y, sjis, colour, font, edge_colour);
}

const internal::Picture* internal::TextPicture(int font, const char* sjis, uint32_t colour, uint32_t edge_colour,
                                               int* dy) {
  const int size = GetFontSize(font);
  if (size <= 0 || !sjis || !*sjis) return nullptr;
  internal::TextStore& store = internal::Store();
  internal::TextKey key{font, colour & 0xFFFFFFu, edge_colour & 0xFFFFFFu, std::string(sjis)};
  auto found = store.index.find(key);
  if (found != store.index.end()) {
    store.cache.splice(store.cache.begin(), store.cache, found->second);
  } else {
    auto picture = internal::RenderText(size, SjisToUtf8(sjis), colour & 0xFFFFFFu,
                                        edge_colour & 0xFFFFFFu);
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
  *dy = -internal::Pad(size);
  return store.cache.front().second.get();
}

int GetTextWidth(int font, const char* sjis) {
  const int size = GetFontSize(font);
  if (size <= 0 || !sjis || !*sjis) return 0;
  return polonga_text_width(size, SjisToUtf8(sjis).c_str());
}

}  // namespace platform
