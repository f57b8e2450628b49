// The game's face for the desktop back ends: the rounded face shipped in the
// game folder, else the installed one (InstalledFaceFile), else "M PLUS 1"
// Medium, drawn with SDL_ttf (FreeType) with a 1 px edge.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>

#include "platform/core/devices.h"
#include "platform/core/files.h"
#include "platform/core/handles.h"
#include "platform/core/picture_pack.h"
#include "platform/sdl/sdl.h"

namespace platform::internal {

namespace {

constexpr int kEdge = 1;
// The game's face as the asset build ships it in the game folder.
constexpr char kShippedFace[] = "font\\MPLUSRounded1c-Medium.ttf";
constexpr size_t kLargestFaceInMemory = 64u * 1024u * 1024u;

struct Font {
  int raise = 0;  // rows between the top of the rendered line and the top of the text cell
  TTF_Font* plain = nullptr;
  TTF_Font* outlined = nullptr;
};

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

// Renders `utf8` in `font` as a picture (nullptr for no pixels).
std::unique_ptr<Picture> RenderPicture(TTF_Font* font, const std::string& utf8, uint32_t rgb) {
  const SDL_Color c = {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                       255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), c);
  if (!rendered) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return nullptr;
  SDL_LockSurface(argb);
  auto picture =
      MakePicture(argb->w, argb->h, static_cast<const uint32_t*>(argb->pixels), argb->pitch / 4, false);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return picture;
}

class FaceRasteriser final : public GlyphRasteriser {
 public:
  ~FaceRasteriser() override {
    for (auto& [id, font] : fonts_) Close(font);
    fonts_.Clear();
    face_bytes_.clear();
    if (ready_) TTF_Quit();
  }

  void Open() override {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log("text: SDL_ttf failed to start: %s", TTF_GetError());
  }

  int OpenFont(int size) override {
    if (!ready_) return -1;
    const std::string& file = FaceFile();
    if (file.empty()) return -1;
    Font font;
    font.plain = OpenFace(file, size);
    font.outlined = OpenFace(file, size);
    if (!font.plain || !font.outlined) {
      Log("text: cannot open %s at %d px: %s", file.c_str(), size, TTF_GetError());
      Close(font);
      return -1;
    }
    TTF_SetFontOutline(font.outlined, kEdge);
    // The text cell of a line is `size` pixels tall from y down: a full-width
    // ideograph's ink is centred in it, whatever line gap the face declares.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    int cell_top = size * 88 / 100;  // above the baseline
    if (TTF_GlyphMetrics32(font.plain, 0x56FD, &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > miny) {
      cell_top = maxy + (size - (maxy - miny)) / 2;
    }
    font.raise = TTF_FontAscent(font.plain) - cell_top;
    return fonts_.Add(font);
  }

  void CloseFont(int id) override {
    if (Font* f = fonts_.Find(id)) Close(*f);
    fonts_.Remove(id);
  }

  std::unique_ptr<Picture> Render(int id, const std::string& utf8, uint32_t colour, uint32_t edge,
                                  int* dy) override {
    const Font* f = fonts_.Find(id);
    if (!f) return nullptr;
    *dy = -f->raise - kEdge;
    std::unique_ptr<Picture> outline = RenderPicture(f->outlined, utf8, edge);
    std::unique_ptr<Picture> glyphs = RenderPicture(f->plain, utf8, colour);
    if (!outline || !glyphs) return nullptr;
    // The glyphs laid over their edge, in one picture of the edge's size.
    Compose(outline.get(), *glyphs, kEdge, kEdge);
    return outline;
  }

  int Width(int id, const std::string& utf8) override {
    const Font* f = fonts_.Find(id);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f->outlined, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  bool HasGlyph(int id, uint32_t codepoint) override {
    const Font* f = fonts_.Find(id);
    return f && TTF_GlyphIsProvided32(f->plain, codepoint) != 0;
  }

  // The face every font is created from, chosen once per session: the face
  // shipped in the game folder, else the installed "Rounded Mplus 1c"
  // Medium, else the installed "M PLUS 1" Medium (logged once); "" when
  // there is none.
  std::string FaceFile() override {
    if (face_chosen_) return face_file_;
    face_chosen_ = true;
    if (!face_override_.empty()) {
      face_file_ = face_override_;
      return face_file_;
    }
    const std::string shipped = ResolvePath(kShippedFace);
    if (IsUsableFace(shipped)) {
      face_file_ = shipped;
      return face_file_;
    }
    bool fallback = false;
    face_file_ = InstalledFaceFile(&fallback);
    if (face_file_.empty()) {
      Log("text: the game's face is neither in the game folder (%s) nor installed, nor is \"M PLUS 1\" "
          "Medium; no text is drawn",
          shipped.c_str());
    } else if (fallback) {
      Log("text: the game's face is neither in the game folder (%s) nor installed; using %s", shipped.c_str(),
          face_file_.c_str());
    }
    return face_file_;
  }

  void UseFaceFile(const std::string& path) override {
    face_override_ = path;
    face_chosen_ = false;
    face_file_.clear();
  }

 private:
  static void Close(Font& font) {
    if (font.plain) TTF_CloseFont(font.plain);
    if (font.outlined) TTF_CloseFont(font.outlined);
    font.plain = font.outlined = nullptr;
  }

  // Opens a face file at a size, from its bytes in memory (read on first use);
  // straight from the file when it cannot be read whole or is larger than any
  // face has reason to be.
  TTF_Font* OpenFace(const std::string& file, int size) {
    std::vector<uint8_t>& bytes = face_bytes_[file];
    if (bytes.empty() && !ReadWholeFile(file, kLargestFaceInMemory, &bytes))
      return TTF_OpenFont(file.c_str(), size);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  }

  bool ready_ = false;
  HandleTable<Font> fonts_;
  bool face_chosen_ = false;
  std::string face_file_;
  std::string face_override_;  // set by the headless control for one session
  // The bytes of each face file fonts were opened from, read once: the
  // fonts read their glyphs from memory, not from the file a glyph at a time.
  std::map<std::string, std::vector<uint8_t>> face_bytes_;
};

}  // namespace

std::unique_ptr<GlyphRasteriser> MakeFaceRasteriser() { return std::make_unique<FaceRasteriser>(); }

}  // namespace platform::internal
