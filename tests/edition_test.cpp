// The two editions: which one a player gets, how figures and paths follow
// it, and a town carried from one edition into the other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "resources/edition.h"
#include "resources/game_texts.h"
#include "support/test_support.h"
#include "rules/simulation.h"
#include "rules/town_random.h"
#include "town_state/town_data.h"

namespace {

// Every test leaves the Japanese edition in use, as it found it.
class EditionTest : public ::testing::Test {
 protected:
  void TearDown() override { SetEdition(Edition::kJapanese); }
};

TEST_F(EditionTest, SettingFirstThenTheSystemLanguageThenJapanese) {
  struct Case {
    const char* setting;
    const char* system;
    Edition expected;
  } cases[] = {
      {"ja", "en_US.UTF-8", Edition::kJapanese},
      {"en", "ja_JP.UTF-8", Edition::kEnglish},
      {"", "ja_JP.UTF-8", Edition::kJapanese},
      {"", "ja", Edition::kJapanese},
      {"", "ja-JP", Edition::kJapanese},
      {"", "en_GB.UTF-8", Edition::kEnglish},
      {"", "en-US", Edition::kEnglish},
      {"", "de_DE@euro", Edition::kEnglish},
      {"", "fr", Edition::kEnglish},
      {"", "jv_ID", Edition::kEnglish},  // Javanese is not Japanese
      // No language set: the Japanese edition (this machine and CI run C.UTF-8).
      {"", "", Edition::kJapanese},
      {"", "C", Edition::kJapanese},
      {"", "C.UTF-8", Edition::kJapanese},
      {"", "POSIX", Edition::kJapanese},
      // A setting that is neither (ParseSettings drops it) leaves the system's.
      {"fr", "en_US", Edition::kEnglish},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseEdition(c.setting, c.system), c.expected)
        << "setting \"" << c.setting << "\", system \"" << c.system << "\"";
  }
}

// The system's language is the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty.
TEST_F(EditionTest, SystemLanguageTakesTheFirstSetLocaleVariable) {
  const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string kept[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    if (had[i]) kept[i] = value;
  }
  struct Case {
    const char* lc_all;  // nullptr: not set
    const char* lc_messages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {"en_GB.UTF-8", "ja_JP.UTF-8", "fr_FR", "en_GB.UTF-8"},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"},
      {"", "", "de_DE", "de_DE"},  // empty ones are passed over
      {nullptr, nullptr, "C.UTF-8", "C.UTF-8"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    const char* values[] = {c.lc_all, c.lc_messages, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(names[i], values[i], 1);
      } else {
        unsetenv(names[i]);
      }
    }
    EXPECT_EQ(platform::SystemLanguage(), c.expected) << "LANG " << (c.lang ? c.lang : "(unset)");
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(names[i], kept[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

TEST_F(EditionTest, EnglishFiguresHaveThousandsSeparatorsJapaneseOnesNone) {
  struct Case {
    long long value;
    const char* japanese;
    const char* english;
  } cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1000", "1,000"},
      {60000, "60000", "60,000"},
      {-1234567, "-1234567", "-1,234,567"},
      {2147483647, "2147483647", "2,147,483,647"},
  };
  for (const Case& c : cases) {
    SetEdition(Edition::kJapanese);
    EXPECT_EQ(FormatFigure(c.value), c.japanese);
    SetEdition(Edition::kEnglish);
    EXPECT_EQ(FormatFigure(c.value), c.english);
  }
}

TEST_F(EditionTest, TextsAndPathsFollowTheEdition) {
  test_support::TempGameDir dir(false);
  test_support::HeadlessSession session(dir.path());
  dir.Write("qatu/a.data", "ja");
  dir.Write("en/qatu/a.data", "en");
  dir.Write("qatu/b.data", "shared");

  EXPECT_EQ(EditionPath("qatu\\a.data"), "qatu\\a.data");
  EXPECT_STREQ(static_cast<const char*>(texts::kGrassName), texts::kGrassName.japanese);
  SetEdition(Edition::kEnglish);
  EXPECT_EQ(EditionPath("qatu\\a.data"), "en\\qatu\\a.data");
  EXPECT_EQ(EditionPath("QATU\\A.data"), "en\\QATU\\A.data");  // matched without regard to case
  EXPECT_EQ(EditionPath("qatu\\b.data"), "qatu\\b.data");      // no English version: shared
  EXPECT_EQ(EditionPath("qatu\\none.data"), "qatu\\none.data");
  EXPECT_STREQ(static_cast<const char*>(texts::kGrassName), "Meadow");
}

// Every English code text stays inside the English set: printable ASCII and
// the one symbol the face draws for the volume steps.
TEST_F(EditionTest, EnglishCodeTextsUseOnlyTheEnglishSet) {
  for (const texts::EditionText& text : texts::kAll) {
    const std::string english = text.english;
    for (size_t i = 0; i < english.size(); ++i) {
      const auto b = static_cast<unsigned char>(english[i]);
      if (b == 0x81 && i + 1 < english.size() && static_cast<unsigned char>(english[i + 1]) == 0xA1) {
        ++i;  // ■
        continue;
      }
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7F)) << english;
    }
  }
}

// ---- A town carried from one edition into the other -------------------------

struct Tables {
  std::vector<TILE_DATA> mayor, autos, events;
  std::vector<ORDINANCE_DATA> ordinances;
};

Tables LoadTables(Edition edition) {
  SetEdition(edition);
  Tables t;
  LoadBuildingFile(kMayorBuildingsPath, kMayorGroup, &t.mayor, nullptr);
  LoadBuildingFile(kAutoBuildingsPath, kAutoGroup, &t.autos, nullptr);
  LoadBuildingFile(kEventBuildingsPath, kEventGroup, &t.events, nullptr);
  LoadOrdinanceFile(kOrdinancesPath, &t.ordinances, nullptr);
  return t;
}

// Plays the town's years up to (not into) `until`, as a mayor who builds the
// dearest building the money allows on the first grass tile (else the first
// that may be built over), and keeps the tax at 3 with the second ordinance
// from 1990.
// Returns the notices (year * 10 + notice) of the calendar.
std::vector<int> PlayYears(TOWN_DATA& town, const Tables& t, int until, TOWN_RANDOM& random) {
  std::vector<int> notices;
  while (town.years_passed <= 50 && town.year < until) {
    const int notice = ApplyCalendarEvents(town, t.events);
    if (notice != -1) notices.push_back(town.year * 10 + notice);
    const int offered = FindOfferedEvent(town, t.events);
    random.Next();  // the era tune of the year
    if (town.year == 1990) town.ordinance = 1;
    const TILE_DATA* chosen = offered >= 0 ? &t.events[static_cast<size_t>(offered)] : nullptr;
    for (const TILE_DATA& m : t.mayor) {
      if (offered >= 0 || m.year > town.year || m.price > town.money) continue;
      if (chosen == nullptr || m.price > chosen->price) chosen = &m;
    }
    if (chosen == nullptr) break;
    // The first grass tile, else the first tile that may be built over.
    int tile = -1;
    for (int i = 0; i < 100 && tile < 0; ++i) {
      if (town.tiles[i].sprite.graphic_group == 88) tile = i;
    }
    for (int i = 0; i < 100 && tile < 0; ++i) {
      if (town.tiles[i].kind == 0) tile = i;
    }
    if (tile < 0) break;
    town.money -= chosen->price;
    RunYearStep(town, *chosen, tile / 10, tile % 10, t.autos, OrdinanceInForce(town, t.ordinances), random);
  }
  return notices;
}

TOWN_DATA NewTown(const Tables& t) {
  TOWN_DATA town{};
  town.MakeBlankTown();
  town.PutBuilding(4, 5, t.events[0]);  // the starting station
  return town;
}

TEST_F(EditionTest, ATownContinuesInTheOtherEditionAsItWouldInItsOwn) {
  test_support::TempGameDir dir;
  test_support::HeadlessSession session(dir.path());
  const Tables japanese = LoadTables(Edition::kJapanese);
  const Tables english = LoadTables(Edition::kEnglish);
  ASSERT_EQ(japanese.events.size(), english.events.size());
  ASSERT_EQ(japanese.mayor.size(), english.mayor.size());
  ASSERT_STRNE(japanese.events[0].name, english.events[0].name);

  struct Case {
    const char* what;
    const Tables& first;
    const Tables& second;
    Edition second_edition;
    int switch_year;
  } cases[] = {
      {"Japanese town continued in English", japanese, english, Edition::kEnglish, 1970},
      {"English town continued in Japanese", english, japanese, Edition::kJapanese, 1975},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole town in the second edition alone.
    SetEdition(c.second_edition);
    TOWN_RANDOM random(77);
    TOWN_DATA alone = NewTown(c.second);
    const std::vector<int> alone_notices = PlayYears(alone, c.second, 9999, random);

    // The same town begun in the first edition, saved, read back and played
    // on in the second (the station and the town hall are rebuilt after the
    // switch: their tiles carry the first edition's names).
    SetEdition(c.second_edition == Edition::kEnglish ? Edition::kJapanese : Edition::kEnglish);
    random.Seed(77);
    TOWN_DATA carried = NewTown(c.first);
    std::vector<int> notices = PlayYears(carried, c.first, c.switch_year, random);
    carried.can_continue = 1;
    TOWN_DATA saved{};
    ASSERT_TRUE(LoadTownFromBytes(saved, reinterpret_cast<const char*>(&carried), sizeof carried));
    SetEdition(c.second_edition);
    const std::vector<int> later = PlayYears(saved, c.second, 9999, random);
    notices.insert(notices.end(), later.begin(), later.end());

    EXPECT_EQ(saved.year, 2016);
    EXPECT_EQ(saved.population, alone.population);
    EXPECT_EQ(saved.money, alone.money);
    EXPECT_EQ(saved.economy_points, alone.economy_points);
    EXPECT_EQ(notices, alone_notices);
    EXPECT_GE(notices.size(), 4u);  // the station's and the town hall's rebuilds
    for (int i = 0; i < 100; ++i) {
      const TILE_DATA& a = alone.tiles[i];
      const TILE_DATA& b = saved.tiles[i];
      EXPECT_EQ(a.sprite.graphic_group * 100 + a.sprite.graphic_frame,
                b.sprite.graphic_group * 100 + b.sprite.graphic_frame)
          << "tile " << i;
      EXPECT_EQ(a.residents, b.residents) << "tile " << i;
      // Shown by building: the name of the edition in use, whichever it carries.
      if (b.sprite.graphic_group == kEventGroup) {
        EXPECT_STREQ(NameInTable(b, c.second.events), a.name) << "tile " << i;
      }
    }
  }
}

}  // namespace
