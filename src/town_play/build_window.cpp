// The build window: its construction with the three building tables, and its
// per-frame work: the build list, the confirmation, the tile choice with its
// animated cursor and the placement check.
#include "town_play/build_window.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "definitions/definitions.h"
#include "platform/platform.h"
#include "presentation/panel.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/mouse_input.h"
#include "presentation/talk_window.h"
#include "rules/simulation.h"
#include "presentation/map_pointer.h"

namespace {

constexpr float kCircleButtonSquared = 6006.5f;
constexpr int kRowsPerPage = 5;
constexpr int kCursorFrames = 26;

int Trunc(float v) { return static_cast<int>(v); }

bool InBox(const MOUSE_INPUT* input, float cx, float cy, float hw, float hh) {
  return input->IsInBox(cx, cy, hw, hh);
}

bool InCircle(const MOUSE_INPUT* input, float cx, float cy) {
  return input->IsInCircle(cx, cy, kCircleButtonSquared);
}

// The hover rule: frame 1 and the hovered (or pressed) scale while inside,
// the hover effect on the first frame inside. `force_ready` makes the effect
// always sound.
void Hover(const MOUSE_INPUT* input, SOUND_TABLE* sounds, bool inside, int32_t* hover_flag, int* frame,
           float* scale, bool force_ready) {
  if (inside) {
    *frame = 1;
    *scale = input->ButtonScale();
    if (*hover_flag == 0) {
      if (force_ready) sounds->ready[kHoverSlot] = 1;
      sounds->PlaySe(kHoverSe);
    }
    *hover_flag = 1;
  } else {
    *frame = 0;
    *scale = 1.0f;
    *hover_flag = 0;
  }
}

// The price, "%d", right-aligned so that it ends at x 950.
void DrawPrice(GRAPHIC_TABLE* graphics, int price, int y, uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", price);
  const int font = graphics->font[0];
  const int width = platform::GetTextWidth(font, text);
  platform::DrawText(950 - width, y, text, colour, font, platform::ColourValue(0, 0, 0));
}

// Notes of the tile choice and of the placement panel.
constexpr int kHintTop = 652;
constexpr int kReplaceTop = 486;
constexpr int kNotePadding = 10;
constexpr int kGhostAlpha = 150;

bool IsGrass(const TILE_DATA& tile) { return std::strcmp(tile.name, texts::kGrassName) == 0; }

// The band under the list that tells about a row (over the list's hint).
constexpr int kInfoTop = 503;
constexpr int kInfoBottom = 541;

}  // namespace

void BUILD_WINDOW::UpdateBuildWindow(const WINDOW_IO& io, TOWN_DATA& town, TALK_WINDOW& talk, int outfit) {
  switch (state) {
    case BuildState::kList:
      UpdateBuildList(io, town);
      break;
    case BuildState::kConfirm: {
      talk.SetLine(99, ChosenBuilding().description);
      const int answer = talk.AskQuestion(outfit);
      if (answer == 1) {
        state = BuildState::kTile;
      } else if (answer == 0) {
        state = BuildState::kList;
      }
      break;
    }
    case BuildState::kTile:
      UpdateTileChoice(io, town);
      break;
    case BuildState::kPlacement:
      UpdatePlacementCheck(io, town);
      break;
    case BuildState::kIdle:
    case BuildState::kYearEnd:
      break;
  }
}

void BUILD_WINDOW::UpdateBuildList(const WINDOW_IO& io, const TOWN_DATA& town) {
  GRAPHIC_TABLE* graphics = io.graphics;
  SOUND_TABLE* sounds = io.sounds;
  const MOUSE_INPUT* input = io.input;
  const bool click = input->IsLeftClick() == 1;

  graphics->DrawCentered(kListGroup, kListFrame, 640, 360);
  graphics->DrawCentered(kListGroup, kPreviousPageFrame, 220, 360);
  // The list shows the leading records whose year has come.
  const int table_size = static_cast<int>(mayor_buildings.size());
  int n = 0;
  for (int i = 0; i < table_size && i < mayor_count; ++i) {
    if (mayor_buildings[static_cast<size_t>(i)].year <= town.year) ++n;
  }
  graphics->DrawCentered(kListGroup, kNextPageFrame, 1060, 360);

  const int last_page = (n - 1) / kRowsPerPage;  // 0 for an empty list
  if (click && InBox(input, 220.0f, 360.0f, 64.0f, 32.0f)) {
    sounds->PlaySe(kStepSe);
    page = page > 0 ? page - 1 : last_page;
  }
  if (click && InBox(input, 1060.0f, 360.0f, 64.0f, 32.0f)) {
    sounds->PlaySe(kStepSe);
    page = page < last_page ? page + 1 : 0;
  }

  Hover(input, sounds, InBox(input, 384.0f, 616.0f, 128.0f, 64.0f), &ok_hover, &ok_button.graphic_frame,
        &ok_button.scale_x, false);
  ok_button.scale_y = ok_button.scale_x;
  if (click && ok_hover == 1 && selected >= 0) {
    sounds->PlaySe(kClickSe);
    state = BuildState::kConfirm;
  }
  graphics->DrawCenteredScaled(kOkButtonGroup, ok_button.graphic_frame, 384, 616, ok_button.scale_x);

  Hover(input, sounds, InBox(input, 896.0f, 616.0f, 128.0f, 64.0f), &cancel_hover,
        &cancel_button.graphic_frame, &cancel_button.scale_x, false);
  cancel_button.scale_y = cancel_button.scale_x;
  // Esc closes the list as the cancel button does.
  if ((click && cancel_hover == 1) ||
      (state == BuildState::kList && platform::KeyPressed(platform::Key::kEscape))) {
    sounds->PlaySe(kClickSe);
    state = BuildState::kIdle;
  }
  graphics->DrawCenteredScaled(kCancelButtonGroup, cancel_button.graphic_frame, 896, 616,
                               cancel_button.scale_x);

  const uint32_t white = static_cast<uint32_t>(graphics->color[kWhite]);
  const int event_size = static_cast<int>(event_buildings.size());
  int hovered = -1;  // the row under the pointer, as an index like `selected`
  if (offered_event != -1) {
    // The offered building is the only row, on every page, whatever its price.
    const bool on_row = InBox(input, 640.0f, 200.0f, 300.0f, 31.5f);
    if (click && on_row) {
      selected = selected == 0 ? -1 : 0;
    }
    if (on_row) hovered = 0;
    if (selected == 0) graphics->DrawCentered(kListGroup, kChosenRowFrame, 640, 200);
    if (offered_event >= 0 && offered_event < event_size) {
      const TILE_DATA& offered = event_buildings[static_cast<size_t>(offered_event)];
      graphics->DrawTextLines(1, graphics->color[kWhite], 330, 176, offered.name);
      DrawPrice(graphics, offered.price, 184, white);
    }
  } else {
    for (int r = 0; r < kRowsPerPage; ++r) {
      const int i = kRowsPerPage * page + r;
      if (i >= n) break;
      const TILE_DATA& row = mayor_buildings[static_cast<size_t>(i)];
      const int y = 200 + 64 * r;
      const bool on_row = InBox(input, 640.0f, static_cast<float>(y), 300.0f, 31.5f);
      const bool affordable = row.price <= town.money;
      if (click && on_row && affordable) {
        selected = selected == i ? -1 : i;
        refused = -1;
      } else if (click && on_row) {
        refused = i;  // told under the list
      }
      if (on_row) hovered = i;
      if (selected == i) graphics->DrawCentered(kListGroup, kChosenRowFrame, 640, y);
      // Rows the town cannot afford are dimmed.
      const uint32_t colour = affordable ? white : NoteDimmed();
      graphics->DrawTextLines(1, static_cast<int>(colour), 330, 176 + 64 * r, row.name);
      DrawPrice(graphics, row.price, 184 + 64 * r, colour);
    }
  }
  graphics->DrawCentered(kListGroup, kListBorderFrame, 640, 360);
  DrawRowInfo(graphics, town, hovered);
}

void BUILD_WINDOW::DrawRowInfo(GRAPHIC_TABLE* graphics, const TOWN_DATA& town, int hovered) {
  // Moving onto another row forgets the refusal.
  if (hovered >= 0 && hovered != refused) refused = -1;
  const int row = hovered >= 0 ? hovered : (refused >= 0 ? refused : selected);
  const TILE_DATA* record = nullptr;
  if (offered_event != -1) {
    if (row == 0 && offered_event >= 0 && static_cast<size_t>(offered_event) < event_buildings.size())
      record = &event_buildings[static_cast<size_t>(offered_event)];
  } else if (row >= 0 && static_cast<size_t>(row) < mayor_buildings.size()) {
    record = &mayor_buildings[static_cast<size_t>(row)];
  }
  if (record == nullptr) return;  // the list's own hint shows

  char text[600];
  uint32_t colour = NoteWhite();
  if (offered_event == -1 && row == refused) {
    const int64_t short_by = int64_t{record->price} - town.money;
    std::snprintf(text, sizeof text, texts::kBuildMoneyShort, record->name, static_cast<int>(short_by));
    colour = NoteGold();
  } else {
    std::snprintf(text, sizeof text, texts::kBuildEffects, record->residents, record->effect_a,
                  record->effect_b);
  }
  FillColour(graphics, 330, kInfoTop, 950, kInfoBottom, kWindowNavy);
  DrawTextCentred(graphics, 0, colour, 640, kInfoTop + 3, text);
}

void BUILD_WINDOW::DrawGhost(GRAPHIC_TABLE* graphics, const TILE_DATA& tile) const {
  const SPRITE_DATA& chosen = ChosenBuilding().sprite;
  const SPRITE_DATA& s = tile.sprite;
  platform::SetBlendAlpha(kGhostAlpha);
  graphics->DrawCentered(chosen.graphic_group, chosen.graphic_frame, Trunc(s.x), Trunc(s.y));
  platform::SetBlendNone();
}

void BUILD_WINDOW::UpdateTileChoice(const WINDOW_IO& io, const TOWN_DATA& town) {
  GRAPHIC_TABLE* graphics = io.graphics;
  const MOUSE_INPUT* input = io.input;
  const float px = static_cast<float>(input->x);
  const float py = static_cast<float>(input->y);

  target_row = -1;
  target_column = -1;
  // A click on a scroll arrow scrolls; it never chooses a tile.
  const bool on_arrow =
      InBox(input, 640.0f, 48.0f, 24.0f, 24.0f) || InBox(input, 640.0f, 544.0f, 24.0f, 24.0f) ||
      InBox(input, 48.0f, 296.0f, 24.0f, 24.0f) || InBox(input, 1232.0f, 296.0f, 24.0f, 24.0f);
  const char* hint = texts::kTileHint;
  char replaced[400];
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      const TILE_DATA& tile = town.Tile(r, c);
      if (!IsPointerOverTile(px, py, tile)) continue;
      const SPRITE_DATA& s = tile.sprite;
      graphics->DrawCentered(s.graphic_group, s.graphic_frame, Trunc(s.x), Trunc(s.y));
      if (tile.kind <= 0) {
        DrawGhost(graphics, tile);
        if (!IsGrass(tile)) {
          std::snprintf(replaced, sizeof replaced, texts::kTileReplace, tile.name);
          hint = replaced;
        }
      } else {
        hint = texts::kTileCannotBuild;
      }
      graphics->DrawCentered(kTileCursorGroup, cursor_frame, Trunc(s.x), Trunc(s.y + 128.0f));
      if (input->IsLeftClick() && !on_arrow && tile.kind <= 0) {
        target_row = r;
        target_column = c;
      }
    }
  }
  // What to do, and the way back, at the foot of the screen.
  DrawNote(graphics, 0, hint == texts::kTileHint ? NoteWhite() : NoteGold(), 640, kHintTop, hint,
           kNotePadding, nullptr);
  // The cursor steps every second frame through its 26 pictures; the phase
  // carries over from one tile choice to the next.
  if (++cursor_tick >= 2) {
    cursor_tick = 0;
    cursor_frame = (cursor_frame + 1) % kCursorFrames;
  }
  if (target_row >= 0 && target_column >= 0) {
    state = BuildState::kPlacement;
  } else if (platform::KeyPressed(platform::Key::kEscape)) {
    // Esc goes back to the list, as the placement panel's back button would
    // after a tile was chosen.
    io.sounds->PlaySe(kClickSe);
    state = BuildState::kList;
  }
}

void BUILD_WINDOW::UpdatePlacementCheck(const WINDOW_IO& io, TOWN_DATA& town) {
  GRAPHIC_TABLE* graphics = io.graphics;
  SOUND_TABLE* sounds = io.sounds;
  const MOUSE_INPUT* input = io.input;
  const bool click = input->IsLeftClick() == 1;
  int frame = 0;
  float scale = 1.0f;

  // The chosen tile with the building to come, beside the panel (the map
  // slides aside when the panel would cover it).
  const bool on_map = target_row >= 0 && target_row < 10 && target_column >= 0 && target_column < 10;
  if (on_map) {
    const TILE_DATA& tile = town.Tile(target_row, target_column);
    const SPRITE_DATA& s = tile.sprite;
    graphics->DrawCentered(s.graphic_group, s.graphic_frame, Trunc(s.x), Trunc(s.y));
    DrawGhost(graphics, tile);
    graphics->DrawCentered(kTileCursorGroup, cursor_frame, Trunc(s.x), Trunc(s.y + 128.0f));
  }
  graphics->DrawCentered(kListGroup, kPlacementPanelFrame, 640, 260);
  // A building on the tile is replaced: the panel names it, under itself.
  if (on_map && !IsGrass(town.Tile(target_row, target_column))) {
    char text[400];
    std::snprintf(text, sizeof text, texts::kPlacementReplace, town.Tile(target_row, target_column).name);
    DrawNote(graphics, 0, NoteGold(), 640, kReplaceTop, text, kNotePadding, nullptr);
  }

  // Build: pays the price, which may take the money below zero.
  const bool on_build = InCircle(input, 540.0f, 250.0f);
  Hover(input, sounds, on_build, &build_hover, &frame, &scale, true);
  if (click && on_build) {
    sounds->PlaySe(kClickSe);
    PayForBuilding(town, ChosenBuilding());
    state = BuildState::kYearEnd;
  }
  graphics->DrawCenteredScaled(kYesButtonGroup, frame, 540, 250, scale);

  // Choose again.
  const bool on_again = InCircle(input, 740.0f, 250.0f);
  Hover(input, sounds, on_again, &again_hover, &frame, &scale, true);
  if (click && on_again) {
    sounds->PlaySe(kClickSe);
    state = BuildState::kTile;
  }
  graphics->DrawCenteredScaled(kNoButtonGroup, frame, 740, 250, scale);

  // Back to the list.
  const bool on_back = InBox(input, 640.0f, 392.0f, 128.0f, 64.0f);
  Hover(input, sounds, on_back, &back_hover, &frame, &scale, true);
  // Esc is the back-to-list button.
  if ((click && on_back) ||
      (state == BuildState::kPlacement && platform::KeyPressed(platform::Key::kEscape))) {
    sounds->PlaySe(kClickSe);
    state = BuildState::kList;
  }
  graphics->DrawCenteredScaled(kBackButtonGroup, frame, 640, 392, scale);
}

void BUILD_WINDOW::Construct() {
  window_sprite.Construct();
  ok_button.Construct();
  cancel_button.Construct();
  state = BuildState::kIdle;
  notice = -1;
  turn_started = false;
}

void BUILD_WINDOW::LoadTables(int32_t* graph) {
  LoadBuildingFile(kMayorBuildingsPath, kMayorGroup, &mayor_buildings, graph);
  mayor_count = static_cast<int32_t>(mayor_buildings.size());
  LoadBuildingFile(kAutoBuildingsPath, kAutoGroup, &auto_buildings, graph);
  auto_count = static_cast<int32_t>(auto_buildings.size());
  LoadBuildingFile(kEventBuildingsPath, kEventGroup, &event_buildings, graph);
  event_count = static_cast<int32_t>(event_buildings.size());

  window_sprite.Place(kListGroup, kListFrame, 640.0f, 360.0f);
  ok_button.Place(kOkButtonGroup, 0, 384.0f, 616.0f);
  cancel_button.Place(kCancelButtonGroup, 0, 896.0f, 616.0f);
  page = 0;
}

const TILE_DATA& BUILD_WINDOW::ChosenBuilding() const {
  if (offered_event >= 0 && static_cast<size_t>(offered_event) < event_buildings.size()) {
    return event_buildings[static_cast<size_t>(offered_event)];
  }
  if (selected >= 0 && static_cast<size_t>(selected) < mayor_buildings.size()) {
    return mayor_buildings[static_cast<size_t>(selected)];
  }
  // Nothing chosen: an empty record (no name, no price, no effects).
  static const TILE_DATA kNothing = [] {
    TILE_DATA nothing;
    std::memset(&nothing, 0, sizeof nothing);
    nothing.Construct();
    return nothing;
  }();
  return kNothing;
}
