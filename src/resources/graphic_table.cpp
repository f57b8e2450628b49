#include "resources/graphic_table.h"

#include <cstring>
#include <iterator>
#include <string>

#include "definitions/definitions.h"
#include "platform/platform.h"
#include "resources/edition.h"

namespace {

// One row of the picture table: a single picture (total 1) or a sheet cut
// into frames of w x h.
struct PictureRow {
  int first_id;
  const char* path;
  int total, across, down, w, h;
};

constexpr PictureRow kPictures[] = {
    {3100, "qatu\\UI\\button\\shisei-window-base.data", 1, 0, 0, 0, 0},
    {3101, "qatu\\UI\\button\\shisei-window-selected.data", 1, 0, 0, 0, 0},
    {4000, "qatu\\graphic\\chara\\body.data", 7, 4, 2, 400, 600},
    {4100, "qatu\\graphic\\chara\\Hair.data", 21, 6, 4, 400, 600},
    {4200, "qatu\\graphic\\chara\\Accessories.data", 3, 3, 1, 400, 600},
    {5000, "qatu\\graphic\\etc\\bak.data", 1, 0, 0, 0, 0},
    {5100, "qatu\\graphic\\etc\\title-logo-all.data", 1, 0, 0, 0, 0},
    {5101, "qatu\\graphic\\etc\\title-logo-polo1.data", 1, 0, 0, 0, 0},
    {5102, "qatu\\graphic\\etc\\title-logo-polo2.data", 1, 0, 0, 0, 0},
    {5103, "qatu\\graphic\\etc\\title-logo-polo3.data", 1, 0, 0, 0, 0},
    {5104, "qatu\\graphic\\etc\\title-logo-polopolopolo.data", 1, 0, 0, 0, 0},
    {5105, "qatu\\graphic\\etc\\title-logo-mirumeru.data", 1, 0, 0, 0, 0},
    {5200, "QATU\\UI\\button\\button1-start.data", 2, 1, 2, 256, 128},
    {5300, "QATU\\UI\\button\\button1-continue.data", 2, 1, 2, 256, 128},
    {5400, "QATU\\UI\\button\\button1-exit.data", 2, 1, 2, 256, 128},
    {5500, "qatu\\UI\\button\\status.data", 1, 0, 0, 0, 0},
    {5501, "qatu\\UI\\button\\fukidashi.data", 1, 0, 0, 0, 0},
    {5573, "qatu\\UI\\button\\gobackTitle.data", 1, 0, 0, 0, 0},
    {5600, "qatu\\UI\\button\\font-year.data", 10, 10, 1, 100, 128},
    {5700, "qatu\\graphic\\etc\\resultBak.data", 1, 0, 0, 0, 0},
    {5701, "qatu\\graphic\\etc\\reslt.data", 1, 0, 0, 0, 0},
    {5800, "qatu\\UI\\button\\history-window.data", 1, 0, 0, 0, 0},
    {5801, "qatu\\UI\\button\\history-pens.data", 16, 12, 2, 16, 16},
    {5900, "qatu\\UI\\button\\language-switch.data", 2, 1, 2, 224, 48},
    {6000, "QATU\\UI\\button\\talk-window.data", 1, 0, 0, 0, 0},
    {6100, "QATU\\UI\\button\\question-dialog.data", 1, 0, 0, 0, 0},
    {6200, "QATU\\UI\\button\\button2-yes.data", 2, 1, 2, 256, 256},
    {6300, "QATU\\UI\\button\\button2-no.data", 2, 1, 2, 256, 256},
    {6500, "qatu\\UI\\button\\button1-returnToBuildingList.data", 2, 1, 2, 256, 128},
    {7000, "qatu\\UI\\button\\button2-build.data", 2, 1, 2, 256, 256},
    {7100, "qatu\\UI\\button\\button2-talk.data", 2, 1, 2, 256, 256},
    {7200, "qatu\\UI\\button\\button2-shisei.data", 2, 1, 2, 256, 256},
    {8100, "qatu\\UI\\button\\nextpage-beforepage.data", 2, 1, 2, 128, 64},
    {8102, "qatu\\UI\\button\\build-window-base.data", 1, 0, 0, 0, 0},
    {8103, "qatu\\UI\\button\\build-window-selected.data", 1, 0, 0, 0, 0},
    {8104, "qatu\\UI\\button\\build-window-overlay.data", 1, 0, 0, 0, 0},
    {8110, "qatu\\UI\\button\\question-dialog2.data", 1, 0, 0, 0, 0},
    {8300, "qatu\\UI\\button\\selected-area1.data", 26, 26, 1, 256, 256},
    {8400, "qatu\\UI\\button\\yajirushi-up.data", 1, 0, 0, 0, 0},
    {8401, "qatu\\UI\\button\\yajirushi-down.data", 1, 0, 0, 0, 0},
    {8402, "qatu\\UI\\button\\yajirushi-left.data", 1, 0, 0, 0, 0},
    {8403, "qatu\\UI\\button\\yajirushi-right.data", 1, 0, 0, 0, 0},
    {8500, "qatu\\UI\\button\\button1-resume.data", 2, 1, 2, 256, 128},
    {8600, "qatu\\UI\\button\\button1-canselandreturn.data", 2, 1, 2, 256, 128},
    {8800, "qatu\\graphic\\build\\grass.data", 1, 0, 0, 0, 0},
    {9900, "qatu\\graphic\\etc\\kuro.data", 1, 0, 0, 0, 0},
};

struct FontRow {
  int index, size, thickness;
};
constexpr FontRow kFonts[] = {{0, 30, 3}, {1, 45, 1}, {2, 80, 3}, {3, 22, 1}, {20, 150, 5}};

struct ColourRow {
  int r, g, b;
};
constexpr ColourRow kColours[] = {{255, 255, 255}, {120, 120, 120}, {255, 0, 0},
                                  {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
                                  {255, 0, 255},   {255, 255, 0}};

// The handle of a graphic ID, or 0 when the ID lies outside the table.
int HandleOf(const GRAPHIC_TABLE& table, int group, int frame) {
  if (group < 0 || group > 99 || frame < 0 || frame > 99) return 0;
  return table.graph[group * 100 + frame];
}

}  // namespace

void GRAPHIC_TABLE::Create() {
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
  platform::PictureFile files[std::size(kPictures)];
  int count = 0;
  for (const PictureRow& row : kPictures) {
    paths[count] = EditionPath(row.path);
    const char* path = paths[count].c_str();
    files[count++] = row.total == 1 ? platform::PictureFile{path, 0, 0, 0, 0, 0}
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
      graph[id] = 0;
    }
  }
  return LoadImages();
}

int GRAPHIC_TABLE::DrawCentered(int group, int frame, int cx, int cy) {
  const int handle = HandleOf(*this, group, frame);
  int w = 0, h = 0;
  if (handle == 0 || !platform::GetPictureSize(handle, &w, &h)) return 1;
  platform::DrawPicture(cx - w / 2, cy - h / 2, handle);
  return 1;
}

int GRAPHIC_TABLE::DrawCenteredScaled(int group, int frame, int cx, int cy, float scale) {
  const int handle = HandleOf(*this, group, frame);
  int w = 0, h = 0;
  if (handle == 0 || !platform::GetPictureSize(handle, &w, &h)) return 1;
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
  CopySjisBounded(copy, sizeof(copy), text);
  const int handle = font[font_index];
  const int step = platform::GetFontSize(handle);
  int line = 0;
  char* piece = copy;
  while (*piece != '\0') {
    char* end = piece;
    while (*end != '\0' && *end != '\n') ++end;
    const bool last = (*end == '\0');
    *end = '\0';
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
  const int handle = graph[9900];
  int w = 0, h = 0;
  if (handle == 0 || !platform::GetPictureSize(handle, &w, &h)) return 1;
  platform::SetBlendAlpha(level);
  platform::DrawPicture(640 - w / 2, 360 - h / 2, handle);
  platform::SetBlendNone();
  return 1;
}
