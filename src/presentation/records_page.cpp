/*
 * Builds and runs the records page. Open copies the records, reverses them so the latest come
 * first and keeps up to two, then stable-sorts them by descending score and keeps up to two as the
 * best. Each kept town gets its postcard looked up in the pictures folder and a thumbnail made
 * from it. Update runs once a frame: a click on a postcard offers the file, while R, Esc or any
 * other click closes the page. Draw and PostcardUnder place the cards through the same Rows,
 * ThumbX and ThumbY, so the drawn cards and the clickable areas match. The thumbnails belong to
 * the page and Release frees them on reopen, close and destruction.
 */
#include "presentation/records_page.h"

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
#include "presentation/mouse_input.h"
#include "town_state/town_records.h"

namespace {

constexpr int kThumbWidth = 256;
// A tenth of the 2560 x 1824 postcard is 256 x 182.4, kept as 182.
constexpr int kThumbHeight = 182;  // the postcard's shape
constexpr int kShown = 2;          // towns in each row

constexpr int kLeft = 60;              // the first town's thumbnail
constexpr int kColumnStep = 600;       // from one town to the next in a row
constexpr int kRowTops[] = {90, 380};  // the best towns, the latest towns
// Each row's label sits at its top and its thumbnails 44 px lower, at y 134 for the best row and
// 424 for the latest.
constexpr int kThumbBelowLabel = 44;

using SHOWN_TOWN = RECORDS_PAGE::SHOWN_TOWN;

// The postcard's file in the pictures folder, "" when it is not there.
std::string PostcardFile(const std::string& name) {
  // An empty name means the record has no postcard, so the file system is not asked.
  if (name.empty()) return "";
  std::error_code error;
  const std::filesystem::path file =
      std::filesystem::path(platform::PlayerFolder(platform::PlayerFile::kPictures)) / name;
  // The error_code overload makes a missing or unreadable folder give "" instead of throwing.
  return std::filesystem::is_regular_file(file, error) ? file.string() : "";
}

// The file as a game path (relative to the game folder).
std::string GamePath(const std::string& file) {
  std::error_code error;
  const std::filesystem::path game = std::filesystem::absolute(platform::ResolvePath(""), error);
  // lexically_relative yields an empty path when no relative form exists, and then no game path is
  // returned.
  const std::filesystem::path relative = std::filesystem::absolute(file, error).lexically_relative(game);
  return relative.empty() ? "" : relative.generic_string();
}

int MakeThumbnail(const std::string& file) {
  // LoadPicture takes a game path, so the file is converted first; a failure at any step returns
  // 0, and the card is drawn empty.
  const std::string path = file.empty() ? "" : GamePath(file);
  if (path.empty()) return 0;
  const int picture = platform::LoadPicture(path.c_str());
  if (picture <= 0) return 0;
  const int thumbnail = platform::CreateCanvas(kThumbWidth, kThumbHeight, 0, 175, 143);
  if (thumbnail > 0) {
    platform::SetDrawTarget(thumbnail);
    platform::DrawPictureStretched(0, 0, kThumbWidth, kThumbHeight, picture);
    platform::SetDrawTarget(0);
  }
  // The full-size picture is freed in every case; only the thumbnail survives, and the page's
  // Release deletes it.
  platform::DeletePicture(picture);
  return thumbnail > 0 ? thumbnail : 0;
}

SHOWN_TOWN Shown(const TOWN_RECORD& record) {
  SHOWN_TOWN t;
  t.record = record;
  t.file = PostcardFile(record.postcard);
  t.thumbnail = MakeThumbnail(t.file);
  return t;
}

// Where a row's i-th town's thumbnail goes.
int ThumbX(size_t i) { return kLeft + kColumnStep * static_cast<int>(i); }
int ThumbY(int row_top) { return row_top + kThumbBelowLabel; }

void DrawTown(GRAPHIC_TABLE* graphics, const SHOWN_TOWN& t, int x, int y, bool hovered) {
  // The gold rectangle is 4 px wider on each side and is drawn first, so the thumbnail covers all
  // but a border.
  if (hovered) FillColour(graphics, x - 4, y - 4, x + kThumbWidth + 4, y + kThumbHeight + 4, kHoverGold);
  if (t.thumbnail > 0) {
    platform::DrawPicture(x, y, t.thumbnail);
  } else {
    FillColour(graphics, x, y, x + kThumbWidth, y + kThumbHeight, kEmptyCard);
    DrawTextCentred(graphics, 3, NoteDimmed(), x + kThumbWidth / 2, y + kThumbHeight / 2 - 11,
                    texts::kRecordsNoPostcard);
  }
  const TOWN_RECORD& r = t.record;
  char line[160];
  const int tx = x + kThumbWidth + 20;
  // The date is split by decimal digits: 1234567 gives 123, 45 and 67.
  std::snprintf(line, sizeof line, texts::kRecordsDate, r.date / 10000, r.date / 100 % 100, r.date % 100,
                r.final_year);
  DrawTextAt(graphics, 3, NoteWhite(), tx, y + 4, line);
  std::snprintf(line, sizeof line, texts::kRecordsScore, r.score);
  DrawTextAt(graphics, 0, NoteGold(), tx, y + 40, line);
  std::snprintf(line, sizeof line, texts::kRecordsFigures, r.population, r.economy_points);
  DrawTextAt(graphics, 3, NoteWhite(), tx, y + 90, line);
  std::snprintf(line, sizeof line, texts::kRecordsPeriods, static_cast<int>(r.periods.size()));
  DrawTextAt(graphics, 3, NoteWhite(), tx, y + 124, line);
}

}  // namespace

RECORDS_PAGE::~RECORDS_PAGE() { Release(); }

std::vector<RECORDS_PAGE::ROW> RECORDS_PAGE::Rows() const {
  // The pointers point into best_ and latest_, so a ROW is only valid while those vectors stay
  // unchanged.
  return {{texts::kRecordsBest, &best_, kRowTops[0]}, {texts::kRecordsLatest, &latest_, kRowTops[1]}};
}

// The town whose postcard the pointer is on, where the platform can hand the
// postcard to the player (a browser downloads it); nullptr otherwise.
const SHOWN_TOWN* RECORDS_PAGE::PostcardUnder(const MOUSE_INPUT& input) const {
  // Without picture offering, nothing counts as under the pointer, and a click on a card closes
  // the page like any other click.
  if (!platform::OffersPictures()) return nullptr;
  for (const ROW& row : Rows()) {
    for (size_t i = 0; i < row.towns->size(); ++i) {
      const SHOWN_TOWN& t = (*row.towns)[i];
      const int x = ThumbX(i), y = ThumbY(row.top);
      // Only a card with both a file and a thumbnail is clickable. The bounds are half-open, like
      // the drawn rectangle.
      if (!t.file.empty() && t.thumbnail > 0 && input.x >= x && input.x < x + kThumbWidth && input.y >= y &&
          input.y < y + kThumbHeight) {
        return &t;
      }
    }
  }
  return nullptr;
}

void RECORDS_PAGE::Release() {
  for (auto* row : {&best_, &latest_}) {
    // Each thumbnail is deleted before the list is cleared, so reopening does not keep old
    // pictures.
    for (SHOWN_TOWN& t : *row) platform::DeletePicture(t.thumbnail);
    row->clear();
  }
}

void RECORDS_PAGE::Draw(GRAPHIC_TABLE* graphics, const SHOWN_TOWN* hovered) const {
  // The opaque full-screen panel hides the waiting scene behind the page.
  FillColour(graphics, 0, 0, 1280, 720, kWindowNavy);
  DrawTextCentred(graphics, 1, NoteGold(), 640, 24, texts::kRecordsTitle);
  if (!any_) {
    DrawTextCentred(graphics, 0, NoteWhite(), 640, 330, texts::kRecordsNone);
  } else {
    bool any_postcard = false;
    for (const ROW& row : Rows()) {
      DrawTextAt(graphics, 0, NoteWhite(), kLeft, row.top, row.label);
      for (size_t i = 0; i < row.towns->size(); ++i) {
        const SHOWN_TOWN& t = (*row.towns)[i];
        DrawTown(graphics, t, ThumbX(i), ThumbY(row.top), &t == hovered);
        // This uses the same test as PostcardUnder, so the download hint appears only when some
        // card can actually be clicked.
        any_postcard = any_postcard || (!t.file.empty() && t.thumbnail > 0);
      }
    }
    if (any_postcard && platform::OffersPictures()) {
      DrawTextCentred(graphics, 3, NoteGold(), 640, 646, texts::kRecordsDownload);
    }
  }
  DrawTextCentred(graphics, 3, NoteWhite(), 640, 680, texts::kRecordsClose);
}

void RECORDS_PAGE::Open() {
  Release();
  const RECORDS_READ read = LoadRecords();
  std::vector<TOWN_RECORD> records = read.records;
  any_ = !records.empty();
  // The latest first; the best by score, the later of equal scores first.
  std::reverse(records.begin(), records.end());
  // Fewer than kShown records give a shorter row.
  for (size_t i = 0; i < records.size() && i < kShown; ++i) {
    latest_.push_back(Shown(records[i]));
  }
  // stable_sort keeps the reversed order among equal scores. For example, records A 50, B 70, C 50
  // are reversed to C, B, A and sorted to B, C, A.
  std::stable_sort(records.begin(), records.end(),
                   [](const TOWN_RECORD& a, const TOWN_RECORD& b) { return a.score > b.score; });
  for (size_t i = 0; i < records.size() && i < kShown; ++i) {
    best_.push_back(Shown(records[i]));
  }
  open_ = true;
  // This stops the key or click that opened the page from closing it in the same frame.
  opening_ = true;
}

bool RECORDS_PAGE::Update(GRAPHIC_TABLE* graphics, const MOUSE_INPUT& input) {
  if (!open_) return false;
  using platform::Key;
  // The hovered card is found before the branches, so it is drawn with its gold frame in this
  // frame.
  const SHOWN_TOWN* postcard = PostcardUnder(input);
  // A click on a postcard takes precedence; only a click elsewhere closes the page.
  if (!opening_ && postcard != nullptr && input.IsLeftClick()) {
    // A click on a postcard hands it to the player (a download in a
    // browser); the page stays.
    platform::OfferPicture(postcard->file);
  } else if (!opening_ && (platform::KeyPressed(Key::kRecords) || platform::KeyPressed(Key::kEscape) ||
                           input.IsLeftClick())) {
    open_ = false;
    Release();
    return true;  // the closing key or click is not passed on
  }
  // Cleared after the first frame's checks, so input counts as a close from the next frame on.
  opening_ = false;
  // Without graphics the frame is still taken, but nothing is drawn.
  if (graphics != nullptr) Draw(graphics, postcard);
  return true;
}
