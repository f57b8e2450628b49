// The picture table and the public picture calls: loading and cutting
// picture files, off-screen canvases, drawing (recorded for the screen, at
// once into a canvas) and saving pictures as PNG files.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "platform/core/state.h"
#include "platform/core/picture_waiting.h"
#include "platform/core/picture_table.h"
#include "platform/core/picture_pack.h"
#include "platform/core/picture_decode.h"
#include "platform/core/picture_coming.h"
#include "platform/core/blit.h"
#include "platform/core/devices.h"
#include "platform/core/files.h"
#include "platform/core/frame.h"
#include "platform/core/handles.h"
#include "platform/core/png_file.h"
#include "platform/core/sheet_decoder.h"

namespace platform {
namespace internal {

namespace {

constexpr int kMaxCanvasSide = 8192;

// Frames decoded ahead of their load (PrefetchPictures).
struct Prefetched {
  std::string path;
  int total, across, down, w, h;
  Frames frames;
};

// A picture file still on its way (or here, still to decode), and the
// handles waiting for it.
struct Coming {
  std::string path;
  int total, across, down, w, h;
  std::vector<int> handles;  // 0 for a frame deleted meanwhile
  // A waiting file, opened at its load (or, come later, when its decoding
  // begins) and decoded in steps.
  std::unique_ptr<SheetDecoder> decoder;

  bool AllDeleted() const {
    return std::all_of(handles.begin(), handles.end(), [](int h) { return h == 0; });
  }
};

struct PictureStore {
  HandleTable<std::unique_ptr<Picture>> pictures;
  std::vector<Prefetched> prefetched;
  std::vector<Coming> coming;
  std::vector<Coming> waiting;  // files here, decoded when needed, oldest first
  bool (*file_coming)(const std::string& path) = nullptr;
  bool drew_coming = false;
  // Off-screen pictures made with CreateCanvas: their whole raster, drawn
  // into while they are the draw target; the picture of the same handle is
  // packed from it when drawing there ends.
  std::unordered_map<int, std::vector<uint32_t>> canvases;
};

PictureStore& Store() {
  static PictureStore store;
  return store;
}

// The picture of a handle as it is stored (an off-screen picture drawn into
// since it was last packed is stale).
Picture* Lookup(int handle) {
  std::unique_ptr<Picture>* p = Store().pictures.Find(handle);
  return p ? p->get() : nullptr;
}

// Takes the frames prefetched for exactly this file and grid, if any.
bool TakePrefetched(const char* game_path, int total, int across, int down, int w, int h, Frames* frames) {
  auto& list = Store().prefetched;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->path == game_path && it->total == total && it->across == across && it->down == down &&
        it->w == w && it->h == h) {
      const bool found = !it->frames.empty();
      *frames = std::move(it->frames);
      list.erase(it);
      return found;
    }
  }
  return false;
}

bool IsComing(const char* game_path) {
  return Store().file_coming && Store().file_coming(ResolvePath(game_path));
}

// Handles for a file still on its way (`coming`) or still to decode (the
// file opened by `decoder`): `total` frames of w x h (one picture of unknown
// size for total 0), drawing nothing until decoded.
void AddLater(bool coming, const char* game_path, int total, int across, int down, int w, int h,
              std::unique_ptr<SheetDecoder> decoder, int32_t* out_handles) {
  Coming entry{game_path, total, across, down, w, h, {}, std::move(decoder)};
  for (int i = 0; i < std::max(total, 1); ++i) {
    auto picture = std::make_unique<Picture>();
    picture->w = total ? w : 0;
    picture->h = total ? h : 0;
    picture->coming = coming;
    picture->waiting = !coming;
    picture->row_first.assign(static_cast<size_t>(picture->h) + 1, 0);  // no runs: draws nothing
    entry.handles.push_back(Store().pictures.Add(std::move(picture)));
    out_handles[i] = entry.handles.back();
  }
  (coming ? Store().coming : Store().waiting).push_back(std::move(entry));
}

// Puts decoded frames (none: the file failed) in the pictures of the
// entry's handles; a failed file leaves them drawing nothing, as a picture
// that failed to load.
void PutInPlace(const Coming& entry, Frames frames) {
  for (size_t i = 0; i < entry.handles.size(); ++i) {
    Picture* p = Lookup(entry.handles[i]);
    if (!p) continue;
    if (i < frames.size()) {
      *p = std::move(*frames[i]);
    } else {
      *p = Picture();
    }
  }
}

// Decodes the entry's file into the pictures of its handles.
void DecodeInPlace(const Coming& entry) {
  Frames frames;
  if (!DecodeFrames(entry.path.c_str(), entry.total, entry.across, entry.down, entry.w, entry.h, true,
                    &frames))
    frames.clear();
  PutInPlace(entry, std::move(frames));
}

// Decodes about `pixels` more pixels of a waiting file; true once its
// pictures are in place. A file the step-wise reader fails on is decoded
// again at once, which logs why (and tries the general loader).
bool DecodeSomeRows(Coming& entry, int64_t pixels) {
  if (!entry.decoder) {
    entry.decoder = std::make_unique<SheetDecoder>();
    if (entry.decoder->Open(entry.path.c_str(), entry.total, entry.across, entry.w, entry.h) !=
        SheetDecoder::Opened::kReady) {
      DecodeInPlace(entry);
      return true;
    }
  }
  const int64_t rows = pixels / std::max(entry.decoder->image_w(), 1);
  if (!entry.decoder->Read(static_cast<int>(std::clamp<int64_t>(rows, 1, INT32_MAX)))) {
    DecodeInPlace(entry);
    return true;
  }
  if (!entry.decoder->Done()) return false;
  PutInPlace(entry, entry.decoder->TakeFrames());
  return true;
}

// Decodes the rest of the waiting file that `handle` is a picture of.
void DecodeWaiting(int handle) {
  auto& list = Store().waiting;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (std::find(it->handles.begin(), it->handles.end(), handle) == it->handles.end()) continue;
    Coming entry = std::move(*it);
    list.erase(it);
    DecodeSomeRows(entry, INT64_MAX);
    return;
  }
}

// Gives the file's pictures their handles now, to be decoded later, when the
// file is on its way or, with Devices::decode_when_needed, opens as a plain
// PNG large enough for the grid. False: it is to be decoded now.
bool LoadLater(const char* game_path, int total, int across, int down, int w, int h, int32_t* out_handles) {
  if (IsComing(game_path)) {
    AddLater(true, game_path, total, across, down, w, h, nullptr, out_handles);
    return true;
  }
  if (!D().decode_when_needed) return false;
  auto decoder = std::make_unique<SheetDecoder>();
  if (decoder->Open(game_path, total, across, w, h) != SheetDecoder::Opened::kReady) return false;
  AddLater(false, game_path, total, across, down, w, h, std::move(decoder), out_handles);
  return true;
}

// True (noted for TakeDrewComingPicture) when the picture is still to come.
bool StillComing(const Picture& p) {
  if (p.coming) Store().drew_coming = true;
  return p.coming;
}

}  // namespace

void SetFileComing(bool (*coming)(const std::string& path)) { Store().file_coming = coming; }

bool TakeDrewComingPicture() {
  const bool drew = Store().drew_coming;
  Store().drew_coming = false;
  return drew;
}

void ArrivedPictures() {
  auto& list = Store().coming;
  bool decoded = false;
  for (auto it = list.begin(); it != list.end();) {
    if (it->AllDeleted()) {  // deleted before it came
      it = list.erase(it);
      continue;
    }
    if (IsComing(it->path.c_str())) {
      ++it;
      continue;
    }
    if (D().decode_when_needed) {
      // Decoded when needed, as a file that was there at its load.
      for (int handle : it->handles) {
        if (Picture* p = Lookup(handle)) {
          p->coming = false;
          p->waiting = true;
        }
      }
      Store().waiting.push_back(std::move(*it));
    } else {
      DecodeInPlace(*it);
    }
    decoded = true;
    it = list.erase(it);
  }
  if (decoded) {
    FlushFrame();
    ForgetFrame();
  }
}

bool DecodeSparePicture(int64_t pixels) {
  auto& list = Store().waiting;
  while (!list.empty() && list.front().AllDeleted()) list.erase(list.begin());  // deleted unused
  if (list.empty()) return false;
  if (DecodeSomeRows(list.front(), pixels)) list.erase(list.begin());
  return !list.empty();
}

const Picture* FindPicture(int handle) {
  Picture* p = Lookup(handle);
  if (p && p->waiting) DecodeWaiting(handle);
  if (p && p->stale) {
    auto canvas = Store().canvases.find(handle);
    if (canvas == Store().canvases.end()) return nullptr;
    *p = std::move(*PackPicture(p->w, p->h, canvas->second.data(), p->w));
  }
  return p;
}

Target DrawTarget() {
  State& s = S();
  if (s.draw_target != 0) {
    auto it = Store().canvases.find(s.draw_target);
    const Picture* canvas = Lookup(s.draw_target);
    if (it != Store().canvases.end() && canvas)
      return {it->second.data(), canvas->w, canvas->h, {0, 0, canvas->w, canvas->h}};
    s.draw_target = 0;  // the picture was deleted: back to the screen
  }
  if (s.screen.empty()) return {};
  return {s.screen.data(), kScreenW, kScreenH, s.screen_clip.Meet({0, 0, kScreenW, kScreenH})};
}

void InitPictures() {
#if defined(M_MMAP_THRESHOLD)
  // Large blocks (decoded files, big pictures) go straight to the system and
  // back, instead of leaving holes in the heap from one town to the next.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  Store().prefetched.clear();
  Store().canvases.clear();
  Store().coming.clear();
  Store().waiting.clear();
  Store().drew_coming = false;
  S().draw_target = 0;
  ResetFrames();
  Store().pictures.Clear();
}

void ShutdownPictures() {
  ForgetFrame();
  Store().prefetched.clear();
  Store().canvases.clear();
  Store().coming.clear();
  Store().waiting.clear();
  Store().pictures.Clear();
}

}  // namespace internal

using internal::S;

int LoadPicture(const char* game_path) {
  if (!game_path) return -1;
  int32_t handle = -1;
  if (internal::LoadLater(game_path, 0, 0, 0, 0, 0, &handle)) return handle;
  internal::Frames frames;
  if (!internal::TakePrefetched(game_path, 0, 0, 0, 0, 0, &frames) &&
      !internal::DecodeFrames(game_path, 0, 0, 0, 0, 0, true, &frames)) {
    return -1;
  }
  return internal::Store().pictures.Add(std::move(frames[0]));
}

int LoadDividedPicture(const char* game_path, int total, int across, int down, int w, int h,
                       int32_t* out_handles) {
  if (!game_path || !out_handles || total <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0 ||
      total > across * down) {
    Log("picture %s: bad frame grid (%d frames, %d x %d of %d x %d)", game_path ? game_path : "(null)", total,
        across, down, w, h);
    return -1;
  }
  if (internal::LoadLater(game_path, total, across, down, w, h, out_handles)) return 0;
  internal::Frames frames;
  if (!internal::TakePrefetched(game_path, total, across, down, w, h, &frames) &&
      !internal::DecodeFrames(game_path, total, across, down, w, h, true, &frames)) {
    return -1;
  }
  for (int i = 0; i < total; ++i)
    out_handles[i] = internal::Store().pictures.Add(std::move(frames[static_cast<size_t>(i)]));
  return 0;
}

void PrefetchPictures(const PictureFile* files, int count) {
  internal::PictureStore& store = internal::Store();
  store.prefetched.clear();
  if (!files || count <= 0 || internal::D().decode_when_needed) return;
  store.prefetched.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const PictureFile& f = files[i];
    internal::Prefetched& entry = store.prefetched[static_cast<size_t>(i)];
    // A file still on its way is loaded when it comes.
    entry.path = f.path && !internal::IsComing(f.path) ? f.path : "";
    entry.total = f.total;
    entry.across = f.across;
    entry.down = f.down;
    entry.w = f.w;
    entry.h = f.h;
  }
  // Each worker takes the next file until none is left. A file that fails is
  // left empty; its own load then tries again and logs why.
  std::atomic<size_t> next{0};
  auto work = [&store, &next] {
    internal::Scratch scratch;
    for (size_t i = next++; i < store.prefetched.size(); i = next++) {
      internal::Prefetched& e = store.prefetched[i];
      if (e.path.empty()) continue;
      if (!internal::DecodeFrames(e.path.c_str(), e.total, e.across, e.down, e.w, e.h, false, &e.frames,
                                  &scratch))
        e.frames.clear();
    }
  };
  const size_t helpers = std::min<size_t>(internal::D().decode_threads, store.prefetched.size() - 1);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

void DeletePicture(int handle) {
  if (handle <= 0) return;
  if (!internal::Lookup(handle)) return;
  // What was drawn with it before stays drawn, and the next frame is drawn
  // in full.
  internal::FlushFrame();
  internal::ForgetFrame();
  if (S().draw_target == handle) S().draw_target = 0;
  internal::Store().canvases.erase(handle);
  internal::Store().pictures.Remove(handle);
  // A frame deleted before its file is decoded keeps its place (0), so
  // that the others still get their own frames.
  for (internal::Coming& c : internal::Store().coming)
    std::replace(c.handles.begin(), c.handles.end(), handle, 0);
  for (internal::Coming& c : internal::Store().waiting)
    std::replace(c.handles.begin(), c.handles.end(), handle, 0);
}

int CreateCanvas(int w, int h, int r, int g, int b) {
  if (w <= 0 || h <= 0 || w > internal::kMaxCanvasSide || h > internal::kMaxCanvasSide) {
    Log("picture: no off-screen picture of %d x %d", w, h);
    return -1;
  }
  const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
                          (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
                          static_cast<uint32_t>(std::clamp(b, 0, 255));
  // Packed when first drawn, if ever: most are only drawn into and saved.
  auto picture = std::make_unique<internal::Picture>();
  picture->w = w;
  picture->h = h;
  picture->stale = true;
  const int handle = internal::Store().pictures.Add(std::move(picture));
  internal::Store().canvases[handle] = std::vector<uint32_t>(static_cast<size_t>(w) * h, colour);
  return handle;
}

void SetDrawTarget(int handle) {
  internal::State& s = S();
  if (handle == s.draw_target) return;
  // The picture drawn into until now is packed again before it is drawn
  // itself, and frames drawn with it before can no longer be matched by
  // its handle.
  if (internal::Picture* p = internal::Lookup(s.draw_target)) {
    p->stale = true;
    internal::ForgetShownCommands();
  }
  s.draw_target = internal::Store().canvases.count(handle) ? handle : 0;
}

bool SavePicturePng(int handle, const std::string& path) {
  internal::State& s = S();
  std::vector<uint32_t> unpacked;
  const uint32_t* px = nullptr;
  int w = 0, h = 0;
  if (handle == 0) {
    internal::FlushFrame();
    px = s.screen.empty() ? nullptr : s.screen.data();
    w = internal::kScreenW;
    h = internal::kScreenH;
  } else if (const internal::Picture* p = internal::Lookup(handle)) {
    auto canvas = internal::Store().canvases.find(handle);
    if (canvas != internal::Store().canvases.end()) {
      px = canvas->second.data();
    } else {
      p = internal::FindPicture(handle);  // decoded, when it waited
      unpacked = internal::Unpack(*p);
      px = unpacked.data();
    }
    w = p->w;
    h = p->h;
  }
  if (!px || w <= 0 || h <= 0) {
    Log("picture %s: nothing to save", path.c_str());
    return false;
  }
  // Opaque pictures only: the alpha of premultiplied pixels is dropped.
  std::string why;
  if (!internal::WriteFileWith(
          path, [&](FILE* file) { return internal::WriteRgbPng(file, w, h, px, w); }, &why)) {
    Log("picture %s: cannot save: %s", path.c_str(), why.c_str());
    return false;
  }
  return true;
}

bool GetPictureSize(int handle, int* w, int* h) {
  const internal::Picture* p = internal::FindPicture(handle);
  if (w) *w = p ? p->w : 0;
  if (h) *h = p ? p->h : 0;
  return p != nullptr;
}

void DrawPicture(int x, int y, int handle) {
  const internal::Picture* p = internal::FindPicture(handle);
  if (!p || internal::StillComing(*p)) return;
  // An off-screen picture is drawn into at once; the screen's frame is recorded.
  if (S().draw_target != 0) {
    if (handle != S().draw_target) internal::Blit(*p, x, y);
    return;
  }
  internal::RecordPicture(x, y, handle);
}

void DrawPictureStretched(int x1, int y1, int x2, int y2, int handle) {
  const internal::Picture* p = internal::FindPicture(handle);
  if (!p || internal::StillComing(*p)) return;
  if (S().draw_target != 0) {
    if (handle != S().draw_target) internal::BlitStretched(*p, x1, y1, x2, y2);
    return;
  }
  internal::RecordStretched(x1, y1, x2, y2, handle);
}

void SetBlendAlpha(int level) { S().blend_alpha = std::clamp(level, 0, 255); }

void SetBlendNone() { S().blend_alpha = 255; }

namespace headless {

FrameCounts GetFrameCounts() { return internal::FrameCounts(); }

void SetFrameSkip(bool on) { internal::SetSkipEqualFrames(on); }

size_t LivePictures() { return internal::Store().pictures.Size(); }

bool SaveScreenshot(const char* png_path) { return png_path && SavePicturePng(0, png_path); }

}  // namespace headless

}  // namespace platform
