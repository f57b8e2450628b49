// Text in the browser: the game's rounded face (loaded by the page before the
// game starts) drawn by the canvas with a 1 px edge. The text cell is the
// same as in the other back ends: a text drawn at (x, y) in a font of size s
// fills the rows y .. y + s, with a full-width ideograph's ink centred in
// them, and its edge starts at x.
#include <emscripten.h>

#include <vector>

#include "platform/core/handles.h"
#include "platform/core/picture_pack.h"
#include "platform/web/web_devices.h"

// clang-format off
EM_JS(int, polonga_text_width, (int size, const char* utf8), {
  return Polonga.textWidth(size, UTF8ToString(utf8));
});
EM_JS(void, polonga_text_render, (int size, const char* utf8, int colour, int edge, void* rgba, int w, int h,
                                  int pad), {
  Polonga.renderText(size, UTF8ToString(utf8), colour, edge, rgba, w, h, pad);
});
// clang-format on

namespace platform::internal {

namespace {

// Rows above the text cell kept in the rendered picture (accents, brackets).
int Pad(int size) { return size / 4 + 2; }

class CanvasRasteriser final : public GlyphRasteriser {
 public:
  int OpenFont(int size) override { return sizes_.Add(size); }
  void CloseFont(int id) override { sizes_.Remove(id); }

  std::unique_ptr<Picture> Render(int id, const std::string& utf8, uint32_t colour, uint32_t edge,
                                  int* dy) override {
    const int* size = sizes_.Find(id);
    if (!size) return nullptr;
    *dy = -Pad(*size);
    const int w = polonga_text_width(*size, utf8.c_str());
    const int h = *size + 2 * Pad(*size);
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<uint32_t> rgba(static_cast<size_t>(w) * h);
    polonga_text_render(*size, utf8.c_str(), static_cast<int>(colour), static_cast<int>(edge), rgba.data(), w,
                        h, Pad(*size));
    // Canvas bytes R, G, B, A to 0xAARRGGBB.
    for (uint32_t& p : rgba) p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    return MakePicture(w, h, rgba.data(), w, false);
  }

  int Width(int id, const std::string& utf8) override {
    const int* size = sizes_.Find(id);
    return size ? polonga_text_width(*size, utf8.c_str()) : 0;
  }

  // The browser draws a character its face lacks from another face, so every
  // character has a glyph.
  bool HasGlyph(int /*id*/, uint32_t /*codepoint*/) override { return true; }

 private:
  HandleTable<int> sizes_;  // font id -> size in pixels
};

}  // namespace

std::unique_ptr<GlyphRasteriser> MakeCanvasRasteriser() { return std::make_unique<CanvasRasteriser>(); }

}  // namespace platform::internal
