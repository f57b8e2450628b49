// A whole town of 51 years, played from the title with real clicks at the
// real coordinates: the opening talk, a building every year, an advice, two
// administration changes, the event notices, up to the hand-over to the
// ending. Every saved year is checked against figures computed here from the
// saved tiles with the game's published rules, independently of the game's
// own simulation code. The recorded clicks are then played again through
// build/replay, which must reach the same years and the same town, and once
// more in the English edition.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "resources/game_texts.h"
#include "scenes/game_end.h"
#include "town_fixture.h"

namespace {

constexpr uint32_t kSeed = 20260613;
constexpr int kFrameCap = 30000;

// ---- The rules of the yearly figures, written from the game's rules -------

struct Factors {
  bool in_force = false;
  float effect_a = 1, effect_b = 1, economy = 1, income = 1, population = 1;
};

struct Figures {
  int32_t population, money, economy_points;
};

// `paid_money` is the money after the year's building was paid; `economy`
// and `history` are those before the year end; `town` is the saved record.
Figures ExpectedFigures(const TOWN_DATA& town, int32_t paid_money, int32_t economy, const int32_t history[4],
                        const Factors& f) {
  const int32_t tax = town.tax_rate;
  const float average = static_cast<float>(tax + history[0] + history[1] + history[2] + history[3]) / 5.0f;

  int32_t population = 0;
  for (const TILE_DATA& tile : town.tiles) {
    float share = static_cast<float>(tile.residents) / average;
    if (f.in_force) share *= f.population;
    population = static_cast<int32_t>(static_cast<float>(population) + share);
  }

  const int64_t product = static_cast<int64_t>(economy) * population;
  const int32_t k = static_cast<int32_t>(static_cast<float>(product) / -250000.0f);
  const int32_t income = population / 2 - k;
  const int32_t money =
      paid_money + 500 + static_cast<int32_t>(static_cast<float>(income) * (f.income * average));

  const int32_t year = town.year;
  const float h = average * (year >= 1986 && year <= 1990   ? 2.5f
                             : year >= 1991 && year <= 1993 ? 0.3f
                                                            : 1.0002f);
  const float e = static_cast<float>(economy);
  float d = 100.0f * h - 99.0f * static_cast<float>(tax);
  d = economy != 0 ? (d * e / 5.0f) / e : d / 5.0f;
  if (f.in_force) d *= f.economy;
  return {population, money, static_cast<int32_t>(e + d)};
}

TEST(FiguresRuleTest, WorkedExamples) {
  // The worked figures of the rules, as a check of this test's own formulas.
  struct Case {
    int32_t tax, year, paid, economy;
    std::vector<int32_t> residents;
    int32_t fill;  // residents of every tile, when not 0
    Figures expected;
  } cases[] = {
      {3, 1966, 2000, 500, {30}, 0, {10, 2515, 500}},
      {3, 1986, 2000, 500, {30}, 0, {10, 2515, 590}},
      {3, 1991, 2000, 500, {30}, 0, {10, 2515, 458}},
      {5, 1966, 2000, 500, {100, 50, 25}, 0, {50, 2585, 469}},
      {10, 1966, 2000, 500, {100, 50, 25}, 0, {38, 2583, 390}},
      {3, 1966, 2000, 2000, {}, 1000, {33300, 53248, 2000}},
  };
  const int32_t history[4] = {3, 3, 3, 3};
  for (const Case& c : cases) {
    TOWN_DATA town{};
    for (size_t i = 0; i < 100; ++i)
      town.tiles[i].residents = c.fill ? c.fill : (i < c.residents.size() ? c.residents[i] : 0);
    town.tax_rate = c.tax;
    town.year = c.year;
    const Figures got = ExpectedFigures(town, c.paid, c.economy, history, Factors{});
    EXPECT_EQ(got.population, c.expected.population) << c.tax << " " << c.year;
    EXPECT_EQ(got.money, c.expected.money) << c.tax << " " << c.year;
    EXPECT_EQ(got.economy_points, c.expected.economy_points) << c.tax << " " << c.year;
  }
}

// ---- The player ------------------------------------------------------------

struct MouseLine {
  int frame, x, y, buttons;
};

// Administration changes the player makes on the way.
struct AdminPlan {
  int years_passed;
  int tax;
  int ordinance;  // wished index; -1 none (clamped to the ordinances listed)
};
constexpr AdminPlan kPlans[] = {{3, 8, 0}, {18, 5, 1}, {34, 12, -1}};
constexpr int kAdviceYear = 1;

struct SavedYear {
  TOWN_DATA town;
  int32_t paid_money;  // money right after the building was paid
  int frame;
};

// Plays the town: looks at the scene as the last frame left it and decides
// the mouse of the next frame. Every press is released in the next frame,
// except a held scroll arrow.
class Player {
 public:
  void Decide(GAME_MANAGER* manager, int frame) {
    if (buttons_ == 1 && !holding_) {
      Set(frame, x_, y_, 0);  // release
      return;
    }
    const bool was_holding = holding_;
    holding_ = false;
    int x = x_, y = y_, buttons = 0;
    if (dynamic_cast<GAME_START*>(manager->scene)) {
      if (frame > 300) x = 256, y = 592, buttons = 1;  // start, once the logo is done
    } else if (auto* game = dynamic_cast<GAME_MAIN*>(manager->scene)) {
      Play(manager, game, &x, &y, &buttons);
    }
    if (was_holding && !holding_ && buttons == 1) {
      Set(frame, x_, y_, 0);  // let go of the arrow before the next click
      return;
    }
    Set(frame, x, y, buttons);
  }

  std::vector<MouseLine> lines;
  bool advice_seen = false;
  bool chose_ordinance = false;

 private:
  void Set(int frame, int x, int y, int buttons) {
    if (x != x_ || y != y_ || buttons != buttons_) lines.push_back({frame, x, y, buttons});
    x_ = x, y_ = y, buttons_ = buttons;
    platform::headless::SetMouse(x, y, buttons);
  }

  static void Press(int px, int py, int* x, int* y, int* buttons) { *x = px, *y = py, *buttons = 1; }

  void Play(GAME_MANAGER* manager, GAME_MAIN* game, int* x, int* y, int* b) {
    const TOWN_DATA& town = *game->town;
    BUILD_WINDOW& build = *game->build_window;
    ADMIN_WINDOW& admin = *game->administration;
    const int fade = manager->graphics->fade_level;
    if (game->mode == TownMode::kOpening || game->mode == TownMode::kEventNotice) {
      if (fade < 0) Press(640, 360, x, y, b);  // the opening lines, the notice
      return;
    }
    if (game->mode == TownMode::kAdvice) {
      advice_seen = true;
      Press(640, 360, x, y, b);
      return;
    }
    const AdminPlan* plan = nullptr;
    for (const AdminPlan& p : kPlans)
      if (p.years_passed == town.years_passed && !plans_done_[&p - kPlans]) plan = &p;

    if (admin.state == AdminState::kWindow && plan) {
      int listed = 0;
      for (int i = 0; i < admin.ordinance_count; ++i) listed += admin.ordinances[i].first_year <= town.year;
      const int wanted = plan->ordinance < listed ? plan->ordinance : listed - 1;
      if (admin.tax < plan->tax) return Press(240, 200, x, y, b);
      if (admin.tax > plan->tax) return Press(240, 460, x, y, b);
      chose_ordinance |= wanted >= 0;
      const int row = wanted >= 0 ? wanted : admin.selected;
      if (admin.selected != wanted) {
        if (admin.page != row / 5) return Press(1060, 360, x, y, b);
        return Press(736, 200 + 64 * (row % 5), x, y, b);
      }
      return Press(384, 616, x, y, b);
    }
    if (admin.state == AdminState::kConfirm) {
      if (manager->talk_state.question_armed == 0) return Press(640, 360, x, y, b);
      plans_done_[plan ? plan - kPlans : 0] = true;
      return Press(540, 250, x, y, b);  // yes
    }
    if (admin.state != AdminState::kClosed) return;

    switch (static_cast<int>(build.state)) {
      case 0:
        if (!build.turn_started) return;  // the year starts in this frame
        if (town.years_passed == kAdviceYear && !advice_seen) return Press(185, 101, x, y, b);
        if (plan) return Press(185, 459, x, y, b);
        return Press(185, 280, x, y, b);
      case 1: {
        if (build.selected != -1) return Press(384, 616, x, y, b);
        if (build.offered_event != -1) return Press(640, 200, x, y, b);
        int cheapest = -1;
        for (int i = 0; i < build.mayor_count; ++i) {
          const TILE_DATA& m = build.mayor_buildings[i];
          if (m.year > town.year || m.price > town.money) continue;
          if (cheapest < 0 || m.price < build.mayor_buildings[cheapest].price) cheapest = i;
        }
        if (cheapest < 0) return;  // nothing affordable: the town is stuck
        if (build.page != cheapest / 5) return Press(1060, 360, x, y, b);
        return Press(640, 200 + 64 * (cheapest % 5), x, y, b);
      }
      case 2:
        if (manager->talk_state.question_armed == 0) return Press(640, 360, x, y, b);
        return Press(540, 250, x, y, b);
      case 3:
        return ChooseTile(town, x, y, b);
      case 4:
        return Press(540, 250, x, y, b);
      case 5:
        if (!game->year_end_acknowledged) Press(640, 360, x, y, b);
        return;
      default:
        return;
    }
  }

  // A free tile whose tested point is on the screen and off the scroll
  // arrows, grass before buildings, nearest the middle of the map; without
  // one, hold an arrow.
  void ChooseTile(const TOWN_DATA& town, int* x, int* y, int* b) {
    const int arrows[4][2] = {{640, 48}, {640, 544}, {48, 296}, {1232, 296}};
    int best = -1;
    float best_d = 1e30f;
    int any = -1;
    for (int i = 0; i < 100; ++i) {
      const TILE_DATA& t = town.tiles[i];
      if (t.kind > 0) continue;
      const float px = t.sprite.x, py = t.sprite.y + 192.0f;
      if (any < 0) any = i;
      if (px < 60 || px > 1220 || py < 60 || py > 700) continue;
      bool on_arrow = false;
      for (const auto& a : arrows) on_arrow |= std::fabs(px - a[0]) <= 26 && std::fabs(py - a[1]) <= 26;
      if (on_arrow) continue;
      // Grass first, so that the town spreads; then a building to replace.
      const bool grass = std::strcmp(t.name, texts::kGrassName) == 0;
      const float d = (px - 640) * (px - 640) + (py - 360) * (py - 360) + (grass ? 0.0f : 1e7f);
      if (d < best_d) best_d = d, best = i;
    }
    if (best >= 0) {
      const TILE_DATA& t = town.tiles[best];
      return Press(static_cast<int>(t.sprite.x), static_cast<int>(t.sprite.y + 192.0f), x, y, b);
    }
    if (any < 0) return;
    const TILE_DATA& t = town.tiles[any];
    const float py = t.sprite.y + 192.0f;
    holding_ = true;
    if (py > 700) return Press(640, 544, x, y, b);
    if (py < 60) return Press(640, 48, x, y, b);
    if (t.sprite.x < 60) return Press(48, 296, x, y, b);
    return Press(1232, 296, x, y, b);
  }

  int x_ = 0, y_ = 0, buttons_ = 0;
  bool holding_ = false;
  bool plans_done_[std::size(kPlans)] = {};
};

Factors FactorsOf(const std::vector<ORDINANCE_DATA>& ordinances, int32_t index) {
  Factors f;
  if (index < 0 || index >= static_cast<int32_t>(ordinances.size())) return f;
  const ORDINANCE_DATA& o = ordinances[index];
  f.in_force = true;
  f.effect_a = o.effect_a_factor;
  f.effect_b = o.effect_b_factor;
  f.economy = o.economy_factor;
  f.income = o.income_factor;
  f.population = o.population_factor;
  return f;
}

TOWN_DATA ReadSave(const test_support::TempGameDir& dir) {
  TOWN_DATA town{};
  const std::string bytes = dir.Read("data/savedata/town data");
  EXPECT_EQ(bytes.size(), sizeof(TOWN_DATA));
  if (bytes.size() == sizeof town) std::memcpy(&town, bytes.data(), sizeof town);
  return town;
}

// The fields of a town that mean something (not padding, not text tails).
void ExpectSameTown(const TOWN_DATA& a, const TOWN_DATA& b) {
  EXPECT_EQ(a.years_passed, b.years_passed);
  EXPECT_EQ(a.year, b.year);
  EXPECT_EQ(a.money, b.money);
  EXPECT_EQ(a.population, b.population);
  EXPECT_EQ(a.economy_points, b.economy_points);
  EXPECT_EQ(a.tax_rate, b.tax_rate);
  EXPECT_EQ(a.ordinance, b.ordinance);
  EXPECT_EQ(a.can_continue, b.can_continue);
  for (int i = 0; i < 100; ++i) {
    const TILE_DATA& s = a.tiles[i];
    const TILE_DATA& t = b.tiles[i];
    EXPECT_STREQ(s.name, t.name) << "tile " << i;
    EXPECT_EQ(s.sprite.graphic_group * 100 + s.sprite.graphic_frame,
              t.sprite.graphic_group * 100 + t.sprite.graphic_frame)
        << "tile " << i;
    EXPECT_EQ(s.residents, t.residents) << "tile " << i;
    EXPECT_EQ(s.effect_a, t.effect_a) << "tile " << i;
    EXPECT_EQ(s.effect_b, t.effect_b) << "tile " << i;
    EXPECT_EQ(s.kind, t.kind) << "tile " << i;
  }
}

TEST(TownReplayTest, FiftyOneYearsFromTheTitleToTheEnding) {
  test_support::TempGameDir dir;
  std::vector<ORDINANCE_DATA> ordinances;
  std::vector<SavedYear> years;
  Player player;
  int last_frame = 0, ending_frame = 0, last_year_end_frame = 0;
  int32_t start_economy = 0, start_history[4] = {};
  int32_t paid_money = 0;
  bool paid_recorded = false;
  int admin_saves = 0;
  {
    test_support::HeadlessSession session(dir.path());
    auto manager = std::make_unique<GAME_MANAGER>(NewScene, SceneId::kTitle);
    manager->town_random.Seed(kSeed);
    platform::SeedRandomInt(kSeed);
    platform::headless::SetMoviePressAfterFrames(1);

    int32_t seen_years = -1;
    std::string last_save;
    FRAME_HOOKS hooks;
    hooks.before_frame = [&](int frame) { player.Decide(manager.get(), frame); };
    hooks.after_frame = [&](int frame) {
      last_frame = frame;
      if (dynamic_cast<GAME_END*>(manager->scene)) {
        ending_frame = frame;
        platform::headless::RequestQuit();
        return;
      }
      auto* game = dynamic_cast<GAME_MAIN*>(manager->scene);
      if (!game) return;
      if (ordinances.empty()) {
        ordinances = game->administration->ordinances;
        start_economy = game->town->economy_points;
        std::memcpy(start_history, game->town->tax_history, sizeof start_history);
      }
      if (game->build_window->state == BuildState::kYearEnd && !paid_recorded) {
        paid_money = game->town->money;
        paid_recorded = true;
      }
      if (seen_years < 0) seen_years = game->town->years_passed;
      if (game->town->years_passed != seen_years) {
        seen_years = game->town->years_passed;
        years.push_back({ReadSave(dir), paid_money, frame});
        paid_recorded = false;
        last_year_end_frame = frame;
      } else if (game->administration->state == AdminState::kSave) {
        ++admin_saves;  // the window saves in this frame's next update
      }
    };
    manager->RunFrameLoop(&hooks, kFrameCap);
    manager.reset();
    platform::headless::SetMoviePressAfterFrames(-1);
  }

  ASSERT_EQ(years.size(), 51u) << "the town got stuck after " << years.size() << " years (frame "
                               << last_frame << ")";
  EXPECT_TRUE(player.advice_seen);
  EXPECT_EQ(admin_saves, static_cast<int>(std::size(kPlans)));
  // The ending takes over in the frame after the 51st year end.
  EXPECT_EQ(ending_frame, last_year_end_frame + 1);

  bool ordinance_used = false, tax_changed = false;
  for (size_t i = 0; i < years.size(); ++i) {
    const TOWN_DATA& now = years[i].town;
    const int32_t y = static_cast<int32_t>(i) + 1;
    SCOPED_TRACE("year end " + std::to_string(y) + " into " + std::to_string(1965 + y));
    EXPECT_EQ(now.years_passed, y);
    EXPECT_EQ(now.year, 1965 + y);
    EXPECT_EQ(now.can_continue, now.year <= 2015 ? 1 : 0);
    const int32_t economy = i == 0 ? start_economy : years[i - 1].town.economy_points;
    const int32_t* history = i == 0 ? start_history : years[i - 1].town.tax_history;
    EXPECT_EQ(now.tax_history[0], now.tax_rate);
    EXPECT_EQ(now.tax_history[1], history[0]);
    EXPECT_EQ(now.tax_history[2], history[1]);
    EXPECT_EQ(now.tax_history[3], history[2]);
    const Figures want =
        ExpectedFigures(now, years[i].paid_money, economy, history, FactorsOf(ordinances, now.ordinance));
    EXPECT_EQ(now.population, want.population);
    EXPECT_EQ(now.money, want.money);
    EXPECT_EQ(now.economy_points, want.economy_points);
    // The player paid for a building this year.
    const int32_t before = i == 0 ? 3000 : years[i - 1].town.money;
    EXPECT_LE(years[i].paid_money, before);
    ordinance_used |= now.ordinance >= 0;
    tax_changed |= now.tax_rate != 3;
  }
  EXPECT_TRUE(tax_changed);
  // The town really grew: the player paid for buildings and people moved in.
  int paid_years = 0, peopled_years = 0;
  for (size_t i = 0; i < years.size(); ++i) {
    const int32_t before = i == 0 ? 3000 : years[i - 1].town.money;
    paid_years += years[i].paid_money < before;
    peopled_years += years[i].town.population > 0;
  }
  EXPECT_GE(paid_years, 25);
  EXPECT_GE(peopled_years, 25);
  EXPECT_EQ(ordinance_used, player.chose_ordinance);
  EXPECT_EQ(years.back().town.year, 2016);

  // ---- The same clicks through the replay tool --------------------------------
  test_support::TempGameDir replay_dir;
  const std::string script = replay_dir.File("clicks.txt");
  {
    std::ofstream out(script);
    out << "# frame x y buttons\n";
    for (const MouseLine& l : player.lines)
      out << l.frame << ' ' << l.x << ' ' << l.y << ' ' << l.buttons << '\n';
  }
  // The benchmark replays the same clicks: keep a copy when asked for one.
  if (const char* keep = std::getenv("TOWN_REPLAY_SCRIPT_OUT")) {
    std::ofstream copy(keep);
    copy << "# seed " << kSeed << ", frames " << ending_frame << "\n";
    for (const MouseLine& l : player.lines)
      copy << l.frame << ' ' << l.x << ' ' << l.y << ' ' << l.buttons << '\n';
  }
  const std::string trace = replay_dir.File("trace.txt");
  const std::string command = "'" + test_support::ReplayPath() + "' --game-dir '" + replay_dir.path() +
                              "' --seed " + std::to_string(kSeed) + " --script '" + script + "' --frames " +
                              std::to_string(ending_frame) + " --trace '" + trace + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  // The first frame of each new year in the trace carries the saved figures.
  std::ifstream in(trace);
  std::string line;
  std::map<int, std::string> first_line_of_year;
  std::string last_scene_line;
  int frames = 0;
  while (std::getline(in, line)) {
    ++frames;
    last_scene_line = line;
    const size_t at = line.find(" years_passed=");
    if (at == std::string::npos) continue;
    const int yp = std::atoi(line.c_str() + at + 14);
    first_line_of_year.emplace(yp, line);
  }
  EXPECT_EQ(frames, ending_frame);
  EXPECT_NE(last_scene_line.find("scene=GAME_END"), std::string::npos) << last_scene_line;
  for (size_t i = 0; i < years.size(); ++i) {
    const TOWN_DATA& now = years[i].town;
    const auto it = first_line_of_year.find(now.years_passed);
    ASSERT_NE(it, first_line_of_year.end()) << "year " << now.years_passed;
    std::ostringstream want;
    want << "year=" << now.year << " years_passed=" << now.years_passed << " money=" << now.money
         << " population=" << now.population << " economy=" << now.economy_points;
    EXPECT_NE(it->second.find(want.str()), std::string::npos) << it->second << "\nwant " << want.str();
  }
  const std::string bytes = replay_dir.Read("data/savedata/town data");
  ASSERT_EQ(bytes.size(), sizeof(TOWN_DATA));
  TOWN_DATA replayed;
  std::memcpy(&replayed, bytes.data(), sizeof replayed);
  ExpectSameTown(replayed, years.back().town);

  // ---- The same clicks in the English edition ---------------------------------
  // The same town frame for frame (the trace holds no words), and every text
  // drawn on the way lies inside the English set: printable ASCII and the
  // volume steps' square.
  test_support::TempGameDir english_dir;
  const std::string english_trace = english_dir.File("trace.txt");
  const std::string drawn = english_dir.File("texts.txt");
  const std::string english_command =
      "'" + test_support::ReplayPath() + "' --game-dir '" + english_dir.path() + "' --seed " +
      std::to_string(kSeed) + " --script '" + script + "' --frames " + std::to_string(ending_frame) +
      " --trace '" + english_trace + "' --language en --texts '" + drawn + "'";
  const int english_status = std::system(english_command.c_str());
  ASSERT_TRUE(WIFEXITED(english_status) && WEXITSTATUS(english_status) == 0) << english_command;
  EXPECT_TRUE(english_dir.Read("trace.txt") == replay_dir.Read("trace.txt"))
      << "the English edition played another town";
  std::ifstream texts_in(drawn, std::ios::binary);
  int distinct = 0;
  std::string outside;
  while (std::getline(texts_in, line)) {
    ++distinct;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c == 0x81 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) == 0xA1) {
        ++i;  // the volume step
      } else if (c < 0x20 || c >= 0x7F) {
        outside += line + "\n";
        break;
      }
    }
  }
  EXPECT_GT(distinct, 100) << "too few texts recorded";
  EXPECT_EQ(outside, "") << "texts outside the English set:\n" << outside;
  const std::string english_bytes = english_dir.Read("data/savedata/town data");
  ASSERT_EQ(english_bytes.size(), sizeof(TOWN_DATA));
  TOWN_DATA english_town;
  std::memcpy(&english_town, english_bytes.data(), sizeof english_town);
  EXPECT_EQ(english_town.population, replayed.population);
  EXPECT_EQ(english_town.money, replayed.money);
  EXPECT_EQ(english_town.economy_points, replayed.economy_points);
  EXPECT_STRNE(english_town.tiles[0].name, replayed.tiles[0].name);  // the English names
}

}  // namespace
