// The ending: the score rule, the evaluation's timeline frame by frame, its
// texts on captured pixels, the reading of the finished town from the save
// file, and the fade-out into a new title.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "rules/score.h"
#include "scenes/game_end.h"
#include "scenes/game_start.h"
#include "shell/game_manager.h"
#include "support/png_writer.h"
#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

using test_support::Sjis;

// A cleared screen reads back as this value, so the checks below count any other pixel as drawn.
constexpr uint32_t kBackground = 0x00AF8F;  // (0, 175, 143)

// The points of each threshold reached are added up, and all thresholds together give 100. For
// example, economy 1000 with population 0 gives 10, and population 10000 with any economy gives
// 20.
TEST(EvaluationScore, SumsThePointsOfEveryThresholdReached) {
  struct Case {
    int32_t economy, population, score;
  };
  const Case cases[] = {
      {499, 4999, 0}, {5000, 60000, 100},      {3500, 44999, 60}, {500, 5000, 15},      {4999, 59999, 70},
      {-123, -1, 0},  {INT_MAX, INT_MAX, 100}, {1000, 0, 10},     {INT_MIN, 10000, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvaluationScore(c.economy, c.population), c.score) << c.economy << " / " << c.population;
}

// UpdateResult on its own: a graphic table with fonts but no pictures, and a
// sound table without sounds (so the cheer counts as finished at once).
class EvaluationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetBackgroundColour(0, 175, 143);
    graphics_ = std::make_unique<GRAPHIC_TABLE>();
    graphics_->Create();
    sounds_ = std::make_unique<SOUND_TABLE>();
    std::memset(sounds_.get(), 0, sizeof(SOUND_TABLE));
    // The table is zeroed and slots 0 to 169 are then set to 1. The tests read a slot dropping to
    // 0 as its item's sound starting, and they expect every slot back at 1 afterwards.
    for (int s = 0; s < 170; ++s) sounds_->ready[s] = 1;
    town_ = std::make_unique<TOWN_DATA>();
    std::memset(town_.get(), 0, sizeof(TOWN_DATA));
  }

  // The screen is cleared before each update, so pixel checks see only what this frame drew.
  int Frame() {
    platform::ClearScreen();
    return UpdateResult(state_, graphics_.get(), sounds_.get(), town_.get());
  }

  // Scans the half-open box and returns on the first pixel that differs from the background.
  static bool Inked(int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (platform::headless::ReadPixel(x, y) != kBackground) return true;
    return false;
  }

  // The pixels of a box, row by row.
  static std::vector<uint32_t> Pixels(int x1, int y1, int x2, int y2) {
    std::vector<uint32_t> out;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) out.push_back(platform::headless::ReadPixel(x, y));
    return out;
  }

  test_support::TempGameDir dir_{false};
  test_support::HeadlessSession session_{dir_.path()};
  std::unique_ptr<GRAPHIC_TABLE> graphics_;
  std::unique_ptr<SOUND_TABLE> sounds_;
  std::unique_ptr<TOWN_DATA> town_;
  RESULT_STATE state_;
};

// The frames (from 1) at which each item of the evaluation appears; 0: never.
struct Timeline {
  int economy_rows[5];
  int population_header;
  int population_rows[6];
  int score_page;
  int score;
  // The defaulted comparison lets one EXPECT_EQ check every item of a timeline.
  bool operator==(const Timeline&) const = default;
};

std::string Describe(const Timeline& t) {
  std::string s = "economy rows";
  for (int f : t.economy_rows) s += " " + std::to_string(f);
  s += ", header " + std::to_string(t.population_header) + ", population rows";
  for (int f : t.population_rows) s += " " + std::to_string(f);
  s += ", score page " + std::to_string(t.score_page) + ", score " + std::to_string(t.score);
  return s;
}

// Each item that is shown appears 29 frames after the previous one, and items that are not shown
// take no frames. The score follows its page by 309 frames. For 5000/60000, five economy rows from
// 30 to 146, the header at 175 and six population rows up to 349 put the page at 378 and the score
// at 687. For 499/4999 there are no rows, so the page is at 59 and the score at 368.
TEST_F(EvaluationTest, ItemsAppearOnTheirFramesAndASecondEvaluationStartsAfresh) {
  struct Case {
    int32_t economy, population;
    Timeline expected;
  };
  const Case cases[] = {
      {499, 4999, {{0, 0, 0, 0, 0}, 30, {0, 0, 0, 0, 0, 0}, 59, 368}},
      {5000, 60000, {{30, 59, 88, 117, 146}, 175, {204, 233, 262, 291, 320, 349}, 378, 687}},
      {3500, 44999, {{30, 59, 88, 117, 0}, 146, {175, 204, 233, 262, 0, 0}, 291, 600}},
  };
  for (const Case& c : cases) {
    town_->economy_points = c.economy;
    town_->population = c.population;
    // Twice in a row: the second evaluation of a run must repeat the first.
    for (int run = 0; run < 2; ++run) {
      Timeline seen{};
      int finished = 0;
      // 800 frames are more than the latest score frame (687), and the loop stops on the finishing
      // frame.
      for (int frame = 1; frame <= 800 && !finished; ++frame) {
        const int r = Frame();
        for (int i = 0; i < 5; ++i)
          if (!seen.economy_rows[i] && sounds_->ready[80 + i] == 0) seen.economy_rows[i] = frame;
        for (int i = 0; i < 6; ++i)
          if (!seen.population_rows[i] && sounds_->ready[85 + i] == 0) seen.population_rows[i] = frame;
        // "今回の人口" at (840, 150).
        if (!seen.population_header && state_.page == 0 && Inked(845, 155, 1000, 190))
          seen.population_header = frame;
        // The finishing frame also counts as the page or score frame, in case the update that
        // finishes skips the intermediate state.
        if (!seen.score_page && (state_.page == 1 || r == 1)) seen.score_page = frame;
        if (!seen.score && (sounds_->ready[92] == 0 || r == 1)) seen.score = frame;
        if (r == 1) finished = frame;
      }
      EXPECT_EQ(seen, c.expected) << c.economy << "/" << c.population << " run " << run
                                  << "\n  seen:     " << Describe(seen)
                                  << "\n  expected: " << Describe(c.expected);
      EXPECT_EQ(finished, c.expected.score) << "an empty cheer slot counts as finished";
      // A fully zeroed state and the slots back at 1 are what let the second run reproduce the
      // first timeline.
      const RESULT_STATE zero{};
      EXPECT_EQ(std::memcmp(&state_, &zero, sizeof(zero)), 0) << "state back to zero";
      for (int s = 80; s <= 93; ++s) EXPECT_EQ(sounds_->ready[s], 1) << "slot " << s;
    }
  }
}

TEST_F(EvaluationTest, NegativeEconomyIsShownWithItsSign) {
  town_->economy_points = -123;
  town_->population = 0;
  ASSERT_EQ(Frame(), 0);
  // The value line "%dポイント" at (200, 220) in the 45 px font.
  const auto shown = Pixels(195, 215, 700, 270);
  // Draws a reference string where the evaluation draws its value line and captures the same box.
  // It clears the screen first, so the evaluation's pixels must already have been copied into
  // shown.
  auto reference = [&](const char* utf8) {
    platform::ClearScreen();
    graphics_->DrawTextLines(1, graphics_->color[kGrey], 200, 220, Sjis(utf8).c_str());
    return Pixels(195, 215, 700, 270);
  };
  EXPECT_EQ(shown, reference("-123ポイント"));
  EXPECT_NE(shown, reference("123ポイント"));
}

TEST_F(EvaluationTest, ScoreAndDesuSitCentredInsideTheRing) {
  // The widest score, "100点" in the 150 px font, with "です!" under it.
  town_->economy_points = 5000;
  town_->population = 60000;
  int r = 0;
  // 687 is the score frame of the 5000/60000 timeline, so the loop must finish exactly there.
  for (int frame = 1; frame <= 687 && r == 0; ++frame) r = Frame();
  ASSERT_EQ(r, 1);
  // Inside the white disc: radius 230 around the circle's centre (872, 500).
  int right = -1, left = 100000, outside = 0, desu = 0;
  for (int y = 380; y < 720; ++y)
    for (int x = 300; x < 1280; ++x) {
      if (platform::headless::ReadPixel(x, y) == kBackground) continue;
      right = std::max(right, x);
      left = std::min(left, x);
      const int dx = x - 872, dy = y - 500;
      // Squared distances avoid a square root: any ink farther than 230 pixels from (872, 500)
      // counts as outside the disc.
      if (dx * dx + dy * dy > 230 * 230) ++outside;
      if (y >= 560) ++desu;
    }
  EXPECT_EQ(outside, 0) << left << ".." << right;
  EXPECT_GT(desu, 100) << "です! under the score";
  // Three digits and the last character at 150 pixels must reach more than 150 pixels left of the
  // centre.
  EXPECT_LT(left, 872 - 150) << "three digits and 点 of 150 px";
  EXPECT_NEAR((left + right) / 2, 872, 4);
}

// GAME_END in a whole session: a manager, the built assets, frames as the
// frame loop runs them.
class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::SetMoviePressAfterFrames(1); }

  void Save(const std::string& bytes) { dir_.Write("data/savedata/town data", bytes); }

  static std::string TownBytes(int32_t economy, int32_t population, int32_t can_continue) {
    auto town = std::make_unique<TOWN_DATA>();
    town->MakeBlankTown();
    town->years_passed = 51;
    town->year = 2016;
    town->economy_points = economy;
    town->population = population;
    town->can_continue = can_continue;
    // The raw bytes of the struct are the save format, which lets cases cut, extend or patch it
    // byte for byte.
    return std::string(reinterpret_cast<const char*>(town.get()), sizeof(TOWN_DATA));
  }

  std::unique_ptr<GAME_MANAGER> NewManager() {
    return std::make_unique<GAME_MANAGER>(NewScene, std::nullopt);
  }

  test_support::TempGameDir dir_;
  test_support::HeadlessSession session_{dir_.path()};
};

TEST_F(EndingTest, EvaluatesTheTownAsSavedWhenTheSaveIsWhole) {
  std::string unterminated = TownBytes(4000, 30000, 0);
  auto* raw = reinterpret_cast<TOWN_DATA*>(unterminated.data());
  std::memset(raw->tiles[7].name, 'A', sizeof(raw->tiles[7].name));
  std::memset(raw->tiles[7].description, 'B', sizeof(raw->tiles[7].description));
  std::string damaged = TownBytes(4000, 30000, 0);
  reinterpret_cast<TOWN_DATA*>(damaged.data())->tax_rate = 99;

  struct Case {
    const char* name;
    bool file;
    std::string bytes;
    int32_t economy, population;
  };
  // A save exactly sizeof(TOWN_DATA) bytes long is rated as stored, whether or not it can be
  // continued. A patched tax rate, a missing file, or a file one byte too short or too long all
  // fall back to the blank town (500 / 0). Unterminated names are still accepted but come back
  // terminated.
  const Case cases[] = {
      {"finished town (cannot be continued)", true, TownBytes(4000, 30000, 0), 4000, 30000},
      {"continuable town", true, TownBytes(-7, 12, 1), -7, 12},
      {"unterminated texts", true, unterminated, 4000, 30000},
      {"damaged tail: the blank town", true, damaged, 500, 0},
      {"no save file: the blank town", false, "", 500, 0},
      {"short save: the blank town", true, TownBytes(4000, 30000, 0).substr(0, 133600), 500, 0},
      {"long save: the blank town", true, TownBytes(4000, 30000, 0) + "x", 500, 0},
  };
  auto manager = NewManager();
  for (const Case& c : cases) {
    // The previous case's save is removed first, so the no-file case really has none; the result
    // of remove is ignored.
    std::remove(dir_.SavePath().c_str());
    if (c.file) Save(c.bytes);
    auto ending = std::make_unique<GAME_END>(manager->Context());
    ASSERT_NE(ending->town, nullptr);
    EXPECT_EQ(ending->town->economy_points, c.economy) << c.name;
    EXPECT_EQ(ending->town->population, c.population) << c.name;
    for (const TILE_DATA& tile : ending->town->tiles) {
      EXPECT_LT(std::strlen(tile.name), sizeof(tile.name)) << c.name;
      EXPECT_LT(strnlen(tile.description, sizeof(tile.description)), sizeof(tile.description)) << c.name;
    }
    EXPECT_EQ(ending->fading_out, 0);
    // All cases share one manager, so the ending sounds are released before the next case builds
    // another GAME_END.
    manager->sounds->ReleaseEndingSounds();
  }
}

// A bare game folder: no pictures, no sounds, no save; the movie present or
// not. The ending plays what it finds and rates the blank town either way.
TEST(EndingWithoutAssets, MissingMovieAndSoundsDoNotStopTheEnding) {
  const std::string movie = test_support::BuiltGameDir() + "/qatu/test/testmovie.data";
  for (const bool with_movie : {false, true}) {
    test_support::TempGameDir bare(false);
    if (with_movie) {
      std::ifstream in(movie, std::ios::binary);
      ASSERT_TRUE(in) << movie;
      // The built test movie is copied in under the ending movie's name for the with-movie run.
      bare.Write("qatu/endingmovie-eng.data", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    test_support::HeadlessSession session(bare.path());
    auto manager = std::make_unique<GAME_MANAGER>(NewScene, std::nullopt);
    auto ending = std::make_unique<GAME_END>(manager->Context());
    EXPECT_EQ(ending->town->economy_points, 500) << "no save: the blank town is rated";
    manager->graphics->fade_level = -1;
    // Without sounds the evaluation of the blank town (one row) ends with its score.
    int finished = 0;
    for (int frame = 1; frame <= 500 && !finished; ++frame) {
      manager->input->Sample();
      ending->Update();
      // No scene change may be requested while the evaluation is still running.
      ASSERT_FALSE(manager->Context().request->Pending());
      if (ending->fading_out) finished = frame;
    }
    // 397 is the score page at 88 plus the same 309-frame gap seen in the timeline test.
    EXPECT_EQ(finished, 397) << "row 30, header 59, score page 88, score 397";
    const bool logged = bare.Read("log.txt").find("movie") != std::string::npos;
    EXPECT_EQ(logged, !with_movie) << (with_movie ? "the movie was not played"
                                                  : "one line about the missing movie");
  }
}

// From the reveal after the movie to the frame in which the title takes
// over, twice in one run.
TEST_F(EndingTest, RevealEvaluationCoverAndHandOverToTheTitle) {
  // 600 and 6000 each pass one threshold, so there is one row per table and a score of 15.
  Save(TownBytes(600, 6000, 0));  // one economy row, one population row: score 15
  auto manager = NewManager();
  GRAPHIC_TABLE* graphics = manager->graphics;
  // A black picture of our own for the fade.
  ASSERT_TRUE(test_support::WritePng(dir_.File("black.data"), 1280, 720,
                                     test_support::Solid(1280, 720, {0, 0, 0, 255})));
  graphics->graph[9900] = platform::LoadPicture("black.data");
  ASSERT_GT(graphics->graph[9900], 0);
  SCENE_REQUEST& request = *manager->Context().request;
  for (int ending_number = 1; ending_number <= 2; ++ending_number) {
    // The fade falls by 4 a frame: 64 steps leave 3 and the 65th passes zero, so the evaluation
    // starts on frame 66.
    graphics->fade_level = 259;  // after the year end's cover
    auto ending = std::make_unique<GAME_END>(manager->Context());
    platform::headless::ClearSoundEvents();

    int first_evaluation_frame = 0, row_sounds = 0, hand_over = 0, max_fade = 0;
    for (int frame = 1; frame <= 3000 && !hand_over; ++frame) {
      // The clock is moved forward 16 ms each frame, so timed steps advance as in a real run.
      platform::headless::SetClock(platform::Milliseconds() + 16);
      manager->input->Sample();
      platform::ClearScreen();
      ending->Update();
      if (!first_evaluation_frame && ending->result.score_ready) first_evaluation_frame = frame;
      // Only fade values from the evaluation onwards are tracked; the final cover must not rise
      // above the starting 259.
      if (first_evaluation_frame) max_fade = std::max(max_fade, graphics->fade_level);
      // The frame that raises the request is the hand-over. Clearing the request lets the next
      // ending reuse the manager.
      if (request.Pending()) {
        hand_over = frame;
        EXPECT_FALSE(request.Quitting());
        EXPECT_EQ(request.Next(), SceneId::kTitle);
        request.Clear();
        EXPECT_EQ(graphics->fade_level, 255) << "drawn black once more, then 4 lower";
        EXPECT_EQ(platform::headless::ReadPixel(640, 360) & 0xFFFFFF, 0u) << "the hand-over frame is black";
      }
    }
    ASSERT_GT(hand_over, 0) << "ending " << ending_number;
    EXPECT_EQ(first_evaluation_frame, 66) << "65 frames of reveal from 259";
    EXPECT_EQ(max_fade, 259);
    for (const auto& e : platform::headless::SoundEvents())
      if (e.what == "play" && e.path.find("button02") != std::string::npos) ++row_sounds;
    // One button02 play per row: one economy row and one population row.
    EXPECT_EQ(row_sounds, 2) << "ending " << ending_number << ": one sound per row";
    // All evaluation slots must be back at 1, or the second ending would see them as already
    // playing.
    for (int s = 80; s <= 93; ++s) EXPECT_EQ(manager->sounds->ready[s], 1);
  }
}

}  // namespace
