// The administration window: the tax arrows and their hold-to-repeat, the
// paged ordinance list, the selection, and confirm / cancel / no / yes.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/game_texts.h"
#include "town_fixture.h"

namespace {

using town_fixture::TownPlay;

constexpr int kUp[2] = {240, 200};
constexpr int kDown[2] = {240, 460};
constexpr int kPrevPage[2] = {480, 360};
constexpr int kNextPage[2] = {1060, 360};
constexpr int kOk[2] = {384, 616};
constexpr int kCancel[2] = {896, 616};
constexpr int kYes[2] = {540, 250};
constexpr int kNo[2] = {740, 250};

class AdminWindowTest : public ::testing::Test {
 protected:
  // n ordinances named "ordinance <i>", all in force from 1965 on.
  void SetOrdinances(int n) {
    ADMIN_WINDOW* a = t.game->administration;
    a->ordinances.assign(n, ORDINANCE_DATA{});
    for (int i = 0; i < n; ++i) {
      std::snprintf(a->ordinances[i].name, sizeof a->ordinances[i].name, "ordinance %d", i);
      a->ordinances[i].first_year = 1965;
      a->ordinances[i].effect_a_factor = a->ordinances[i].effect_b_factor = 1.0f;
      a->ordinances[i].economy_factor = a->ordinances[i].income_factor = 1.0f;
      a->ordinances[i].population_factor = 1.0f;
      a->ordinances[i].accessory = i % 3;
    }
    a->ordinance_count = n;
  }
  // One frame of the administration's per-frame work.
  void Step(int x, int y, int buttons) {
    t.Mouse(x, y, buttons);
    t.game->administration->UpdateAdministration(t.io(), *t.game->town, *t.game->talk, t.manager()->notices);
  }
  // Press in one frame, release in the next.
  void Click(const int (&at)[2]) {
    Step(at[0], at[1], 1);
    Step(at[0], at[1], 0);
  }
  // The closed window copies the town's values, then the button opens it.
  void Open() {
    Step(0, 0, 0);
    t.game->administration->state = AdminState::kWindow;
  }
  ADMIN_WINDOW& admin() { return *t.game->administration; }
  TOWN_DATA& town() { return *t.game->town; }

  TownPlay t;
};

TEST_F(AdminWindowTest, TaxArrowsStopAtTheLimitsButStillSound) {
  const std::string step = t.SlotPath(24);
  ASSERT_FALSE(step.empty());
  struct Case {
    int start;
    const int* arrow;
    int expected;
  } cases[] = {
      {20, kUp, 20}, {19, kUp, 20}, {1, kDown, 1}, {2, kDown, 1}, {3, kUp, 4}, {3, kDown, 2},
  };
  for (const Case& c : cases) {
    town().tax_rate = c.start;
    Open();
    platform::headless::ClearSoundEvents();
    Step(c.arrow[0], c.arrow[1], 1);
    Step(c.arrow[0], c.arrow[1], 0);
    EXPECT_EQ(admin().tax, c.expected) << "from " << c.start;
    EXPECT_EQ(TownPlay::Count(step, "play"), 1) << "from " << c.start;
    admin().state = AdminState::kClosed;
  }
}

TEST_F(AdminWindowTest, ArrowBoxEdgesAndOneStepPerClick) {
  struct Case {
    int x, y;
    int expected;
  } cases[] = {
      {240, 200, 11}, {216, 176, 11}, {264, 224, 11}, {215, 200, 10},
      {240, 225, 10}, {240, 460, 9},  {264, 484, 9},  {240, 485, 10},
  };
  for (const Case& c : cases) {
    town().tax_rate = 10;
    Open();
    Step(c.x, c.y, 1);
    for (int i = 0; i < 5; ++i) Step(c.x, c.y, 0);  // released: no more steps
    EXPECT_EQ(admin().tax, c.expected) << c.x << "," << c.y;
    admin().state = AdminState::kClosed;
  }
}

TEST_F(AdminWindowTest, HoldingRepeatsAtThe49thFrameAndEveryTenAfter) {
  town().tax_rate = 1;
  Open();
  std::vector<int> stepped_at;
  int last = 1;
  for (int frame = 1; frame <= 90; ++frame) {
    Step(kUp[0], kUp[1], 1);
    if (admin().tax != last) stepped_at.push_back(frame);
    last = admin().tax;
  }
  EXPECT_EQ(stepped_at, (std::vector<int>{1, 49, 59, 69, 79, 89}));

  // Released and held again: the hold counter starts over, the repeat count
  // left over from the last hold (1 after frame 90) shortens the first wait.
  Step(kUp[0], kUp[1], 0);
  stepped_at.clear();
  last = admin().tax;
  for (int frame = 1; frame <= 60; ++frame) {
    Step(kUp[0], kUp[1], 1);
    if (admin().tax != last) stepped_at.push_back(frame);
    last = admin().tax;
  }
  EXPECT_EQ(stepped_at, (std::vector<int>{1, 48, 58}));
}

TEST_F(AdminWindowTest, HoldingOutsideTheArrowKeepsItsCounters) {
  town().tax_rate = 10;
  Open();
  for (int i = 0; i < 45; ++i) Step(kDown[0], kDown[1], 1);
  EXPECT_EQ(admin().tax, 9);
  // Slide off the arrow with the button held, then back on.
  for (int i = 0; i < 20; ++i) Step(640, 700, 1);
  EXPECT_EQ(admin().tax, 9);
  for (int i = 0; i < 4; ++i) Step(kDown[0], kDown[1], 1);
  EXPECT_EQ(admin().tax, 8);  // the 49th frame held on the arrow
}

TEST_F(AdminWindowTest, TaxIsDrawnWithTwoDigits) {
  // The window draws no pictures here (none loaded): only its texts. The
  // tax area must look exactly like "05" drawn alone, and unlike "5".
  auto area = [] {
    std::vector<uint32_t> px;
    for (int y = 298; y < 298 + 90; y += 2)
      for (int x = 184; x < 184 + 140; x += 2) px.push_back(platform::headless::ReadPixel(x, y));
    return px;
  };
  auto alone = [&](const char* text) {
    platform::ClearScreen();
    t.graphics()->DrawTextLines(2, t.graphics()->color[kWhite], 184, 298, text);
    return area();
  };
  // Only the texts: no window picture behind them.
  std::fill(std::begin(t.graphics()->graph), std::end(t.graphics()->graph), 0);
  town().tax_rate = 5;
  Open();
  platform::ClearScreen();
  Step(640, 700, 0);
  const auto shown = area();
  EXPECT_EQ(shown, alone("05"));
  EXPECT_NE(shown, alone("5"));
  EXPECT_NE(std::find(shown.begin(), shown.end(), 0xFFFFFFu), shown.end()) << "the tax is drawn in white";
}

TEST_F(AdminWindowTest, PagesRunFromZeroToNOverFive) {
  struct Case {
    int n;
    const int* arrow;
    std::vector<int> pages;  // page after each click, starting from page 0
  } cases[] = {
      {0, kNextPage, {0, 0}},    {0, kPrevPage, {0, 0}},        {7, kNextPage, {1, 0, 1}},
      {7, kPrevPage, {1, 0, 1}}, {10, kNextPage, {1, 2, 0, 1}}, {10, kPrevPage, {2, 1, 0, 2}},
      {5, kNextPage, {1, 0}},
  };
  for (const Case& c : cases) {
    SetOrdinances(c.n);
    admin().page = 0;
    Open();
    std::vector<int> pages;
    for (size_t i = 0; i < c.pages.size(); ++i) {
      Click({c.arrow[0], c.arrow[1]});
      pages.push_back(admin().page);
      // A list of more pages than one marks the page shown in gold, in its
      // place among a mark per page right of the rows.
      const int count = c.n / 5 + 1;
      for (int p = 0; count > 1 && p < count; ++p) {
        const int y = 328 - (count * 24 - 10) / 2 + 24 * p + 7;
        EXPECT_EQ(platform::headless::ReadPixel(940, y) == 0xffd45au, p == admin().page)
            << "N " << c.n << " mark " << p;
      }
    }
    EXPECT_EQ(pages, c.pages) << "N " << c.n;
    admin().state = AdminState::kClosed;
  }
}

TEST_F(AdminWindowTest, OnlyOrdinancesOfPastYearsAreListed) {
  SetOrdinances(3);
  admin().ordinances[2].first_year = 1966;
  Open();
  Click({736, 200 + 64 * 2});  // row 2 is not listed in 1965
  EXPECT_EQ(admin().selected, -1);
  town().year = 1966;
  Click({736, 200 + 64 * 2});
  EXPECT_EQ(admin().selected, 2);
}

TEST_F(AdminWindowTest, RowsToggleTheSelection) {
  SetOrdinances(7);
  Open();
  struct Case {
    int x, y;
    int expected;
  } cases[] = {
      {736, 200, 0},   // choose row 0
      {736, 200, -1},  // the chosen row again: deselected
      {586, 231, 0},   // row 0's corner
      {736, 232, 0},   // between rows 0 and 1: nothing
      {886, 233, 1},   // row 1's corner: another row replaces the choice
      {585, 264, 1},   // left of the rows
      {887, 264, 1},   // right of the rows
      {736, 456, 4},   // row 4
      {736, 520, 4},   // below the fifth row: nothing
  };
  for (const Case& c : cases) {
    Click({c.x, c.y});
    EXPECT_EQ(admin().selected, c.expected) << c.x << "," << c.y;
  }
  // The choice stays when the page turns; the second page lists 5 and 6.
  Click(kNextPage);
  Click({736, 200 + 64});
  EXPECT_EQ(admin().selected, 6);
  Click({736, 200 + 64 * 2});  // no seventh ordinance on this page
  EXPECT_EQ(admin().selected, 6);
}

TEST_F(AdminWindowTest, CancelDropsTheEdits) {
  SetOrdinances(3);
  town().tax_rate = 7;
  town().ordinance = 1;
  Open();
  Click(kUp);
  Click({736, 200});
  ASSERT_EQ(admin().tax, 8);
  ASSERT_EQ(admin().selected, 0);
  Click(kCancel);
  EXPECT_EQ(admin().state, AdminState::kClosed);
  Step(0, 0, 0);
  EXPECT_EQ(admin().tax, 7);
  EXPECT_EQ(admin().selected, 1);
  EXPECT_EQ(town().tax_rate, 7);
  EXPECT_EQ(t.dir.Read("data/savedata/town data"), "");  // nothing saved
}

TEST_F(AdminWindowTest, AnswerNoKeepsTheEditsAndYesWritesSavesAndCloses) {
  SetOrdinances(3);
  town().tax_rate = 3;
  town().year = 1990;
  Open();
  Click(kUp);
  Click(kUp);
  Click({736, 200 + 64 * 2});
  Click(kOk);
  ASSERT_EQ(admin().state, AdminState::kConfirm);

  // The question names the edited tax and ordinance.
  Step(640, 360, 0);
  char expected[500];
  std::snprintf(expected, sizeof expected, texts::kAdminQuestionOrdinance, 5, "ordinance 2");
  ASSERT_FALSE(t.game->talk->characters.empty());
  EXPECT_STREQ(t.game->talk->characters[0].lines[99], expected);

  Click({640, 360});  // arms the question
  Click(kNo);
  EXPECT_EQ(admin().state, AdminState::kWindow);
  EXPECT_EQ(admin().tax, 5);
  EXPECT_EQ(admin().selected, 2);
  EXPECT_EQ(town().tax_rate, 3);

  // Deselect: the question then reads "no ordinance".
  Click({736, 200 + 64 * 2});
  Click(kOk);
  Step(640, 360, 0);
  std::snprintf(expected, sizeof expected, texts::kAdminQuestionNoOrdinance, 5);
  EXPECT_STREQ(t.game->talk->characters[0].lines[99], expected);
  Click({640, 360});
  Click({736, 456});  // off the yes and no buttons: no answer
  EXPECT_EQ(admin().state, AdminState::kConfirm);
  Step(kYes[0], kYes[1], 1);
  EXPECT_EQ(admin().state, AdminState::kSave);
  EXPECT_EQ(town().tax_rate, 3);  // written in the next frame

  Step(640, 360, 0);
  EXPECT_EQ(admin().state, AdminState::kClosed);
  EXPECT_EQ(town().tax_rate, 5);
  EXPECT_EQ(town().ordinance, -1);
  const std::string saved = t.dir.Read("data/savedata/town data");
  ASSERT_EQ(saved.size(), sizeof(TOWN_DATA));
  TOWN_DATA file;
  std::memcpy(&file, saved.data(), sizeof file);
  EXPECT_EQ(file.tax_rate, 5);
  EXPECT_EQ(file.ordinance, -1);
  EXPECT_EQ(file.year, 1990);
  EXPECT_EQ(file.can_continue, 1);
}

TEST_F(AdminWindowTest, ConfirmingWithNoChangesSavesTheSameValues) {
  SetOrdinances(2);
  town().tax_rate = 12;
  town().ordinance = 1;
  Open();
  Click(kOk);
  Click({640, 360});
  Click(kYes);
  Step(640, 360, 0);
  TOWN_DATA file;
  const std::string saved = t.dir.Read("data/savedata/town data");
  ASSERT_EQ(saved.size(), sizeof file);
  std::memcpy(&file, saved.data(), sizeof file);
  EXPECT_EQ(file.tax_rate, 12);
  EXPECT_EQ(file.ordinance, 1);
}

TEST_F(AdminWindowTest, AFailedSaveIsLoggedAndPlayGoesOn) {
  // The save folder is a file: nothing can be written there.
  std::filesystem::remove_all(t.dir.File("data/savedata"));
  t.dir.Write("data/savedata", "not a folder");
  town().tax_rate = 4;
  Open();
  Click(kUp);
  Click(kOk);
  Click({640, 360});
  Step(kYes[0], kYes[1], 1);
  Step(640, 360, 0);
  EXPECT_EQ(admin().state, AdminState::kClosed);
  EXPECT_EQ(town().tax_rate, 5);  // in force in memory
  EXPECT_EQ(t.dir.Read("data/savedata"), "not a folder");
  EXPECT_NE(t.dir.Read("log.txt").find("administration: the town could not be saved"), std::string::npos);
}

TEST_F(AdminWindowTest, ASelectionOutsideTheTableAsksAboutNoOrdinance) {
  // A damaged save may name an ordinance the table does not have.
  SetOrdinances(2);
  town().ordinance = 40;
  Open();
  Click(kOk);
  Step(640, 360, 0);
  char expected[500];
  std::snprintf(expected, sizeof expected, texts::kAdminQuestionNoOrdinance, 3);
  ASSERT_FALSE(t.game->talk->characters.empty());
  EXPECT_STREQ(t.game->talk->characters[0].lines[99], expected);
}

TEST_F(AdminWindowTest, ButtonsPlayTheHoverSoundOnlyWhenItsFlagIsSet) {
  const std::string hover = t.SlotPath(21);
  const std::string click = t.SlotPath(20);
  Open();
  struct Case {
    int ready;
    int hovers;
  } cases[] = {{1, 1}, {0, 0}};
  for (const Case& c : cases) {
    Step(640, 700, 0);  // off both buttons
    t.sounds()->ready[21] = c.ready;
    platform::headless::ClearSoundEvents();
    Step(kCancel[0], kCancel[1], 0);
    Step(kCancel[0], kCancel[1], 0);  // staying on it plays nothing more
    EXPECT_EQ(TownPlay::Count(hover, "play"), c.hovers) << "ready " << c.ready;
    EXPECT_EQ(t.sounds()->ready[21], c.ready);  // the flag is not written
  }
  platform::headless::ClearSoundEvents();
  Click(kCancel);
  EXPECT_EQ(TownPlay::Count(click, "play"), 1);
  EXPECT_EQ(admin().state, AdminState::kClosed);
}

}  // namespace
