// The idle town view: tile hover, status bar with money, population and
// economy points, the year, the build / talk / administration buttons, the
// scroll arrows, the return to the title and the fade-in after a year end.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/platform.h"
#include "presentation/panel.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "scenes/game_start.h"
#include "town_play/game_main.h"

IDLE_STATE g_idle_state{};

void ResetIdleState() { g_idle_state = IDLE_STATE{}; }

namespace {

constexpr int kClickSe = 0;
constexpr int kHoverSe = 1;
constexpr int kHoverSlot = 21;

// Squared radius of the circular buttons: 77 px for integer positions.
constexpr float kButtonRadius2 = 6006.5f;

// One circular button: hover frame and scale, the click sound and then
// `action` on a click. The hover sound always sounds on entering: its ready
// flag is set first.
template <typename Action>
void UpdateCircularButton(GAME_MANAGER* manager, int group, float cx, float cy, int32_t* hover,
                          Action action) {
  const MOUSE_INPUT& in = *manager->input;
  SOUND_TABLE* sounds = manager->sounds;
  float scale = 1.0f;
  int frame = 0;
  if (in.IsInCircle(cx, cy, kButtonRadius2)) {
    scale = 1.03f;
    frame = 1;
    if (in.IsLeftClick()) {
      sounds->PlaySe(kClickSe);
      action();
    }
    const int32_t was = *hover;
    *hover = 1;
    sounds->ready[kHoverSlot] = 1;
    if (was == 0) sounds->PlaySe(kHoverSe);
  } else {
    *hover = 0;
  }
  manager->graphics->DrawCenteredScaled(group, frame, static_cast<int>(cx), static_cast<int>(cy),
                                        scale);
}

// A figure in font 1, white with edge colour 0, ending at x = right_edge.
void DrawFigureRightAligned(GRAPHIC_TABLE* graphics, int32_t value, int right_edge) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  const int font = graphics->font[1];
  const int width = platform::GetTextWidth(font, text);
  platform::DrawText(right_edge - width, 656, text, static_cast<uint32_t>(graphics->color[kWhite]),
                     font, 0u);
}

// Money, population and economy points in the status bar, and the year in
// four digits, 5600 + digit (only the digit pictures are ever drawn).
void DrawStatusFigures(GRAPHIC_TABLE* graphics, const TOWN_DATA& town) {
  DrawFigureRightAligned(graphics, town.money, 280);
  DrawFigureRightAligned(graphics, town.population, 820);
  DrawFigureRightAligned(graphics, town.economy_points, 1200);
  const int divisors[4] = {1000, 100, 10, 1};
  for (int k = 0; k < 4; ++k) {
    const int digit = std::abs((town.year / divisors[k]) % 10);
    graphics->DrawCentered(56, digit, 984 + 80 * k, 540);
  }
}

// A change of a figure, "+12" or "-3" (gold up, pale red down, white none),
// small, on a backdrop just above the right end of its field.
void DrawChange(GRAPHIC_TABLE* graphics, int32_t change, int right_edge) {
  char text[24];
  std::snprintf(text, sizeof text, change > 0 ? "+%d" : "%d", change);
  const int width = platform::GetTextWidth(graphics->font[3], text);
  const uint32_t colour = change > 0   ? NoteGold()
                          : change < 0 ? platform::ColourValue(255, 150, 140)
                                       : NoteWhite();
  DrawBackdrop(graphics, right_edge - width - 6, 588, right_edge + 4, 614, 170);
  DrawTextAt(graphics, 3, colour, right_edge - width - 1, 590, text);
}

}  // namespace

void GAME_MAIN::DrawYearChange(GRAPHIC_TABLE* graphics) {
  if (!year_change.shown) return;
  if (platform::Milliseconds() - year_change.since_ms >= kYearChangeMs) {
    year_change.shown = false;
    return;
  }
  DrawChange(graphics, year_change.money, 280);
  DrawChange(graphics, year_change.population, 820);
  DrawChange(graphics, year_change.economy, 1200);
}

int GAME_MAIN::UpdateBuildButton(GAME_MANAGER* manager) {
  UpdateCircularButton(manager, 70, 185.0f, 280.0f, &g_idle_state.build_hover,
                       [this] { build_window->state = 1; });
  return 1;
}

int GAME_MAIN::UpdateTalkButton(GAME_MANAGER* manager) {
  UpdateCircularButton(manager, 71, 185.0f, 101.0f, &g_idle_state.talk_hover,
                       [this] { mode = 4; });
  return 1;
}

int GAME_MAIN::UpdateAdminButton(GAME_MANAGER* manager) {
  UpdateCircularButton(manager, 72, 185.0f, 459.0f, &g_idle_state.admin_hover,
                       [this] { administration->state = 1; });
  return 1;
}

int GAME_MAIN::AskLeaveTown(GAME_MANAGER* manager) {
  GRAPHIC_TABLE* graphics = manager->graphics;
  // The idle view stands still under the question.
  graphics->DrawCentered(55, 0, 640, 656);
  graphics->DrawCentered(70, 0, 185, 280);
  graphics->DrawCentered(71, 0, 185, 101);
  graphics->DrawCentered(72, 0, 185, 459);
  DrawStatusFigures(graphics, *town);
  graphics->DrawCentered(55, 73, 1152, 64);
  // A new town is first saved at its first year end.
  talk->SetLine(99, town->years_passed == 0 ? texts::kAskLeaveUnsavedTown : texts::kAskLeaveTown);
  const int answer = talk->AskQuestion(Outfit());
  if (answer == -1) return 1;
  g_idle_state.asking_leave = 0;
  g_idle_state.return_hover = 0;
  if (answer == 1) g_idle_state.leaving = 1;
  return 0;
}

int GAME_MAIN::UpdateIdleView(GAME_MANAGER* manager) {
  GRAPHIC_TABLE* graphics = manager->graphics;
  SOUND_TABLE* sounds = manager->sounds;
  const MOUSE_INPUT& in = *manager->input;

  // The frame of the answer shows the view again (and, after yes, the first
  // step of the fade out).
  if (g_idle_state.asking_leave == 1 && AskLeaveTown(manager) == 1) return 1;

  DrawTileHover(manager);
  graphics->DrawCentered(55, 0, 640, 656);

  UpdateBuildButton(manager);
  UpdateTalkButton(manager);
  UpdateAdminButton(manager);

  DrawStatusFigures(graphics, *town);
  DrawYearChange(graphics);

  DrawScrollArrows(manager);

  // Return to the title: box (1152, 64), half-sizes 64 x 32.
  if (in.IsInBox(1152.0f, 64.0f, 64.0f, 32.0f)) {
    graphics->DrawCenteredScaled(55, 73, 1152, 64, 1.03f);
    const int32_t was = g_idle_state.return_hover;
    g_idle_state.return_hover = 1;
    // Not while the screen is still fading in; the secretary asks first.
    if (in.IsLeftClick() && graphics->fade_level <= 0 && g_idle_state.leaving == 0) {
      sounds->PlaySe(kClickSe);
      g_idle_state.asking_leave = 1;
      g_talk_state.question_armed = 1;  // the click on the button was the first
    }
    if (was == 0) {
      sounds->ready[kHoverSlot] = 1;
      sounds->PlaySe(kHoverSe);
    }
  } else {
    graphics->DrawCentered(55, 73, 1152, 64);
    g_idle_state.return_hover = 0;
  }

  if (g_idle_state.leaving == 1) {
    graphics->DrawFade(graphics->fade_level);
    if (graphics->fade_level <= 255) {
      graphics->fade_level += 4;
      return 1;
    }
    // The screen is black: stop the era's tune and hand over to the title.
    const int row = town->year < 1980 ? 5 : (town->year < 2000 ? 6 : 7);
    sounds->StopSound(row, music_variant);
    g_idle_state.leaving = 0;
    manager->scene = new (std::nothrow) GAME_START();
  } else {
    graphics->DrawFade(graphics->fade_level);
    if (graphics->fade_level >= 0) graphics->fade_level -= 4;
  }
  return 1;
}
