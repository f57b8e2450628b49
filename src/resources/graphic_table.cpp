/*
 * Holds every picture, font and colour handle of the game in one flat table and draws from it.
 * Create fills the colours and fonts. LoadImages fills graph from the picture list: it decodes all
 * files in one prefetch pass, then loads them in order. The draw methods look up a handle by
 * graphic ID. They draw nothing for an empty (0) entry or for a picture whose size cannot be read.
 */
#include "resources/graphic_table.h"

#include <cstring>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "resources/edition.h"
#include "resources/graphic_table_data.h"

namespace {

struct FontRow {
  int index, size, thickness;
};
// Each row's index is the font slot it fills, so the five fonts land in font[0..3] and font[20].
constexpr FontRow kFonts[] = {{0, 30, 3}, {1, 45, 1}, {2, 80, 3}, {3, 22, 1}, {20, 150, 5}};

struct ColourRow {
  int r, g, b;
};
constexpr ColourRow kColours[] = {{255, 255, 255}, {120, 120, 120}, {255, 0, 0},   {0, 0, 255},
                                  {0, 255, 0},     {0, 255, 255},   {255, 0, 255}, {255, 255, 0}};

// The handle of a graphic ID, or 0 when the ID lies outside the table.
int HandleOf(const GRAPHIC_TABLE& table, int group, int frame) {
  // Both parts stay within 0..99, so the ID group * 100 + frame never passes 9999, the last entry
  // of graph; group 31 frame 1 gives 3101.
  if (group < 0 || group > 99 || frame < 0 || frame > 99) return 0;
  return table.graph[group * 100 + frame];
}

}  // namespace

void GRAPHIC_TABLE::Create() {
  // The zero-fill must come first: the colour and font steps write into the same block, and a
  // later fill would wipe them.
  std::memset(this, 0, sizeof(*this));
  SetColours();
  CreateFonts();
  fade_level = 255;
}

void GRAPHIC_TABLE::SetColours() {
  int i = 0;
  for (const ColourRow& c : kColours) color[i++] = static_cast<int32_t>(platform::ColourValue(c.r, c.g, c.b));
}

void GRAPHIC_TABLE::CreateFonts() {
  for (const FontRow& f : kFonts) {
    const int handle = platform::CreateFont(f.size, f.thickness);
    if (handle >= 0) font[f.index] = handle;
  }
}

int GRAPHIC_TABLE::LoadImages() {
  // Decode every file on all cores first; the loads below then take the
  // decoded frames in table order.
  // Each picture in the edition in use (pictures with words have an English
  // version).
  std::string paths[std::size(kPictures)];
  // Each PictureFile points into paths[i], so those strings must live until the last load below.
  platform::PictureFile files[std::size(kPictures)];
  int count = 0;
  for (const PictureRow& row : kPictures) {
    paths[count] = EditionPath(row.path);
    const char* path = paths[count].c_str();
    files[count++] = row.total == 1
                         ? platform::PictureFile{path, 0, 0, 0, 0, 0}
                         : platform::PictureFile{path, row.total, row.across, row.down, row.w, row.h};
  }
  platform::PrefetchPictures(files, count);
  for (int i = 0; i < count; ++i) {
    const PictureRow& row = kPictures[i];
    if (row.total == 1) {
      const int handle = platform::LoadPicture(files[i].path);
      if (handle != -1) graph[row.first_id] = handle;
    } else {
      platform::LoadDividedPicture(files[i].path, row.total, row.across, row.down, row.w, row.h,
                                   &graph[row.first_id]);
    }
  }
  platform::PrefetchPictures(nullptr, 0);
  return 1;
}

int GRAPHIC_TABLE::ReloadImages() {
  for (const PictureRow& row : kPictures) {
    for (int id = row.first_id; id < row.first_id + row.total; ++id) {
      platform::DeletePicture(graph[id]);
      // Entries are zeroed after deletion, so a picture that fails to load again leaves 0 instead
      // of a deleted handle.
      graph[id] = 0;
    }
  }
  return LoadImages();
}

int GRAPHIC_TABLE::DrawCentered(int group, int frame, int cx, int cy) {
  const int handle = HandleOf(*this, group, frame);
  int w = 0, h = 0;
  if (handle == 0 || !platform::GetPictureSize(handle, &w, &h)) return 1;
  // Half sizes truncate: a 101-pixel-wide picture at cx 640 starts at x 590.
  platform::DrawPicture(cx - w / 2, cy - h / 2, handle);
  return 1;
}

int GRAPHIC_TABLE::DrawCenteredScaled(int group, int frame, int cx, int cy, float scale) {
  const int handle = HandleOf(*this, group, frame);
  int w = 0, h = 0;
  if (handle == 0 || !platform::GetPictureSize(handle, &w, &h)) return 1;
  // With w 101 and scale 1.5 this gives 151.5, truncated to 151; hw is then 75, so the drawn width
  // is 150 and always even.
  const int sw = static_cast<int>(static_cast<float>(w) * scale);
  const int sh = static_cast<int>(static_cast<float>(h) * scale);
  const int hw = sw / 2;
  const int hh = sh / 2;
  platform::DrawPictureStretched(cx - hw, cy - hh, cx + hw, cy + hh, handle);
  return 1;
}

int GRAPHIC_TABLE::DrawTextLines(int font_index, int colour, int x, int y, const char* text) {
  if (text == nullptr || font_index < 0 || font_index >= 100) return 1;
  char copy[500];
  // The text is copied because each piece is ended in place by writing a terminator over its
  // newline; the copy holds at most 500 bytes.
  platform::CopySjisBounded(copy, sizeof(copy), text);
  const int handle = font[font_index];
  const int step = platform::GetFontSize(handle);
  int line = 0;
  char* piece = copy;
  while (*piece != '\0') {
    char* end = piece;
    while (*end != '\0' && *end != '\n') ++end;
    const bool last = (*end == '\0');
    *end = '\0';
    // An empty piece draws nothing and takes no line, so "A\n\nB" puts B one step below A.
    if (end != piece) {
      platform::DrawText(x, y + line * step, piece, static_cast<uint32_t>(colour), handle, 0);
      ++line;
    }
    if (last) break;
    piece = end + 1;
  }
  return 1;
}

int GRAPHIC_TABLE::DrawFade(int level) {
  const int handle = graph[kBlackPicture];
  int w = 0, h = 0;
  if (handle == 0 || !platform::GetPictureSize(handle, &w, &h)) return 1;
  platform::SetBlendAlpha(level);
  platform::DrawPicture(640 - w / 2, 360 - h / 2, handle);
  // Blending is switched off again so that later draws are not faded too.
  platform::SetBlendNone();
  return 1;
}
