// The frame recorder. Draw calls are recorded, and drawn onto the logical screen when the frame
// is shown or read. Drawing in order at the end of the frame gives exactly
// the pixels that drawing at once would have given, since every command
// carries what it depends on (place, picture, blend level, text and colours)
// and pictures never change once loaded; deleting a picture first draws what
// is pending.
//
// A frame is drawn again only where it can differ from the frame on the
// screen: where its changed commands, as they were and as they are, touch the
// screen. There every command of the frame is drawn again in order, clipped
// to the place, so each pixel comes out as drawing the whole frame would make
// it; every other pixel is met by the same commands in the same order as
// before, so the screen already holds it. A frame equal to the one on the
// screen is not drawn at all.
#include "platform/core/frame.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/blit.h"
#include "platform/core/picture_table.h"
#include "platform/core/pixels.h"
#include "platform/core/state.h"
#include "platform/core/text.h"

namespace platform::internal {

namespace {

struct DrawCommand {
  enum Kind : int32_t { kClear, kPicture, kStretched, kText };
  int32_t kind;
  int32_t x1, y1, x2, y2;
  int32_t handle;  // picture or font
  int32_t alpha;
  uint32_t colour, edge;  // clear: background; text: colour and edge
  uint32_t text_at, text_len;
  bool operator==(const DrawCommand&) const = default;
};

struct DrawList {
  std::vector<DrawCommand> commands;
  std::string texts;
  // Where each command can touch the screen, worked out when it is drawn.
  std::vector<Rect> bounds;
  void Clear() {
    commands.clear();
    texts.clear();
    bounds.clear();
  }
};

struct FrameRecord {
  DrawList pending;         // recorded since the last clear
  size_t drawn = 0;         // how many of them are on the screen
  bool from_clear = false;  // pending starts with a clear
  DrawList on_screen;       // the whole list whose result the screen holds
  bool on_screen_valid = false;
  bool skip_equal = true;
  headless::FrameCounts counts;
  // The screen as the first `layer_at` commands of the frame on the screen
  // leave it, kept while frames change only after them (a fade over a still
  // scene): such a frame starts from it instead of from its clear. 0: none.
  std::vector<uint32_t> layer;
  size_t layer_at = 0;
  // The first command in which the frame on the screen differed from the
  // one before it (0 when it was drawn whole).
  size_t changed_from = 0;
};

FrameRecord& Frame() {
  static FrameRecord frame;
  return frame;
}

constexpr Rect kWholeScreen{0, 0, kScreenW, kScreenH};
// At most this many separate places of a frame are drawn again; beyond, the
// smallest rectangle holding them all is.
constexpr size_t kMaxPlaces = 8;

void Record(const DrawCommand& command) { Frame().pending.commands.push_back(command); }

// A command drawing `handle` (a picture or a font) at (x, y) at the current
// blend level.
DrawCommand At(DrawCommand::Kind kind, int x, int y, int handle) {
  DrawCommand c{};
  c.kind = kind;
  c.x1 = x;
  c.y1 = y;
  c.handle = handle;
  c.alpha = S().blend_alpha;
  return c;
}

// Command i of `a` does what command j of `b` does.
bool SameCommand(const DrawList& a, size_t i, const DrawList& b, size_t j) {
  const DrawCommand& c = a.commands[i];
  DrawCommand d = b.commands[j];
  if (c.kind == DrawCommand::kText && d.kind == DrawCommand::kText) {
    if (c.text_len != d.text_len ||
        a.texts.compare(c.text_at, c.text_len, b.texts, d.text_at, d.text_len) != 0)
      return false;
    d.text_at = c.text_at;
  }
  return c == d;
}

// The part of the screen a command can touch (empty when it draws nothing).
Rect Bounds(const DrawCommand& c, const std::string& texts) {
  auto on_screen = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    auto column = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kScreenW)); };
    auto row = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kScreenH)); };
    return Rect{column(x0), row(y0), column(x1), row(y1)};
  };
  if (c.kind == DrawCommand::kClear) return kWholeScreen;
  if (c.alpha <= 0) return {};
  switch (c.kind) {
    case DrawCommand::kPicture:
      if (const Picture* p = FindPicture(c.handle))
        return on_screen(c.x1, c.y1, static_cast<int64_t>(c.x1) + p->w, static_cast<int64_t>(c.y1) + p->h);
      break;
    case DrawCommand::kStretched:
      if (FindPicture(c.handle)) return on_screen(c.x1, c.y1, c.x2, c.y2);
      break;
    case DrawCommand::kText: {
      int dy = 0;
      if (const Picture* p = TextPicture(c.handle, texts.c_str() + c.text_at, c.colour, c.edge, &dy)) {
        const int64_t top = static_cast<int64_t>(c.y1) + dy;
        return on_screen(c.x1, top, static_cast<int64_t>(c.x1) + p->w, top + p->h);
      }
      break;
    }
  }
  return {};
}

// Adds a place to be drawn again, joined with those it meets.
void AddPlace(std::vector<Rect>* places, Rect r) {
  if (r.Empty()) return;
  for (size_t i = 0; i < places->size();) {
    if ((*places)[i].Meet(r).Empty()) {
      ++i;
      continue;
    }
    r = r.Join((*places)[i]);
    places->erase(places->begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  places->push_back(r);
  if (places->size() > kMaxPlaces) {
    Rect all;
    for (const Rect& p : *places) all = all.Join(p);
    places->assign(1, all);
  }
}

// The places where the screen drawn from `now` can differ from the screen
// drawn from `before`: those of the commands that differ, matched one for one
// when the lists are as long, else around their common start and end.
// `first` is where the two lists first differ.
std::vector<Rect> Changes(const DrawList& before, const DrawList& now, size_t* first) {
  std::vector<Rect> places;
  const size_t m = before.commands.size(), n = now.commands.size();
  size_t head = 0;
  while (head < m && head < n && SameCommand(before, head, now, head)) ++head;
  *first = head;
  if (m == n) {
    for (size_t i = head; i < n; ++i) {
      if (SameCommand(before, i, now, i)) continue;
      AddPlace(&places, before.bounds[i]);
      AddPlace(&places, now.bounds[i]);
    }
    return places;
  }
  size_t tail = 0;
  while (tail < m - head && tail < n - head && SameCommand(before, m - 1 - tail, now, n - 1 - tail)) ++tail;
  for (size_t i = head; i < m - tail; ++i) AddPlace(&places, before.bounds[i]);
  for (size_t i = head; i < n - tail; ++i) AddPlace(&places, now.bounds[i]);
  return places;
}

void Run(const DrawCommand& c, const std::string& texts) {
  State& s = S();
  switch (c.kind) {
    case DrawCommand::kClear: {
      const Rect r = s.screen_clip.Meet(kWholeScreen);
      for (int y = r.y0; y < r.y1; ++y)
        FillPixels(s.screen.data() + static_cast<size_t>(y) * kScreenW + r.x0, r.x1 - r.x0, c.colour);
      break;
    }
    case DrawCommand::kPicture:
      if (const Picture* p = FindPicture(c.handle)) {
        s.blend_alpha = c.alpha;
        Blit(*p, c.x1, c.y1);
      }
      break;
    case DrawCommand::kStretched:
      if (const Picture* p = FindPicture(c.handle)) {
        s.blend_alpha = c.alpha;
        BlitStretched(*p, c.x1, c.y1, c.x2, c.y2);
      }
      break;
    case DrawCommand::kText:
      s.blend_alpha = c.alpha;
      DrawTextNow(c.x1, c.y1, texts.c_str() + c.text_at, c.colour, c.handle, c.edge);
      break;
  }
}

// The last of commands [from, to) that hides all that lies under it in
// `place` (a whole opaque picture drawn over all of it), or `to` for none.
size_t LastCover(const DrawList& list, size_t from, size_t to, const Rect& place) {
  for (size_t i = to; i-- > from;) {
    const DrawCommand& c = list.commands[i];
    if (c.kind != DrawCommand::kPicture || c.alpha < 255 || !list.bounds[i].Contains(place)) continue;
    const Picture* p = FindPicture(c.handle);
    if (p && p->opaque) return i;
  }
  return to;
}

// Draws commands [from, to) of `list` that meet `place`, clipped to it,
// from the last of them that hides what lies under it. Where none does and
// `under` is given, the place is first laid from it (a screen as the
// commands before `from` leave it).
void DrawPlace(const DrawList& list, size_t from, size_t to, const Rect& place,
               const uint32_t* under = nullptr) {
  const size_t cover = LastCover(list, from, to, place);
  if (cover < to) {
    from = cover;
  } else if (under) {
    for (int y = place.y0; y < place.y1; ++y) {
      const size_t at = static_cast<size_t>(y) * kScreenW + place.x0;
      memcpy(S().screen.data() + at, under + at, static_cast<size_t>(place.x1 - place.x0) * 4);
    }
  }
  S().screen_clip = place;
  for (size_t i = from; i < to; ++i) {
    if (!list.bounds[i].Meet(place).Empty()) Run(list.commands[i], list.texts);
  }
  S().screen_clip = kWholeScreen;
}

}  // namespace

void RecordClear(uint32_t background) {
  FrameRecord& f = Frame();
  // The screen keeps what was drawn of the last list; what was recorded and
  // not drawn would be cleared away unseen.
  if (f.drawn == f.pending.commands.size() && f.from_clear) {
    std::swap(f.on_screen, f.pending);
    f.on_screen_valid = true;
  } else if (f.drawn > 0) {
    f.on_screen_valid = false;
  }
  f.pending.Clear();
  f.drawn = 0;
  f.from_clear = true;
  DrawCommand c{};
  c.kind = DrawCommand::kClear;
  c.colour = background;
  Record(c);
}

void RecordText(int x, int y, const char* sjis, uint32_t colour, int font, uint32_t edge_colour) {
  DrawList& list = Frame().pending;
  DrawCommand c = At(DrawCommand::kText, x, y, font);
  c.colour = colour;
  c.edge = edge_colour;
  c.text_at = static_cast<uint32_t>(list.texts.size());
  c.text_len = static_cast<uint32_t>(strlen(sjis));
  list.texts.append(sjis, c.text_len + 1);
  Record(c);
}

bool FlushFrame() {
  FrameRecord& f = Frame();
  State& s = S();
  DrawList& list = f.pending;
  const size_t n = list.commands.size();
  if (f.drawn == n) return false;
  for (size_t i = list.bounds.size(); i < n; ++i) list.bounds.push_back(Bounds(list.commands[i], list.texts));
  std::vector<Rect> places{kWholeScreen};
  size_t first = 0;  // the first command that changed (0: drawn whole)
  if (f.drawn == 0 && f.from_clear && f.on_screen_valid && f.skip_equal) {
    places = Changes(f.on_screen, list, &first);
    if (places.empty()) {
      f.drawn = n;
      ++f.counts.skipped;
      return false;
    }
  }
  // The layer holds for this frame only if nothing under it changed.
  if (first == 0 || f.layer_at > first) f.layer_at = 0;
  const int level = s.blend_alpha;
  const int target = s.draw_target;
  s.draw_target = 0;  // the recorded frame belongs to the screen
  if (f.layer_at > 0) {
    for (const Rect& place : places) DrawPlace(list, f.layer_at, n, place, f.layer.data());
  } else if (first > 1 && first == f.changed_from && places.size() == 1 && places[0].Contains(kWholeScreen) &&
             LastCover(list, first, n, kWholeScreen) == n) {
    // The same command changes the whole screen again, and more than the
    // clear lies under it: keep that for the frames after.
    DrawPlace(list, 0, first, kWholeScreen);
    f.layer.assign(s.screen.begin(), s.screen.end());
    f.layer_at = first;
    DrawPlace(list, first, n, kWholeScreen);
  } else {
    for (const Rect& place : places) DrawPlace(list, f.drawn, n, place);
  }
  s.draw_target = target;
  s.blend_alpha = level;
  f.changed_from = first;
  f.drawn = n;
  ++f.counts.drawn;
  return true;
}

void ForgetFrame() {
  FrameRecord& f = Frame();
  f.layer_at = 0;
  f.pending.Clear();
  f.drawn = 0;
  f.from_clear = false;
  f.on_screen_valid = false;
}

void RecordPicture(int x, int y, int handle) { Record(At(DrawCommand::kPicture, x, y, handle)); }

void RecordStretched(int x1, int y1, int x2, int y2, int handle) {
  DrawCommand c = At(DrawCommand::kStretched, x1, y1, handle);
  c.x2 = x2;
  c.y2 = y2;
  Record(c);
}

void ForgetShownCommands() { Frame().on_screen_valid = false; }

void ResetFrames() {
  ForgetFrame();
  Frame().counts = {};
  Frame().skip_equal = true;
}

headless::FrameCounts FrameCounts() { return Frame().counts; }

void SetSkipEqualFrames(bool on) { Frame().skip_equal = on; }

}  // namespace platform::internal
