// The chart of the town's history: population, money and economy points from
// the town's start in 1965 through its year ends, on one time axis, the tax rate as a step line below
// them, the boom (1986-1990) and slump (1991-1993) shaded, and the periods of
// each ordinance marked. Drawn over the chart window picture (5800) with the
// pens (5801..) and the game's face.
//
// HISTORY_WINDOW is the chart as a window of the town-play scene: it opens
// with a click on the status bar and closes with a click or Esc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "town_state/town_history.h"

struct GRAPHIC_TABLE;
struct MOUSE_INPUT;
struct WINDOW_IO;

// A value axis: ticks from `low` to `high` every `step` (low and high are
// multiples of step; step is 1, 2 or 5 times a power of ten).
struct CHART_AXIS {
  int64_t low;
  int64_t high;
  int64_t step;
};

// Everything about the chart's scales, worked out from the years alone.
struct CHART_LAYOUT {
  int32_t first_year;  // always 1965
  int32_t last_year;   // right end of the time axis
  int32_t year_step;   // a year label every year_step years from 1965
  CHART_AXIS population;
  CHART_AXIS money;
  CHART_AXIS economy;
};

// The axis for values from `low` to `high`: about four steps, starting at 0
// when the values are all positive and the lowest is within half of the
// highest, never empty.
CHART_AXIS NiceAxis(int64_t low, int64_t high);
// Scales for `years` and the town's start before them, with the time axis running from 1965 to `until` (the
// current year, shown at least to 1975 and rounded up to a multiple of five,
// never beyond 2016).
CHART_LAYOUT LayoutHistoryChart(const std::vector<HISTORY_YEAR>& years, int32_t until);
// An axis number as Shift-JIS text: "12000", "-500", or "30万" when the
// step is a whole number of ten thousands and the value is not 0.
std::string AxisLabel(int64_t value, int64_t step);
// Screen x of a (fractional) year on the layout's time axis.
int ChartX(const CHART_LAYOUT& layout, double year);
// Screen y of a value in well 0 (population), 1 (money), 2 (economy) or
// 3 (tax rate, on the axis 0..20).
int ChartY(int well, const CHART_AXIS& axis, int64_t value);

// Draws the whole chart window. `ordinances` names the ordinance periods
// (an index outside it is marked without a name); `score` 0..100 is shown as
// the final score, -1 shows none.
void DrawHistoryChart(GRAPHIC_TABLE* graphics, const std::vector<HISTORY_YEAR>& years, int32_t until,
                      const std::vector<ORDINANCE_DATA>& ordinances, int32_t score);

// The chart as a window of the town-play scene.
struct HISTORY_WINDOW {
  bool open = false;
  TOWN_HISTORY history;

  // True when the left button went down this frame on the status bar
  // (screen rows 614..719, the whole width).
  static bool IsStatusBarClick(const MOUSE_INPUT& input);
  // One frame of the open window: the chart of the town up to `year`; a
  // click or Esc closes it (with the click effect).
  void UpdateHistoryWindow(const WINDOW_IO& io, int32_t year, const std::vector<ORDINANCE_DATA>& ordinances);
};
