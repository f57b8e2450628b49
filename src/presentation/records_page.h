// The page of the records of finished towns: the best and the latest towns
// with a thumbnail of each one's postcard. It opens from the title (R or its
// small button) and from the ending's chart, over a waiting scene; R, Esc or
// a click closes it.
#pragma once

#include <string>
#include <vector>

#include "town_state/town_records.h"

struct GRAPHIC_TABLE;
struct MOUSE_INPUT;

class RECORDS_PAGE {
 public:
  RECORDS_PAGE() = default;
  ~RECORDS_PAGE();
  RECORDS_PAGE(const RECORDS_PAGE&) = delete;
  RECORDS_PAGE& operator=(const RECORDS_PAGE&) = delete;

  // Reads the records and makes the thumbnails; the page shows from the next
  // frame.
  void Open();
  // Once a frame, before the scene: true when the page took the frame (open,
  // or closed in this frame); it is drawn then.
  bool Update(GRAPHIC_TABLE* graphics, const MOUSE_INPUT& input);

  // One town on the page.
  struct SHOWN_TOWN {
    TOWN_RECORD record;
    int thumbnail = 0;  // 0: none
    std::string file;   // the postcard's file, "" when it is not there
  };

 private:
  // The rows of the page, best towns first.
  struct ROW {
    const char* label;
    const std::vector<SHOWN_TOWN>* towns;
    int top;
  };
  std::vector<ROW> Rows() const;
  const SHOWN_TOWN* PostcardUnder(const MOUSE_INPUT& input) const;
  void Release();
  void Draw(GRAPHIC_TABLE* graphics, const SHOWN_TOWN* hovered) const;

  bool open_ = false;
  bool opening_ = false;  // opened this frame: the key or click that opened it is not a close
  std::vector<SHOWN_TOWN> best_, latest_;
  bool any_ = false;
};
