// The talk window and the question dialog, on captured pixels of the
// headless screen with one-colour fixture pictures, and on recorded sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/platform.h"
#include "presentation/talk_window.h"
#include "town_fixture.h"

namespace {

using town_fixture::kBackground;

// Each fixture picture is one solid colour, so reading a single pixel tells which picture lies on
// top at that spot; SetUp binds each colour to a graphic ID.
constexpr uint32_t kWindow = 0xFFFF00;
constexpr uint32_t kBody = 0xFF0000;
constexpr uint32_t kHair = 0x00FF00;
constexpr uint32_t kAccessory0 = 0x0000FF;
constexpr uint32_t kAccessory1 = 0xFF00FF;
constexpr uint32_t kAccessory2 = 0x00FFFF;
constexpr uint32_t kPanel = 0x808080;
constexpr uint32_t kYes = 0xFF8000, kYesHover = 0x80FF00;
constexpr uint32_t kNo = 0x0080FF, kNoHover = 0xFF0080;

// A full-width square (Shift-JIS 81 A1): a solid block of white in a line.
const std::string kBlock = "\x81\xA1";

// A text of `rows` lines, each one block.
std::string Rows(int rows) {
  std::string text;
  // A newline goes before every block but the first, so Rows(3) is block, newline, block, newline,
  // block, with no trailing newline.
  for (int i = 0; i < rows; ++i) text += (i ? "\n" : "") + kBlock;
  return text;
}

class TalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.AddPicture(6000, 200, 100, kWindow);
    rig_.AddPicture(4000, 400, 600, kBody);
    rig_.AddPicture(4100, 200, 200, kHair);
    rig_.AddPicture(4200, 300, 300, kAccessory0);
    rig_.AddPicture(4201, 600, 700, kAccessory1);
    rig_.AddPicture(4202, 600, 700, kAccessory2);
    rig_.AddPicture(6100, 400, 120, kPanel);
    rig_.AddPicture(6200, 100, 100, kYes);
    rig_.AddPicture(6201, 100, 100, kYesHover);
    rig_.AddPicture(6300, 100, 100, kNo);
    rig_.AddPicture(6301, 100, 100, kNoHover);
    // Sound 20 is counted when a question is answered and sound 21 when the pointer enters a
    // button; Plays accumulates across frames because Frame never clears sound events.
    rig_.AddSound(20);
    rig_.AddSound(21);
    talk_.input = rig_.input();
    talk_.graphics = rig_.graphics();
    talk_.sounds = rig_.sounds();
    talk_.state = &state_;
    // Seven characters give indices 0..6, so the advice picks 1..6 all exist.
    SetCharacters(7);
  }

  // Characters 0..count-1 wearing body 0 and hair 0; line l of every
  // character shows l % 4 + 1 rows of blocks, so the drawn line is known.
  void SetCharacters(int count) {
    talk_.characters.assign(static_cast<size_t>(count), CHARACTER_DATA{});
    talk_.character_count = count;
    for (CHARACTER_DATA& c : talk_.characters) {
      std::strcpy(c.name, "name");
      for (int l = 0; l < 100; ++l) std::strcpy(c.lines[l], Rows(l % 4 + 1).c_str());
    }
  }

  // Rows of blocks drawn at the line's place (50, 500), font step 45.
  int DrawnRows() {
    int rows = 0;
    for (int k = 0; k < 5; ++k) {
      bool white = false;
      // Row k is probed in the band 500+45k+12 to 500+45k+32, at x 60..85 in steps of 2, so row 0
      // spans y 512..532. The result is the highest row with any white pixel plus one, not a count
      // of rows.
      for (int y = 500 + 45 * k + 12; y <= 500 + 45 * k + 32 && !white; y += 2) {
        for (int x = 60; x <= 85 && !white; x += 2) white = rig_.Pixel(x, y) == 0xFFFFFF;
      }
      if (white) rows = k + 1;
    }
    return rows;
  }
  // The window picture is 200x100 and only its colour is checked at the screen centre.
  bool WindowDrawn() { return rig_.Pixel(640, 360) == kWindow; }

  // Only samples the mouse and clears the screen; the talk call under test does all the drawing.
  void Frame(int x, int y, int buttons) { rig_.Frame(x, y, buttons); }

  town_fixture::ManagerRig rig_;
  TALK_WINDOW talk_;
  TALK_STATE state_;  // the talks' state, fresh for each test
};

TEST_F(TalkTest, OutfitLayers) {
  struct Case {
    int outfit;
    uint32_t centre, at120, at180, at250;
  } cases[] = {
      {-1, kHair, kBody, kBody, kBackground},
      {0, kHair, kAccessory0, kBody, kBackground},  // between body and hair
      {1, kHair, kBody, kBody, kAccessory1},        // behind the figure
      {2, kHair, kBody, kBody, kAccessory2},
      {3, kBackground, kBackground, kBackground, kBackground},  // hidden
  };
  // Outfit 0 puts its accessory between body and hair, 1 and 2 put theirs behind the figure, and 3
  // hides the whole figure; -1 draws none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outfit);
    // Each case starts from a cleared screen, so no pixel carries over from the previous outfit.
    Frame(0, 0, 0);
    talk_.ShowTalk(0, 0, c.outfit);
    EXPECT_TRUE(WindowDrawn());
    EXPECT_EQ(rig_.Pixel(1000, 500), c.centre);
    EXPECT_EQ(rig_.Pixel(1120, 500), c.at120);
    EXPECT_EQ(rig_.Pixel(1180, 500), c.at180);
    EXPECT_EQ(rig_.Pixel(1250, 500), c.at250);
    EXPECT_EQ(DrawnRows(), 1);
  }
}

TEST_F(TalkTest, MissingCharacterOrLineDrawsTheWindowOnly) {
  SetCharacters(1);
  Frame(0, 0, 0);
  // Character 6 is outside the one-entry table, so only the window is drawn, with no figure and no
  // text.
  talk_.ShowTalk(6, 0, -1);
  EXPECT_TRUE(WindowDrawn());
  EXPECT_EQ(rig_.Pixel(1000, 500), kBackground);
  EXPECT_EQ(DrawnRows(), 0);

  Frame(0, 0, 0);
  talk_.ShowTalk(0, 100, -1);
  EXPECT_TRUE(WindowDrawn());
  EXPECT_EQ(rig_.Pixel(1000, 500), kHair);
  EXPECT_EQ(DrawnRows(), 0);

  // Advice with a one-character table: the window, nothing read out of range.
  for (int i = 0; i < 20; ++i) {
    // Clicks alternate frame by frame, so dismissals and fresh picks both run against the
    // one-character table.
    Frame(0, 0, i % 2);
    talk_.AdviceTalk(60, 10, -1);
  }
}

TEST_F(TalkTest, OpeningShowsLineZeroThenOne) {
  struct Step {
    int buttons, result, rows;
  } steps[] = {
      {0, 0, 1}, {1, 0, 1},                        // the first click turns the page after drawing
      {0, 0, 2}, {0, 0, 2}, {1, 1, 2}, {0, 0, 1},  // a new opening starts at line 0
  };
  for (const Step& s : steps) {
    Frame(300, 300, s.buttons);
    EXPECT_EQ(talk_.OpeningTalk(), s.result);
    EXPECT_EQ(DrawnRows(), s.rows);
  }
}

TEST_F(TalkTest, EventNoticeLines) {
  struct Case {
    int notice;
    bool drawn;
    int rows;
  } cases[] = {{1, true, 13 % 4 + 1}, {0, true, 14 % 4 + 1}, {2, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    Frame(0, 0, 0);
    talk_.EventNotice(c.notice, -1);
    EXPECT_EQ(WindowDrawn(), c.drawn) << c.notice;
    EXPECT_EQ(DrawnRows(), c.rows) << c.notice;
  }
}

TEST_F(TalkTest, AdvicePicksInTheGameOrder) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    for (int tax : {3, 10, 18}) {
      platform::SeedRandomInt(seed);
      const int character = 1 + platform::RandomInt(5);
      const int d = platform::RandomInt(9);
      int line;
      // The replay covers only the three rates it runs. A draw of 4 or less gives the first
      // argument as the line (7 here). Otherwise a rate of 10, or a draw of 7 or less, gives
      // 51..70. The rest give 71 at a low rate and 72 at a high one.
      if (d <= 4) {
        line = 7;
      } else if (tax == 10 || d <= 7) {
        line = 51 + platform::RandomInt(19);
      } else {
        line = tax <= 5 ? 71 : 72;
      }
      // The next draw after the pick must match, which proves AdviceTalk made exactly as many
      // draws as the replay.
      const int after = platform::RandomInt(1000000);

      state_ = TALK_STATE{};
      // The same seed again, so AdviceTalk sees the draws the replay just made.
      platform::SeedRandomInt(seed);
      Frame(0, 0, 0);
      talk_.AdviceTalk(7, tax, -1);
      EXPECT_EQ(state_.advice_character, character);
      EXPECT_EQ(state_.advice_line, line);
      EXPECT_EQ(platform::RandomInt(1000000), after) << "number of draws";
    }
  }
}

TEST_F(TalkTest, AdviceTaxCommentsFollowTheRate) {
  struct Case {
    int tax;
    bool low_seen, high_seen;
  } cases[] = {{10, false, false}, {3, true, false},  {18, false, true},  {0, true, false},
               {20, false, true},  {6, false, false}, {14, false, false}, {15, false, true}};
  for (const Case& c : cases) {
    std::set<int> lines, characters;
    platform::SeedRandomInt(99);
    for (int i = 0; i < 400; ++i) {
      // Cleared each time so every frame makes a fresh pick instead of keeping the last one.
      state_ = TALK_STATE{};
      Frame(0, 0, 0);
      talk_.AdviceTalk(0, c.tax, -1);
      lines.insert(state_.advice_line);
      characters.insert(state_.advice_character);
    }
    EXPECT_EQ(lines.count(71) == 1, c.low_seen) << "tax " << c.tax;
    EXPECT_EQ(lines.count(72) == 1, c.high_seen) << "tax " << c.tax;
    EXPECT_EQ(lines.count(0), 1u) << "the year line";
    EXPECT_EQ(*characters.begin(), 1);
    EXPECT_EQ(*characters.rbegin(), 6);
    for (int l : lines) EXPECT_TRUE(l == 0 || (l >= 51 && l <= 72)) << l;
  }
}

TEST_F(TalkTest, DismissingFrameDrawsNothing) {
  using Talk = void (*)(TALK_WINDOW&);
  const Talk talks[] = {
      [](TALK_WINDOW& t) { t.AdviceTalk(3, 10, -1); },
      [](TALK_WINDOW& t) { t.YearEndTalk(-1); },
  };
  for (Talk run : talks) {
    state_ = TALK_STATE{};
    const int buttons[] = {0, 0, 1, 0};
    // The press frame dismisses the talk and draws nothing; the frame after it opens a new talk.
    const bool drawn[] = {true, true, false, true};
    for (int f = 0; f < 4; ++f) {
      Frame(10, 10, buttons[f]);
      run(talk_);
      EXPECT_EQ(WindowDrawn(), drawn[f]) << "frame " << f;
    }
  }
}

TEST_F(TalkTest, YearEndLineIsFixedUntilDismissed) {
  std::set<int> seen;
  platform::SeedRandomInt(5);
  for (int round = 0; round < 60; ++round) {
    Frame(0, 0, 0);
    talk_.YearEndTalk(-1);
    const int line = state_.year_end_line;
    seen.insert(line);
    // The year-end line is one of 15..18, so it draws 4, 1, 2 or 3 rows.
    EXPECT_EQ(DrawnRows(), line % 4 + 1);
    Frame(0, 0, 0);
    talk_.YearEndTalk(-1);
    EXPECT_EQ(state_.year_end_line, line);
    // The press dismisses the talk, so the next round picks again; 60 rounds are enough to see all
    // four lines.
    Frame(0, 0, 1);
    talk_.YearEndTalk(-1);
  }
  EXPECT_EQ(seen, (std::set<int>{15, 16, 17, 18}));
}

TEST_F(TalkTest, SetLineCutsAtACharacterBoundary) {
  struct Case {
    std::string text;
    size_t want_length;
  } cases[] = {
      {std::string(497, 'a') + kBlock, 499},          // fits exactly
      {std::string(498, 'a') + kBlock + "bbb", 498},  // the block would split
      {std::string(1023, 'd'), 499},                  // a long description
      {"", 0},
  };
  for (const Case& c : cases) {
    talk_.SetLine(99, c.text.c_str());
    // SetLine writes the line into character 0.
    const char* slot = talk_.characters[0].lines[99];
    EXPECT_EQ(std::strlen(slot), c.want_length);
    EXPECT_EQ(std::string(slot), c.text.substr(0, c.want_length));
  }
  talk_.SetLine(100, "x");  // outside the slots: ignored
  talk_.characters.clear();
  talk_.character_count = 0;
  talk_.SetLine(99, "x");  // an empty table takes no line, and nothing breaks
}

// ---- The question dialog ----------------------------------------------------

class QuestionTest : public TalkTest {
 protected:
  // One frame of the dialog.
  int Ask(int x, int y, int buttons) {
    Frame(x, y, buttons);
    // -1 means no answer yet, 1 means yes and 0 means no.
    return talk_.AskQuestion(-1);
  }
  // Arms a new question with a click far from the buttons.
  void Arm() {
    // Press and release away from both buttons, so the next frames show an armed dialog with the
    // button released.
    ASSERT_EQ(Ask(100, 650, 0), -1);
    ASSERT_EQ(Ask(100, 650, 1), -1);
    ASSERT_EQ(Ask(100, 650, 0), -1);
  }
};

TEST_F(QuestionTest, FirstClickOnlyArms) {
  // A click on the spot of yes before the buttons are shown only arms.
  EXPECT_EQ(Ask(540, 250, 1), -1);
  EXPECT_EQ(rig_.Pixel(540, 250), kBackground) << "buttons appear from the next frame";
  EXPECT_EQ(Ask(540, 250, 0), -1);
  // A button turns to its hover picture only from the second frame the pointer rests on it.
  EXPECT_EQ(rig_.Pixel(540, 250), kYes) << "first frame over yes: normal picture";
  EXPECT_EQ(rig_.Pixel(640, 210), kPanel);
  EXPECT_EQ(Ask(540, 250, 0), -1);
  EXPECT_EQ(rig_.Pixel(540, 250), kYesHover);
  EXPECT_EQ(rig_.Pixel(740, 250), kNo);
  EXPECT_EQ(rig_.Plays(20), 0);
  EXPECT_EQ(Ask(540, 250, 1), 1);
  EXPECT_EQ(rig_.Plays(20), 1);
  // The next question starts unarmed.
  EXPECT_EQ(Ask(540, 250, 0), -1);
  EXPECT_EQ(Ask(540, 250, 1), -1);
  EXPECT_EQ(Ask(540, 250, 0), -1);
  EXPECT_EQ(Ask(740, 250, 1), 0);
}

TEST_F(QuestionTest, AnswerCircles) {
  struct Case {
    int x, y, want;
  } cases[] = {
      {540 + 79, 250, 1},  {540, 250 - 79, 1},       {540 + 55, 250 + 56, 1}, {540 + 80, 250, -1},
      {540, 250 + 80, -1}, {540 - 56, 250 - 56, -1}, {740 - 79, 250, 0},      {740, 250 + 79, 0},
      {740 - 80, 250, -1}, {740 + 56, 250 + 56, -1},
  };
  for (const Case& c : cases) {
    state_ = TALK_STATE{};
    Arm();
    EXPECT_EQ(Ask(c.x, c.y, 1), c.want) << c.x << "," << c.y;
  }
}

TEST_F(QuestionTest, HeldButtonDoesNotAnswer) {
  Arm();
  EXPECT_EQ(Ask(300, 250, 1), -1);  // pressed beside the buttons
  // Only a press from released counts, so a button that was already down when it reached yes never
  // answers.
  for (int f = 0; f < 5; ++f) EXPECT_EQ(Ask(540, 250, 1), -1) << "held onto yes";
  EXPECT_EQ(Ask(540, 250, 0), -1);
  EXPECT_EQ(Ask(540, 250, 1), 1);
}

TEST_F(QuestionTest, HoverSoundOncePerEntry) {
  Arm();
  struct Step {
    int x, y, plays;
  } steps[] = {
      {100, 650, 0}, {540, 250, 1}, {545, 260, 1},  // onto yes, moving inside
      {740, 250, 2}, {700, 240, 2},                 // straight onto no
      {640, 500, 2}, {560, 250, 3}, {540, 250, 3},  // away and back onto yes
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Ask(s.x, s.y, 0), -1);
    EXPECT_EQ(rig_.Plays(21), s.plays) << s.x << "," << s.y;
  }
  // ready[21] ends as 0 after frames over yes and becomes 1 after a frame over no.
  EXPECT_EQ(rig_.sounds()->ready[21], 0) << "the flag ends as 'over no'";
  Ask(740, 250, 0);
  EXPECT_EQ(rig_.sounds()->ready[21], 1);
}

}  // namespace
