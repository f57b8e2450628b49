// The chart of the town's history and its window in town play.
//
// Every mark is a picture: the window (5800), and the pens (5801..), small
// squares stretched into lines, bars and bands, and round markers. A line
// between two years is drawn one screen column at a time, each column
// covering the rows the line passes through, so that it stays unbroken at any
// slope.
#include "presentation/history_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/mouse_input.h"

namespace {

constexpr int32_t kFirstYear = 1965;
constexpr int32_t kLastYear = 2016;

// The chart window picture and the pens (see assets/pictures/history.py).
enum Pen : int {
  kPenPopulation = 1,
  kPenMoney,
  kPenEconomy,
  kPenTax,
  kPenGrid,
  kPenBoom,
  kPenSlump,
  kPenZero,
  kPenOrdinance,
  kPenInk,
  kPenOrdinancePeriod,
  kPenAccent,
  kMarkerPopulation,
  kMarkerMoney,
  kMarkerEconomy,
  kMarkerTax,
};

// Screen places shared with the picture.
constexpr int kPlotLeft = 212;    // x of the first year
constexpr int kPlotRight = 1188;  // x of the last year
constexpr int kWellLeft = 198;
constexpr int kWellRight = 1202;
constexpr int kNumberRight = 188;  // axis numbers end here
constexpr int kYearTop = 622;      // year labels
constexpr int kLegendTop = 664;

struct Well {
  int top, bottom;
};
constexpr Well kWells[4] = {{104, 236}, {248, 380}, {392, 524}, {540, 616}};
constexpr int kWellPadTop = 14;
constexpr int kWellPadBottom = 10;

constexpr int kSmallFont = 3;    // 22 px
constexpr int kLineStep = 24;    // between two lines of the small font
constexpr int kScoreFont = 1;    // 45 px
constexpr int kCaptionFont = 0;  // 30 px

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

void Fill(GRAPHIC_TABLE* graphics, int pen, int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  const int handle = graphics->graph[kChartGroup * 100 + pen];
  platform::DrawPictureStretched(x1, y1, x2, y2, handle);
}

void Marker(GRAPHIC_TABLE* graphics, int pen, int x, int y) {
  graphics->DrawCentered(kChartGroup, pen, x, y);
}

uint32_t Colour(GRAPHIC_TABLE* graphics, int index) { return static_cast<uint32_t>(graphics->color[index]); }

void Text(GRAPHIC_TABLE* graphics, int font, int x, int y, const std::string& sjis, int colour = kWhite) {
  platform::DrawText(x, y, sjis.c_str(), Colour(graphics, colour), graphics->font[font], 0u);
}

int TextWidth(GRAPHIC_TABLE* graphics, int font, const std::string& sjis) {
  return platform::GetTextWidth(graphics->font[font], sjis.c_str());
}

// The longest leading part of a Shift-JIS text (whole characters) that is at
// most `width` pixels wide in the small font; "" when not even one character
// fits.
std::string FitText(GRAPHIC_TABLE* graphics, const std::string& sjis, int width) {
  if (TextWidth(graphics, kSmallFont, sjis) <= width) return sjis;
  std::string fitted;
  for (size_t i = 0; i < sjis.size();) {
    const unsigned char lead = static_cast<unsigned char>(sjis[i]);
    const size_t length =
        ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && i + 1 < sjis.size() ? 2 : 1;
    const std::string longer = fitted + sjis.substr(i, length);
    if (TextWidth(graphics, kSmallFont, longer) > width) break;
    fitted = longer;
    i += length;
  }
  return fitted;
}

// The years a series is drawn through: the town's start in 1965, then the
// year ends on record (none at all when nothing is on record).
std::vector<HISTORY_YEAR> SeriesYears(const std::vector<HISTORY_YEAR>& years) {
  std::vector<HISTORY_YEAR> series;
  if (years.empty()) return series;
  series.reserve(years.size() + 1);
  series.push_back(HISTORY_YEAR::Start());
  series.insert(series.end(), years.begin(), years.end());
  return series;
}

// Screen y of a value in a well drawn for `axis`.
int WellY(const Well& well, const CHART_AXIS& axis, int64_t value) {
  const double top = well.top + kWellPadTop;
  const double bottom = well.bottom - kWellPadBottom;
  const double t = static_cast<double>(value - axis.low) / static_cast<double>(axis.high - axis.low);
  return static_cast<int>(std::lround(bottom - t * (bottom - top)));
}

// A line from (x1, y1) to (x2, y2), x1 < x2, three pixels thick, outlined.
void Segment(GRAPHIC_TABLE* graphics, int pen, int x1, int y1, int x2, int y2) {
  for (int pass = 0; pass < 2; ++pass) {
    const int grow = pass == 0 ? 2 : 1;  // the outline first, then the colour
    const int use = pass == 0 ? kPenInk : pen;
    for (int x = x1; x < x2; ++x) {
      const double a = y1 + static_cast<double>(y2 - y1) * (x - x1) / (x2 - x1);
      const double b = y1 + static_cast<double>(y2 - y1) * (x + 1 - x1) / (x2 - x1);
      const int lo = static_cast<int>(std::floor(std::min(a, b)));
      const int hi = static_cast<int>(std::ceil(std::max(a, b)));
      Fill(graphics, use, x - (grow - 1), lo - grow, x + 1 + (grow - 1), hi + grow);
    }
  }
}

// Horizontal grid lines and the numbers of one value axis.
void DrawValueAxis(GRAPHIC_TABLE* graphics, const Well& well, const CHART_AXIS& axis) {
  for (int64_t v = axis.low; v <= axis.high; v += axis.step) {
    const int y = WellY(well, axis, v);
    Fill(graphics, v == 0 ? kPenZero : kPenGrid, kWellLeft, y, kWellRight, y + (v == 0 ? 2 : 1));
    const std::string label = AxisLabel(v, axis.step);
    Text(graphics, kSmallFont, kNumberRight - TextWidth(graphics, kSmallFont, label), y - 11, label);
  }
}

// One series: the lines between neighbouring years, then a marker per year.
template <typename Value>
void DrawSeries(GRAPHIC_TABLE* graphics, const CHART_LAYOUT& layout, const Well& well, const CHART_AXIS& axis,
                const std::vector<HISTORY_YEAR>& years, int pen, int marker, Value value) {
  for (size_t i = 1; i < years.size(); ++i) {
    if (years[i].year != years[i - 1].year + 1) continue;  // a gap stays open
    Segment(graphics, pen, ChartX(layout, years[i - 1].year), WellY(well, axis, value(years[i - 1])),
            ChartX(layout, years[i].year), WellY(well, axis, value(years[i])));
  }
  for (const HISTORY_YEAR& y : years) {
    Marker(graphics, marker, ChartX(layout, y.year), WellY(well, axis, value(y)));
  }
}

// The boom and the slump, shaded over every well, and their key below.
void DrawEraBands(GRAPHIC_TABLE* graphics, const CHART_LAYOUT& layout) {
  struct Band {
    int32_t first, last;
    int pen;
  };
  const Band bands[2] = {{1986, 1990, kPenBoom}, {1991, 1993, kPenSlump}};
  for (const Band& band : bands) {
    if (band.first > layout.last_year) continue;
    const int x1 = std::max(kWellLeft, ChartX(layout, band.first - 0.5));
    const int x2 = std::min(kWellRight, ChartX(layout, band.last + 0.5));
    for (const Well& well : kWells) Fill(graphics, band.pen, x1, well.top + 2, x2, well.bottom - 2);
  }
}

void DrawLegend(GRAPHIC_TABLE* graphics) {
  struct Key {
    int pen;
    const char* caption;
    const char* years;
  };
  const Key keys[3] = {{kPenBoom, texts::kChartBoom, " 1986-1990"},
                       {kPenSlump, texts::kChartSlump, " 1991-1993"},
                       {kPenOrdinancePeriod, texts::kChartOrdinance, ""}};
  int x = kWellLeft;
  for (const Key& key : keys) {
    Fill(graphics, kPenInk, x, kLegendTop + 2, x + 22, kLegendTop + 22);
    Fill(graphics, key.pen, x, kLegendTop + 2, x + 22, kLegendTop + 22);
    if (key.pen == kPenOrdinancePeriod)
      Fill(graphics, kPenOrdinance, x, kLegendTop + 2, x + 22, kLegendTop + 6);
    x += 30;
    const std::string caption = std::string(key.caption) + key.years;
    Text(graphics, kSmallFont, x, kLegendTop, caption);
    x += TextWidth(graphics, kSmallFont, caption) + 36;
  }
}

// The tax rate as a step line (the rate of a record held over the year that
// ended with it) and the ordinance periods above it.
void DrawTaxWell(GRAPHIC_TABLE* graphics, const CHART_LAYOUT& layout, const std::vector<HISTORY_YEAR>& years,
                 const std::vector<ORDINANCE_DATA>& ordinances) {
  const Well& well = kWells[3];
  const CHART_AXIS axis{0, 20, 10};
  for (int64_t v = axis.low; v <= axis.high; v += axis.step) {
    const int y = WellY(well, axis, v);
    Fill(graphics, kPenGrid, kWellLeft, y, kWellRight, y + 1);
    char text[16];
    std::snprintf(text, sizeof text, texts::kChartPercent, static_cast<int>(v));
    Text(graphics, kSmallFont, kNumberRight - TextWidth(graphics, kSmallFont, text), y - 11, text);
  }

  // Ordinance periods: runs of neighbouring years under the same ordinance.
  // A period ends two pixels short, so that two in a row stay apart.
  struct Period {
    int x1, x2;
    int32_t ordinance;
  };
  std::vector<Period> periods;
  for (size_t i = 0; i < years.size();) {
    size_t j = i;
    while (j + 1 < years.size() && years[j + 1].ordinance == years[i].ordinance &&
           years[j + 1].year == years[j].year + 1) {
      ++j;
    }
    if (years[i].ordinance >= 0) {
      periods.push_back(
          {ChartX(layout, years[i].year - 1), ChartX(layout, years[j].year) - 2, years[i].ordinance});
    }
    i = j + 1;
  }
  for (size_t k = 0; k < periods.size(); ++k) {
    const Period& p = periods[k];
    Fill(graphics, kPenOrdinancePeriod, p.x1, well.top + 2, p.x2, well.bottom - 2);
    Fill(graphics, kPenOrdinance, p.x1, well.top + 2, p.x2, well.top + 6);
    if (static_cast<size_t>(p.ordinance) >= ordinances.size()) continue;
    // A name may run on past its period up to the next one; a name longer
    // than that goes on a second line, cut there, whole characters, to fit.
    const int room = (k + 1 < periods.size() ? periods[k + 1].x1 : kWellRight) - p.x1 - 8;
    const std::string name = ordinances[static_cast<size_t>(p.ordinance)].name;
    std::string first = FitText(graphics, name, room);
    if (first.empty()) continue;
    // An English name breaks between words when it can.
    const size_t space = first.rfind(' ');
    if (first.size() < name.size() && name[first.size()] != ' ' && space != std::string::npos && space > 0) {
      first.resize(space);
    }
    Text(graphics, kSmallFont, p.x1 + 4, well.top + 7, first);
    const size_t rest = name.find_first_not_of(' ', first.size());
    const std::string second = rest == std::string::npos ? "" : FitText(graphics, name.substr(rest), room);
    if (!second.empty()) Text(graphics, kSmallFont, p.x1 + 4, well.top + 7 + kLineStep, second);
  }

  for (size_t i = 0; i < years.size(); ++i) {
    const int x1 = ChartX(layout, years[i].year - 1);
    const int x2 = ChartX(layout, years[i].year);
    const int y = WellY(well, axis, years[i].tax_rate);
    Fill(graphics, kPenInk, x1 - 1, y - 2, x2 + 2, y + 3);
    if (i > 0 && years[i - 1].year + 1 == years[i].year) {
      const int prev = WellY(well, axis, years[i - 1].tax_rate);
      Fill(graphics, kPenInk, x1 - 2, std::min(prev, y) - 2, x1 + 3, std::max(prev, y) + 3);
      Fill(graphics, kPenTax, x1 - 1, std::min(prev, y) - 1, x1 + 2, std::max(prev, y) + 2);
    }
    Fill(graphics, kPenTax, x1, y - 1, x2 + 1, y + 2);
  }
}

void DrawYearAxis(GRAPHIC_TABLE* graphics, const CHART_LAYOUT& layout) {
  for (int32_t year = layout.first_year; year <= layout.last_year; ++year) {
    const int x = ChartX(layout, year);
    const bool labelled = (year - layout.first_year) % layout.year_step == 0;
    Fill(graphics, kPenZero, x, kWells[3].bottom - (labelled ? 6 : 3), x + 1, kWells[3].bottom);
    if (!labelled) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(year));
    Text(graphics, kSmallFont, x - TextWidth(graphics, kSmallFont, text) / 2, kYearTop, text);
  }
}

}  // namespace

CHART_AXIS NiceAxis(int64_t low, int64_t high) {
  if (high < low) std::swap(low, high);
  if (high == low) {
    const int64_t pad = std::max<int64_t>(5, std::llabs(low) / 10);
    const bool positive = low >= 0;
    low -= pad;
    high += pad;
    if (positive && low < 0) low = 0;
  }
  if (low > 0 && low * 2 <= high) low = 0;
  const int64_t span = high - low;
  // The smallest 1-2-5 step that covers the span in four steps.
  int64_t step = 1;
  for (int64_t magnitude = 1;; magnitude *= 10) {
    bool found = false;
    for (int64_t m : {1, 2, 5}) {
      if (m * magnitude * 4 >= span) {
        step = m * magnitude;
        found = true;
        break;
      }
    }
    if (found || magnitude > INT64_MAX / 100) break;
  }
  CHART_AXIS axis{FloorDiv(low, step) * step, CeilDiv(high, step) * step, step};
  if ((axis.high - axis.low) / step < 2) axis.high += step;  // at least three numbers
  return axis;
}

CHART_LAYOUT LayoutHistoryChart(const std::vector<HISTORY_YEAR>& years, int32_t until) {
  CHART_LAYOUT layout{};
  layout.first_year = kFirstYear;
  int32_t last = std::max<int32_t>(until, 1975);
  if (!years.empty()) last = std::max(last, years.back().year);
  last = (last + 4) / 5 * 5;
  layout.last_year = std::min(last, kLastYear);
  const int32_t span = layout.last_year - layout.first_year;
  layout.year_step = span <= 12 ? 1 : (span <= 24 ? 2 : 5);

  const std::vector<HISTORY_YEAR> series = SeriesYears(years);
  int64_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < series.size(); ++i) {
    const int64_t v[3] = {series[i].population, series[i].money, series[i].economy_points};
    for (int k = 0; k < 3; ++k) {
      lo[k] = i == 0 ? v[k] : std::min(lo[k], v[k]);
      hi[k] = i == 0 ? v[k] : std::max(hi[k], v[k]);
    }
  }
  layout.population = NiceAxis(lo[0], hi[0]);
  layout.money = NiceAxis(lo[1], hi[1]);
  layout.economy = NiceAxis(lo[2], hi[2]);
  return layout;
}

std::string AxisLabel(int64_t value, int64_t step) {
  char text[32];
  if (value != 0 && step % 10000 == 0) {
    std::snprintf(text, sizeof text, texts::kChartTenThousands, static_cast<int>(value / 10000));
    return text;
  }
  return FormatFigure(value);
}

int ChartX(const CHART_LAYOUT& layout, double year) {
  const double span = std::max(1, layout.last_year - layout.first_year);
  return static_cast<int>(
      std::lround(kPlotLeft + (year - layout.first_year) * (kPlotRight - kPlotLeft) / span));
}

int ChartY(int well, const CHART_AXIS& axis, int64_t value) {
  return WellY(kWells[std::clamp(well, 0, 3)], axis, value);
}

void DrawHistoryChart(GRAPHIC_TABLE* graphics, const std::vector<HISTORY_YEAR>& years, int32_t until,
                      const std::vector<ORDINANCE_DATA>& ordinances, int32_t score) {
  const CHART_LAYOUT layout = LayoutHistoryChart(years, until);
  graphics->DrawCentered(kChartGroup, 0, 640, 360);

  DrawEraBands(graphics, layout);
  if (!years.empty()) {  // no numbers without values
    DrawValueAxis(graphics, kWells[0], layout.population);
    DrawValueAxis(graphics, kWells[1], layout.money);
    DrawValueAxis(graphics, kWells[2], layout.economy);
  }
  DrawTaxWell(graphics, layout, years, ordinances);
  DrawYearAxis(graphics, layout);
  DrawLegend(graphics);

  const std::vector<HISTORY_YEAR> series = SeriesYears(years);
  DrawSeries(graphics, layout, kWells[0], layout.population, series, kPenPopulation, kMarkerPopulation,
             [](const HISTORY_YEAR& y) { return int64_t{y.population}; });
  DrawSeries(graphics, layout, kWells[1], layout.money, series, kPenMoney, kMarkerMoney,
             [](const HISTORY_YEAR& y) { return int64_t{y.money}; });
  DrawSeries(graphics, layout, kWells[2], layout.economy, series, kPenEconomy, kMarkerEconomy,
             [](const HISTORY_YEAR& y) { return int64_t{y.economy_points}; });

  if (years.empty()) {
    const std::string note = texts::kChartNoYears.Get();
    const int width = TextWidth(graphics, kSmallFont, note);
    Text(graphics, kSmallFont, (kWellLeft + kWellRight - width) / 2, 159, note);
  }

  if (score >= 0) {
    char text[32];
    std::snprintf(text, sizeof text, texts::kEvalScore, static_cast<int>(score));
    const int score_x = 1232 - TextWidth(graphics, kScoreFont, text);
    Text(graphics, kScoreFont, score_x, 30, text, kRed);
    const std::string caption = texts::kChartScoreCaption.Get();
    Text(graphics, kCaptionFont, score_x - 10 - TextWidth(graphics, kCaptionFont, caption), 40, caption);
  }
}

bool HISTORY_WINDOW::IsStatusBarClick(const MOUSE_INPUT& input) {
  return input.IsLeftClick() == 1 && input.IsInBox(640.0f, 666.5f, 640.0f, 52.5f);
}

void HISTORY_WINDOW::UpdateHistoryWindow(const WINDOW_IO& io, int32_t year,
                                         const std::vector<ORDINANCE_DATA>& ordinances) {
  DrawHistoryChart(io.graphics, history.years, year, ordinances, -1);
  if (io.input->IsLeftClick() || platform::KeyPressed(platform::Key::kEscape)) {
    io.sounds->PlaySe(kClickSe);
    open = false;
  }
}
