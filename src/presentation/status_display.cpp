// The status display's round buttons and its figures: money, population,
// economy points and the year.
#include "presentation/status_display.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "presentation/panel.h"
#include "resources/edition.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/mouse_input.h"
#include "town_state/town_data.h"

namespace {

// Squared radius of the circular buttons: 77 px for integer positions.
constexpr float kButtonRadius2 = 6006.5f;

// A figure in font 1, white with edge colour 0, ending at x = right_edge.
void DrawFigureRightAligned(GRAPHIC_TABLE* graphics, int32_t value, int right_edge) {
  const std::string figure = FormatFigure(value);
  const char* text = figure.c_str();
  const int font = graphics->font[1];
  const int width = platform::GetTextWidth(font, text);
  platform::DrawText(right_edge - width, 656, text, static_cast<uint32_t>(graphics->color[kWhite]), font, 0u);
}

}  // namespace

bool UpdateRoundButton(const WINDOW_IO& io, int group, float cx, float cy, int32_t* hover) {
  const MOUSE_INPUT& in = *io.input;
  SOUND_TABLE* sounds = io.sounds;
  float scale = 1.0f;
  int frame = 0;
  bool clicked = false;
  if (in.IsInCircle(cx, cy, kButtonRadius2)) {
    scale = in.ButtonScale();
    frame = 1;
    if (in.IsLeftClick()) {
      sounds->PlaySe(kClickSe);
      clicked = true;
    }
    const int32_t was = *hover;
    *hover = 1;
    sounds->ready[kHoverSlot] = 1;
    if (was == 0) sounds->PlaySe(kHoverSe);
  } else {
    *hover = 0;
  }
  io.graphics->DrawCenteredScaled(group, frame, static_cast<int>(cx), static_cast<int>(cy), scale);
  return clicked;
}

void DrawStatusFigures(GRAPHIC_TABLE* graphics, const TOWN_DATA& town) {
  DrawFigureRightAligned(graphics, town.money, 280);
  DrawFigureRightAligned(graphics, town.population, 820);
  DrawFigureRightAligned(graphics, town.economy_points, 1200);

  // The year in four digits, 5600 + digit; only the digit pictures are ever drawn.
  const int divisors[4] = {1000, 100, 10, 1};
  for (int k = 0; k < 4; ++k) {
    const int digit = std::abs((town.year / divisors[k]) % 10);
    graphics->DrawCentered(kYearDigitGroup, digit, 984 + 80 * k, 540);
  }
}

namespace {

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

void DrawFigureChanges(GRAPHIC_TABLE* graphics, int32_t money, int32_t population, int32_t economy) {
  DrawChange(graphics, money, 280);
  DrawChange(graphics, population, 820);
  DrawChange(graphics, economy, 1200);
}
