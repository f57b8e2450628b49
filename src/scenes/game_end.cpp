// The ending: the movie, the secretary's evaluation of the town as last
// saved, and the fade to a new title.
#include "scenes/game_end.h"

#include <ctime>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/files.h"
#include "platform/platform.h"
#include "presentation/postcard.h"
#include "presentation/panel.h"
#include "presentation/notice.h"
#include "presentation/records_page.h"
#include "rules/score.h"
#include "town_state/town_records.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/history_chart.h"

namespace {

constexpr char kEndingMovie[] = "qatu\\endingmovie-eng.data";

constexpr int kRowFont = 1;
constexpr int kScoreFont = 20;
constexpr int kScoreCircleX = 872;  // the centre of the score page's circle

constexpr int kRowWait = 30;     // frames before each row, header and page switch
constexpr int kScoreWait = 310;  // frames of drum roll before the score

constexpr int kFirstRowSlot = 80;
constexpr int kDrumRollSlot = 91;
constexpr int kAnnounceSlot = 92;
constexpr int kCheerSlot = 93;

// How the evaluation's first page shows each threshold of the score rule.
struct ScoreRow {
  SCORE_THRESHOLD rule;
  int y;
  texts::EditionText label;  // economy rows: the text; population rows: a format of the threshold
  texts::EditionText points_text;
  int colour;
};

constexpr ScoreRow kEconomyRows[] = {
    {kEconomyThresholds[0], 290, texts::kEvalEconomy500, texts::kEvalPlus5, kGrey},
    {kEconomyThresholds[1], 360, texts::kEvalEconomy1000, texts::kEvalPlus5, kGrey},
    {kEconomyThresholds[2], 430, texts::kEvalEconomy2000, texts::kEvalPlus5, kGrey},
    {kEconomyThresholds[3], 500, texts::kEvalEconomy3500, texts::kEvalPlus5, kGrey},
    {kEconomyThresholds[4], 570, texts::kEvalEconomy5000, texts::kEvalPlus10, kRed},
};
constexpr int kEconomyRowCount = kEconomyThresholdCount;
static_assert(sizeof kEconomyRows / sizeof kEconomyRows[0] == kEconomyThresholdCount);

constexpr ScoreRow kPopulationRows[] = {
    {kPopulationThresholds[0], 290, texts::kEvalPopulationRow, texts::kEvalPlus10, kGrey},
    {kPopulationThresholds[1], 360, texts::kEvalPopulationRow, texts::kEvalPlus10, kGrey},
    {kPopulationThresholds[2], 430, texts::kEvalPopulationRow, texts::kEvalPlus10, kGrey},
    {kPopulationThresholds[3], 500, texts::kEvalPopulationRow, texts::kEvalPlus10, kGrey},
    {kPopulationThresholds[4], 570, texts::kEvalPopulationRow, texts::kEvalPlus10, kGrey},
    {kPopulationThresholds[5], 640, texts::kEvalPopulationRow, texts::kEvalPlus20, kRed},
};
constexpr int kPopulationRowCount = kPopulationThresholdCount;
static_assert(sizeof kPopulationRows / sizeof kPopulationRows[0] == kPopulationThresholdCount);

// row_wait layout: economy rows, then the population header, then the
// population rows.
constexpr int kHeaderWait = kEconomyRowCount;
constexpr int kFirstPopulationWait = kEconomyRowCount + 1;

// A once-per-evaluation effect: sounds only while its flag is 1.
void PlayOnceInEvaluation(SOUND_TABLE* sounds, int slot) {
  sounds->PlayEndingSe(slot - kFirstRowSlot);
  sounds->ready[slot] = 0;
}

void DrawGrey(GRAPHIC_TABLE* graphics, int x, int y, const char* text) {
  graphics->DrawTextLines(kRowFont, graphics->color[kGrey], x, y, text);
}

// Reads the save file as it stands, whether or not it may be continued: the
// finished town was saved with can_continue 0. The record passes the same
// checks as a loaded town (exact size, tail in range, texts terminated); a
// record that fails them leaves `town` as LoadTown made it.
void ReadFinishedTown(TOWN_DATA* town) {
  // One byte more than a record may be read, so that a longer file is seen as such.
  std::string bytes;
  if (platform::ReadPlayerFile(platform::ResolvePath(kSaveFilePath), kSaveFileSize + 1, &bytes) !=
      platform::ReadResult::kRead) {
    return;
  }
  auto record = std::make_unique<TOWN_DATA>();
  if (!ReadTownRecord(*record, bytes.data(), bytes.size())) {
    platform::Log("ending: the saved town cannot be read; the town as loaded is evaluated");
    return;
  }
  *town = *record;
}

}  // namespace

int UpdateResult(RESULT_STATE& st, GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds, const TOWN_DATA* town) {
  const int32_t economy = town->economy_points;
  const int32_t population = town->population;
  char text[64];

  if (st.score_ready == 0) {
    st.score = EvaluationScore(economy, population);
    st.score_ready = 1;
  }

  if (st.page == 0) {
    graphics->DrawCentered(kEvaluationGroup, 0, 640, 360);
    DrawGrey(graphics, 450, 50, texts::kEvalTitle);
    DrawGrey(graphics, 140, 150, texts::kEvalEconomyHeader);
    std::snprintf(text, sizeof(text), texts::kEvalEconomyValue, FormatFigure(economy).c_str());
    DrawGrey(graphics, 200, 220, text);

    for (int i = 0; i < kEconomyRowCount; ++i) {
      const ScoreRow& row = kEconomyRows[i];
      if (economy < row.rule.threshold) break;
      if (++st.row_wait[i] < kRowWait) return 0;
      PlayOnceInEvaluation(sounds, kFirstRowSlot + i);
      DrawGrey(graphics, 70, row.y, row.label);
      graphics->DrawTextLines(kRowFont, graphics->color[row.colour], 470, row.y, row.points_text);
    }

    if (++st.row_wait[kHeaderWait] < kRowWait) return 0;
    DrawGrey(graphics, 840, 150, texts::kEvalPopulationHeader);
    std::snprintf(text, sizeof(text), texts::kEvalPopulationValue, FormatFigure(population).c_str());
    DrawGrey(graphics, 870, 220, text);

    for (int i = 0; i < kPopulationRowCount; ++i) {
      const ScoreRow& row = kPopulationRows[i];
      if (population < row.rule.threshold) break;
      if (++st.row_wait[kFirstPopulationWait + i] < kRowWait) return 0;
      std::snprintf(text, sizeof(text), row.label, FormatFigure(row.rule.threshold).c_str());
      DrawGrey(graphics, 670, row.y, text);
      // The points end inside the row's rule, at x 1224, whatever their width.
      const int points_width = platform::GetTextWidth(graphics->font[kRowFont], row.points_text);
      graphics->DrawTextLines(kRowFont, graphics->color[row.colour], 1224 - points_width, row.y,
                              row.points_text);
      PlayOnceInEvaluation(sounds, kFirstRowSlot + kEconomyRowCount + i);
    }

    if (++st.page_wait < kRowWait) return 0;
    st.page = 1;
  }

  if (st.page == 1) {
    graphics->DrawCentered(kEvaluationGroup, 1, 640, 360);
    DrawGrey(graphics, 250, 150, texts::kEvalScoreHeader);
    if (sounds->ready[kDrumRollSlot] == 1) sounds->PlayOnce(kDrumRollSlot);
    sounds->ready[kDrumRollSlot] = 0;

    if (++st.score_wait < kScoreWait) return 0;

    std::snprintf(text, sizeof(text), texts::kEvalScore, st.score);
    if (sounds->ready[kAnnounceSlot] == 1) sounds->PlayOnce(kAnnounceSlot);
    sounds->ready[kAnnounceSlot] = 0;

    // The score in the large font, centred in the page's circle, and "です!"
    // centred under it, so that both stay inside the ring at any score.
    const int font = graphics->font[kScoreFont];
    const int width = platform::GetTextWidth(font, text);
    platform::DrawText(kScoreCircleX - width / 2, 410, text, static_cast<uint32_t>(graphics->color[kRed]),
                       font, 0);
    const int desu_width = platform::GetTextWidth(graphics->font[kRowFont], texts::kEvalDesu);
    DrawGrey(graphics, kScoreCircleX - desu_width / 2, 565, texts::kEvalDesu);

    if (sounds->ready[kCheerSlot] == 1) sounds->PlayOnce(kCheerSlot);
    sounds->ready[kCheerSlot] = 0;
    // An empty cheer slot answers -1, which counts as finished.
    if (sounds->IsPlaying(kCheerSlot) == 1) return 0;

    FinishEvaluation(st, sounds);
    return 1;
  }
  return 0;
}

bool IsScoreShown(const RESULT_STATE& st) { return st.page == 1 && st.score_wait >= kScoreWait; }

void FinishEvaluation(RESULT_STATE& st, SOUND_TABLE* sounds) {
  for (int slot = kFirstRowSlot; slot <= kCheerSlot; ++slot) sounds->ready[slot] = 1;
  st = RESULT_STATE{};
}

namespace {
// The chart's link to the records, between the legend and the closing hint.
constexpr int kRecordsLinkX = 905;
constexpr int kRecordsLinkY = 664;
}  // namespace

GAME_END::GAME_END(const SCENE_CONTEXT& context) : context_(context) {
  platform::ClearScreen();
  // A missing or undecodable movie plays nothing; the ending goes on.
  if (platform::PlayMovie(kEndingMovie) < 0) {
    platform::Log("ending: movie %s could not be played", kEndingMovie);
  }
  platform::ClearScreen();
  context_.io.sounds->LoadEndingSounds();
  town = new TOWN_DATA;
  town->LoadTown();
  ReadFinishedTown(town);
  // A keepsake of the finished town in the player's pictures folder.
  postcard =
      SavePostcard(context_.io.graphics, *town, EvaluationScore(town->economy_points, town->population));
  if (postcard.empty()) {
    context_.notices->Show(texts::kNoticePostcardFailed, "");
  } else {
    context_.notices->Show(texts::kNoticePostcard, postcard);
  }
  history.Load(town->year);
  RecordFinishedTown();
}

void GAME_END::RecordFinishedTown() {
  TOWN_RECORD record;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  record.date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  record.time = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
  record.final_year = town->year;
  record.score = EvaluationScore(town->economy_points, town->population);
  record.population = town->population;
  record.economy_points = town->economy_points;
  record.money = town->money;
  record.periods = OrdinancePeriods(history.years);
  const size_t slash = postcard.find_last_of('/');
  record.postcard = slash == std::string::npos ? postcard : postcard.substr(slash + 1);
  AddRecord(record);
}

GAME_END::~GAME_END() { delete town; }

void GAME_END::ShowChart() {
  if (showing_chart == 0 && ordinances.empty()) {
    LoadOrdinanceFile(kOrdinancesPath, &ordinances, nullptr);
  }
  showing_chart = 1;
  DrawHistoryChart(context_.io.graphics, history.years, town->year, ordinances,
                   EvaluationScore(town->economy_points, town->population));
}

void GAME_END::Update() {
  GRAPHIC_TABLE* graphics = context_.io.graphics;
  SOUND_TABLE* sounds = context_.io.sounds;
  const MOUSE_INPUT& in = *context_.io.input;
  const bool click = in.IsLeftClick() == 1;
  if (fading_out && showing_chart == 0 && click) {
    // The click that leaves the score page shows the chart first.
    sounds->PlaySe(kClickSe);
    fading_out = 0;
    graphics->fade_level = -1;
    ShowChart();
    return;
  }
  if (showing_chart && !fading_out) {
    ShowChart();
    // The link to the records of towns, in the legend's row.
    int link[4];
    DrawNote(graphics, 3, NoteGold(), kRecordsLinkX, kRecordsLinkY, texts::kChartRecordsLink, 6, link);
    graphics->DrawFade(graphics->fade_level);
    if (click && in.x >= link[0] && in.x < link[2] && in.y >= link[1] && in.y < link[3]) {
      sounds->PlaySe(kClickSe);
      context_.records_page->Open();
    } else if (click) {
      sounds->PlaySe(kClickSe);
      sounds->ReleaseEndingSounds();
      fading_out = 1;
    }
    return;
  }
  if (fading_out) {
    if (showing_chart) ShowChart();
    graphics->DrawFade(graphics->fade_level);
    if (CoverStep(&graphics->fade_level)) return;
    // Covered: the title takes over from the next frame; this frame is drawn
    // black once more.
    fading_out = 0;
    context_.request->Change(SceneId::kTitle);
  }
  graphics->DrawFade(graphics->fade_level);
  if (!RevealStep(&graphics->fade_level)) {
    if (click && IsScoreShown(result)) {
      // The score is on screen: the click shows the town's history with it.
      sounds->PlaySe(kClickSe);
      FinishEvaluation(result, sounds);
      ShowChart();
      return;
    }
    if (UpdateResult(result, graphics, sounds, town) == 1) {
      sounds->ReleaseEndingSounds();
      fading_out = 1;
    }
  }
}
