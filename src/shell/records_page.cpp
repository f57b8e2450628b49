/*
 * Shows a full-screen page of finished towns, kept in the global `g_page`. OpenRecordsPage reads
 * the records and fills two rows of at most kShown towns each, the latest and the best. Each town
 * gets a thumbnail made by stretching its postcard onto a small canvas. After that,
 * UpdateRecordsPage is called once a frame. From the frame after opening, R, Esc or a left click
 * closes the page and frees the thumbnails; otherwise the page is drawn. A true result means the
 * page used the frame, so the caller skips the scene.
 */
#include "shell/records_page.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/platform.h"
#include "presentation/panel.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "shell/game_manager.h"
#include "town_state/town_records.h"

namespace {

constexpr int kThumbWidth = 256;
constexpr int kThumbHeight = 182;  // the postcard's shape
constexpr int kShown = 2;          // towns in each row

struct SHOWN_TOWN {
  TOWN_RECORD record;
  // DrawTown draws a navy box with a "no postcard" line in place of a zero thumbnail.
  int thumbnail = 0;  // 0: none
};

struct PAGE {
  bool open = false;
  bool opening = false;  // opened this frame: the key or click that opened it is not a close
  std::vector<SHOWN_TOWN> best, latest;
  // Decides between the two rows and the single "no records" line.
  bool any = false;
};
PAGE g_page;

// The postcard as a game path (relative to the game folder), "" when it is
// not there.
std::string PostcardGamePath(const std::string& name) {
  if (name.empty()) return "";
  std::error_code error;
  const std::filesystem::path file =
      std::filesystem::path(platform::PlayerFolder(platform::PlayerFile::kPictures)) / name;
  if (!std::filesystem::is_regular_file(file, error)) return "";
  // If no relative path can be formed from the game folder to the file, lexically_relative gives
  // an empty path, and the result is "".
  const std::filesystem::path game = std::filesystem::absolute(platform::ResolvePath(""), error);
  const std::filesystem::path relative =
      std::filesystem::absolute(file, error).lexically_relative(game);
  return relative.empty() ? "" : relative.generic_string();
}

int MakeThumbnail(const std::string& postcard) {
  const std::string path = PostcardGamePath(postcard);
  if (path.empty()) return 0;
  const int picture = platform::LoadPicture(path.c_str());
  // A picture number of zero or less counts as a failed load, and the town is shown without a
  // thumbnail.
  if (picture <= 0) return 0;
  const int thumbnail = platform::CreateCanvas(kThumbWidth, kThumbHeight, 0, 175, 143);
  if (thumbnail > 0) {
    platform::SetDrawTarget(thumbnail);
    platform::DrawPictureStretched(0, 0, kThumbWidth, kThumbHeight, picture);
    // Drawing goes back to the screen before the full-size picture is deleted. The picture is
    // deleted whether or not a canvas was made.
    platform::SetDrawTarget(0);
  }
  platform::DeletePicture(picture);
  return thumbnail > 0 ? thumbnail : 0;
}

void Release() {
  // Called before each opening and on closing, so thumbnails from an earlier opening do not stay
  // loaded.
  for (auto* row : {&g_page.best, &g_page.latest}) {
    for (SHOWN_TOWN& t : *row) platform::DeletePicture(t.thumbnail);
    row->clear();
  }
}

void DrawTown(GRAPHIC_TABLE* graphics, const SHOWN_TOWN& t, int x, int y) {
  if (t.thumbnail > 0) {
    platform::DrawPicture(x, y, t.thumbnail);
  } else {
    FillColour(graphics, x, y, x + kThumbWidth, y + kThumbHeight, 0x1B2F47);
    DrawTextCentred(graphics, 3, NoteDimmed(), x + kThumbWidth / 2, y + kThumbHeight / 2 - 11,
                    texts::kRecordsNoPostcard);
  }
  const TOWN_RECORD& r = t.record;
  char line[160];
  const int tx = x + kThumbWidth + 20;
  // The date is packed as decimal digits yyyymmdd: /10000 gives the year, /100 % 100 the month and
  // % 100 the day.
  std::snprintf(line, sizeof line, texts::kRecordsDate, r.date / 10000, r.date / 100 % 100,
                r.date % 100, r.final_year);
  DrawTextAt(graphics, 3, NoteWhite(), tx, y + 4, line);
  std::snprintf(line, sizeof line, texts::kRecordsScore, r.score);
  DrawTextAt(graphics, 0, NoteGold(), tx, y + 40, line);
  std::snprintf(line, sizeof line, texts::kRecordsFigures, r.population, r.economy_points);
  DrawTextAt(graphics, 3, NoteWhite(), tx, y + 90, line);
  std::snprintf(line, sizeof line, texts::kRecordsPeriods, static_cast<int>(r.periods.size()));
  DrawTextAt(graphics, 3, NoteWhite(), tx, y + 124, line);
}

void DrawPage(GRAPHIC_TABLE* graphics) {
  FillColour(graphics, 0, 0, 1280, 720, kWindowNavy);
  DrawTextCentred(graphics, 1, NoteGold(), 640, 24, texts::kRecordsTitle);
  if (!g_page.any) {
    DrawTextCentred(graphics, 0, NoteWhite(), 640, 330, texts::kRecordsNone);
  } else {
    const struct {
      const char* label;
      const std::vector<SHOWN_TOWN>* towns;
      int top;
    } rows[] = {{texts::kRecordsBest, &g_page.best, 90}, {texts::kRecordsLatest, &g_page.latest, 380}};
    for (const auto& row : rows) {
      DrawTextAt(graphics, 0, NoteWhite(), 60, row.top, row.label);
      for (size_t i = 0; i < row.towns->size(); ++i) {
        // The two towns of a row sit at x 60 and x 660.
        DrawTown(graphics, (*row.towns)[i], 60 + 600 * static_cast<int>(i), row.top + 44);
      }
    }
  }
  DrawTextCentred(graphics, 3, NoteWhite(), 640, 680, texts::kRecordsClose);
}

}  // namespace

void OpenRecordsPage() {
  Release();
  const RECORDS_READ read = LoadRecords();
  std::vector<TOWN_RECORD> records = read.records;
  g_page.any = !records.empty();
  // The latest first; the best by score, the later of equal scores first.
  std::reverse(records.begin(), records.end());
  for (size_t i = 0; i < records.size() && i < kShown; ++i) {
    g_page.latest.push_back({records[i], MakeThumbnail(records[i].postcard)});
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const TOWN_RECORD& a, const TOWN_RECORD& b) { return a.score > b.score; });
  for (size_t i = 0; i < records.size() && i < kShown; ++i) {
    g_page.best.push_back({records[i], MakeThumbnail(records[i].postcard)});
  }
  g_page.open = true;
  // Marks the opening frame, so the R press or click that opened the page does not close it at
  // once.
  g_page.opening = true;
}

bool RecordsPageOpen() { return g_page.open; }

bool UpdateRecordsPage(GRAPHIC_TABLE* graphics, const MOUSE_INPUT& input) {
  if (!g_page.open) return false;
  using platform::Key;
  // Closing is only checked once the opening frame has passed.
  if (!g_page.opening && (platform::KeyPressed(Key::kRecords) ||
                          platform::KeyPressed(Key::kEscape) || input.IsLeftClick())) {
    g_page.open = false;
    Release();
    return true;  // the closing key or click is not passed on
  }
  g_page.opening = false;
  // With null graphics nothing is drawn, but the page still takes the frame.
  if (graphics != nullptr) DrawPage(graphics);
  return true;
}
