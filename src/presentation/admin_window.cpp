// The administration window: the tax rate arrows with their hold-to-repeat,
// the paged ordinance list, the confirm and cancel buttons, the yes/no
// question, the write-and-save of the settings, and the window's construction
// with its ordinance table.
#include "presentation/admin_window.h"

#include <cstdio>

#include "platform/platform.h"
#include "presentation/panel.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/mouse_input.h"
#include "presentation/notice.h"
#include "presentation/talk_window.h"

namespace {

// Sound-effect indices for PlaySe (slot 20 + i).

constexpr int kMinTax = 1;
constexpr int kMaxTax = 20;
constexpr int kRowsPerPage = 5;

// The two lines under the window's panels: the tax rate, then the ordinance,
// from the tax column's left edge (drawn from a fixed x, not centred on a
// measured width, they fall on the same pixels on every system).
constexpr int kExplainLeft = 140;
constexpr int kExplainTop = 515;
constexpr int kExplainStep = 25;
// The list's page marks: squares stacked in the strip right of the rows,
// centred on (kPageMarksX, kPageMarksY).
constexpr int kPageMarksX = 940;
constexpr int kPageMarksY = 328;
constexpr int kPageMarkSize = 14;
constexpr int kPageMarkGap = 10;
constexpr int kPageMarkStep = kPageMarkSize + kPageMarkGap;

// One tax arrow: a click steps once; holding steps again at the 49th frame
// and every 10 frames after. `step` is +1 or -1. The step sound plays even
// when the tax is already at its limit.
void UpdateTaxArrow(const MOUSE_INPUT& in, SOUND_TABLE* sounds, float cx, float cy, int step, int32_t* hold,
                    int32_t* repeat, int32_t* tax) {
  if (!in.IsInBox(cx, cy, 24.0f, 24.0f)) return;  // counters kept outside
  auto apply = [&] {
    if (step > 0 && *tax < kMaxTax) *tax += 1;
    if (step < 0 && *tax > kMinTax) *tax -= 1;
  };
  if (in.left == 1) {
    *hold += 1;
    if (*hold >= 40) {
      *repeat += 1;
      if (*repeat >= 10) {
        *repeat = 0;
        apply();
        sounds->PlaySe(kStepSe);
      }
    }
  } else {
    *hold = 0;
  }
  if (in.IsLeftClick()) {
    apply();
    sounds->PlaySe(kStepSe);
  }
}

// Confirm / cancel: hover frame and scale, hover sound on entering (only when
// the hover effect is ready; its flag is not written here), click sound and
// the new state on a click.
void UpdateWindowButton(const WINDOW_IO& io, SPRITE_DATA* sprite, int group, int cx, int cy, int32_t* hover,
                        AdminState* state, AdminState new_state) {
  const MOUSE_INPUT& in = *io.input;
  if (in.IsInBox(static_cast<float>(cx), static_cast<float>(cy), 128.0f, 64.0f)) {
    sprite->scale_x = sprite->scale_y = in.ButtonScale();
    sprite->graphic_frame = 1;
    if (in.IsLeftClick()) {
      io.sounds->PlaySe(kClickSe);
      *state = new_state;
    }
    if (*hover == 0) io.sounds->PlaySe(kHoverSe);
    *hover = 1;
  } else {
    sprite->scale_x = sprite->scale_y = 1.0f;
    sprite->graphic_frame = 0;
    *hover = 0;
  }
  io.graphics->DrawCenteredScaled(group, sprite->graphic_frame, cx, cy, sprite->scale_x);
}

}  // namespace

std::string DescribeOrdinance(const ORDINANCE_DATA& ordinance) {
  const std::pair<const char*, float> factors[] = {
      {texts::kFactorLiveability, ordinance.effect_a_factor},
      {texts::kFactorBustle, ordinance.effect_b_factor},
      {texts::kFactorEconomy, ordinance.economy_factor},
      {texts::kFactorIncome, ordinance.income_factor},
      {texts::kFactorPopulation, ordinance.population_factor},
  };
  // One clause per kind of change, in this order; the names of a clause are
  // joined with "・".
  struct Clause {
    const char* verb;
    bool (*holds)(float);
  };
  const Clause clauses[] = {
      {texts::kFactorUpMuch, [](float f) { return f >= 1.5f; }},
      {texts::kFactorUp, [](float f) { return f > 1.0f && f < 1.5f; }},
      {texts::kFactorDown, [](float f) { return f < 1.0f && f > 0.7f; }},
      {texts::kFactorDownMuch, [](float f) { return f <= 0.7f; }},
  };
  std::string sentence;
  for (const Clause& clause : clauses) {
    std::string names;
    for (const auto& [name, factor] : factors) {
      if (!clause.holds(factor)) continue;
      if (!names.empty()) names += texts::kFactorListJoin;
      names += name;
    }
    if (names.empty()) continue;
    if (!sentence.empty()) sentence += texts::kFactorClauseJoin;
    sentence += names + clause.verb;
  }
  if (sentence.empty()) return texts::kFactorNoChange.Get();
  return sentence + texts::kFactorSentenceEnd.Get();
}

void ADMIN_WINDOW::UpdateAdministration(const WINDOW_IO& io, TOWN_DATA& town_data, TALK_WINDOW& talk,
                                        NOTICE_BOARD& notices) {
  TOWN_DATA* town = &town_data;
  switch (state) {
    case AdminState::kClosed:
      // Every frame while closed, so an opened window starts from the values in force.
      tax = town->tax_rate;
      selected = town->ordinance;
      break;
    case AdminState::kWindow:
      UpdateAdminWindow(io, town_data);
      break;
    case AdminState::kConfirm:
      ConfirmAdministration(town_data, talk);
      break;
    case AdminState::kSave:
      town->ordinance = selected;
      town->tax_rate = tax;
      // A failed save keeps the settings in memory; the previous file stays whole.
      if (std::string why; !town->SaveTown(&why)) {
        platform::Log("administration: the town could not be saved");
        notices.ShowSaveFailed(why);
      }
      state = AdminState::kClosed;
      break;
  }
}

void ADMIN_WINDOW::UpdateAdminWindow(const WINDOW_IO& io, const TOWN_DATA& town) {
  const MOUSE_INPUT& in = *io.input;
  GRAPHIC_TABLE* graphics = io.graphics;
  SOUND_TABLE* sounds = io.sounds;

  graphics->DrawCentered(kAdminWindowGroup, 0, 640, 360);

  graphics->DrawCentered(kArrowGroup, 0, 240, 200);
  UpdateTaxArrow(in, sounds, 240.0f, 200.0f, +1, &buttons.up_hold, &buttons.up_repeat, &tax);
  graphics->DrawCentered(kArrowGroup, 1, 240, 460);
  UpdateTaxArrow(in, sounds, 240.0f, 460.0f, -1, &buttons.down_hold, &buttons.down_repeat, &tax);

  graphics->DrawCentered(kListGroup, kPreviousPageFrame, 480, 360);
  graphics->DrawCentered(kListGroup, kNextPageFrame, 1060, 360);

  // The ordinances in force by this year; the table lists them in year order.
  const int table = static_cast<int>(ordinances.size()) < ordinance_count
                        ? static_cast<int>(ordinances.size())
                        : ordinance_count;
  int n = 0;
  for (int i = 0; i < table; ++i) {
    if (ordinances[i].first_year <= town.year) ++n;
  }
  const int last_page = n / kRowsPerPage;  // when n is a multiple of 5 this page is empty

  if (in.IsInBox(480.0f, 360.0f, 64.0f, 32.0f) && in.IsLeftClick()) {
    sounds->PlaySe(kStepSe);
    page = page > 0 ? page - 1 : last_page;
  }
  if (in.IsInBox(1060.0f, 360.0f, 64.0f, 32.0f) && in.IsLeftClick()) {
    sounds->PlaySe(kStepSe);
    page = last_page > page ? page + 1 : 0;
  }

  char text[16];
  std::snprintf(text, sizeof text, "%02d", tax);
  graphics->DrawTextLines(2, graphics->color[kWhite], 184, 298, text);

  int hovered = -1;
  for (int r = 0; r < kRowsPerPage; ++r) {
    const int i = kRowsPerPage * page + r;
    if (i < 0 || i >= n) break;
    const int cy = 200 + 64 * r;
    // The click is handled before the highlight, so a new choice shows at once.
    const bool on_row = in.IsInBox(736.0f, static_cast<float>(cy), 150.0f, 31.5f);
    if (on_row && in.IsLeftClick()) {
      selected = selected == i ? -1 : i;
    }
    if (on_row) hovered = i;
    if (selected == i) graphics->DrawCentered(kAdminWindowGroup, 1, 640, cy);
    graphics->DrawTextLines(1, graphics->color[kWhite], 582, 179 + 64 * r, ordinances[i].name);
  }

  // Which page of a list longer than one page shows: a mark per page in the
  // strip right of the rows, the shown page's in gold.
  if (last_page > 0) {
    const int top = kPageMarksY - ((last_page + 1) * kPageMarkStep - kPageMarkGap) / 2;
    for (int p = 0; p <= last_page; ++p) {
      const int y = top + p * kPageMarkStep;
      FillColour(graphics, kPageMarksX - kPageMarkSize / 2, y, kPageMarksX + kPageMarkSize / 2,
                 y + kPageMarkSize, p == page ? kPageShown : kPageOther);
    }
  }

  // What the tax rate and the hovered (else the chosen) ordinance do.
  DrawTextAt(graphics, 3, NoteWhite(), kExplainLeft, kExplainTop, texts::kTaxLine);
  char line[600];
  const int about = hovered >= 0 ? hovered : selected;
  if (about >= 0 && about < table) {
    std::snprintf(line, sizeof line, texts::kOrdinanceLine, ordinances[about].name,
                  DescribeOrdinance(ordinances[about]).c_str());
  } else {
    std::snprintf(line, sizeof line, "%s", texts::kNoOrdinanceLine.Get());
  }
  DrawTextAt(graphics, 3, NoteWhite(), kExplainLeft, kExplainTop + kExplainStep, line);

  UpdateWindowButton(io, &ok_button, kOkButtonGroup, 384, 616, &buttons.ok_hover, &state,
                     AdminState::kConfirm);
  // Cancel drops the edits: the closed window copies the town's values back.
  UpdateWindowButton(io, &cancel_button, kCancelButtonGroup, 896, 616, &buttons.cancel_hover, &state,
                     AdminState::kClosed);
  // Esc is the cancel button.
  if (state == AdminState::kWindow && platform::KeyPressed(platform::Key::kEscape)) {
    sounds->PlaySe(kClickSe);
    state = AdminState::kClosed;
  }
}

void ADMIN_WINDOW::ConfirmAdministration(const TOWN_DATA& town, TALK_WINDOW& talk) {
  // A selection outside the table (a damaged save) reads as no ordinance.
  const int table = static_cast<int>(ordinances.size()) < ordinance_count
                        ? static_cast<int>(ordinances.size())
                        : ordinance_count;
  char composed[1024];
  if (selected >= 0 && selected < table) {
    std::snprintf(composed, sizeof composed, texts::kAdminQuestionOrdinance, tax, ordinances[selected].name);
  } else {
    std::snprintf(composed, sizeof composed, texts::kAdminQuestionNoOrdinance, tax);
  }
  // The question line holds 499 bytes; cut whole characters only.
  char question[500];
  platform::CopySjisBounded(question, sizeof question, composed);

  talk.SetLine(99, question);
  // Dressed by the ordinance in force in the town, not by the selection.
  const int answer = talk.AskQuestion(OutfitOf(town.ordinance));
  if (answer == 1) {
    state = AdminState::kSave;
  } else if (answer == 0) {
    state = AdminState::kWindow;  // back to the window with the edits kept
  }
}

void ADMIN_WINDOW::Construct(GRAPHIC_TABLE* graphics) {
  state = AdminState::kClosed;
  window_sprite.Place(kAdminWindowGroup, 0, 640.0f, 360.0f);
  ok_button.Place(kOkButtonGroup, 0, 640.0f - 256.0f, 360.0f + 256.0f);
  cancel_button.Place(kCancelButtonGroup, 0, 640.0f + 256.0f, 360.0f + 256.0f);
  page = 0;
  selected = 0;
  tax = 0;
  LoadOrdinances(graphics);
}

bool ADMIN_WINDOW::LoadOrdinances(GRAPHIC_TABLE* graphics) {
  int32_t* graph = graphics != nullptr ? graphics->graph : nullptr;
  const bool loaded = LoadOrdinanceFile(kOrdinancesPath, &ordinances, graph);
  ordinance_count = static_cast<int32_t>(ordinances.size());
  return loaded;
}

int ADMIN_WINDOW::OutfitOf(int ordinance_index) const {
  if (ordinance_index < 0 || ordinance_index >= ordinance_count ||
      static_cast<size_t>(ordinance_index) >= ordinances.size()) {
    return -1;
  }
  return ordinances[static_cast<size_t>(ordinance_index)].accessory;
}
