// Construction of the town-play scene, a new town and a continued town.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_fixtures.h"
#include "definitions/definitions.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/notice.h"
#include "rules/town_random.h"
#include "scenes/scene.h"
#include "support/test_support.h"
#include "town_play/game_main.h"

namespace {

using data_fixtures::Building;
using data_fixtures::BuildingFile;
using test_support::Sjis;

// A scene's context made by hand: zero-filled tables, no window, no shell.
struct HandMadeContext {
  // These tables live on the heap as long as this object, and get() hands out only raw pointers to
  // them, so a scene must be destroyed before its HandMadeContext.
  std::unique_ptr<MOUSE_INPUT> input = std::make_unique<MOUSE_INPUT>();
  std::unique_ptr<GRAPHIC_TABLE> graphics = std::make_unique<GRAPHIC_TABLE>();
  std::unique_ptr<SOUND_TABLE> sounds = std::make_unique<SOUND_TABLE>();
  TOWN_RANDOM random;
  NOTICE_BOARD notices;
  TALK_STATE talk_state;
  SCENE_REQUEST request;

  // Each call builds a fresh SCENE_CONTEXT pointing at the same members, so every scene made from
  // one HandMadeContext shares its input, tables, generator and notices.
  SCENE_CONTEXT get() {
    SCENE_CONTEXT context;
    context.io = WINDOW_IO{input.get(), graphics.get(), sounds.get()};
    context.town_random = &random;
    context.notices = &notices;
    context.talk_state = &talk_state;
    context.request = &request;
    return context;
  }
};

class TownPlay : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ exists before session_ opens on its path; the
  // sheet and the definitions are written before any test constructs a scene.
  TownPlay() : dir_(false), session_(dir_.path()) {
    data_fixtures::WriteSheet(dir_, "pics/sheet.png", 4 * 10, 4);
    WriteDefinitions(/*with_start=*/true);
  }

  // With with_start the event file gains two records of year 0 beside the station of 1980, three
  // in all; without it no event has year 0, and StartNewTown places nothing.
  void WriteDefinitions(bool with_start) {
    dir_.Write("data/build data/build-mayor.data",
               BuildingFile(2, "pics\\sheet.png", 10,
                            {{"住宅", 1, 1, 1965, 300, 30, 0, 0, "住宅を建てますか?"},
                             {"商店", 2, 3, 1970, 800, 10, 0, 1, "商店を建てますか?"}}));
    dir_.Write("data/build data/build-auto.data",
               BuildingFile(1, "pics\\sheet.png", 10, {{"畑", 1, 0, 1965, 0, 5, 0, 2, "畑"}}));
    std::vector<Building> events = {{"駅舎", 0, 0, 1980, 0, 0, 2, 4, "駅"}};
    if (with_start) {
      events.push_back({"役所", 4, 5, 0, 0, 0, 3, 5, "役所"});
      events.push_back({"駅舎", 0, 0, 0, 0, 0, 3, 6, "二つ目"});
    }
    dir_.Write("data/build data/build-event.data",
               BuildingFile(static_cast<int>(events.size()), "pics\\sheet.png", 10, events));
    dir_.Write("data/char data/char.data", Sjis("2\nCharacter\n{\n秘書\n1\n2\n2\n\"ようこそ\",\"町長\"\n}\n"
                                                "Character\n{\n住民\n3\n4\n1\n\"こんにちは\"\n}\n"));
    dir_.Write("data/admin data/admin.data",
               Sjis("2\npics\\sheet.png,4,4,1,10,10\n緑化,1965,1,1,1,1,1,2\n減税,1970,1,1,1,1,1,-1\n"));
  }

  // Each call builds a new scene on the same context, so successive towns load into one shared
  // graphic table.
  std::unique_ptr<GAME_MAIN> Construct() { return std::make_unique<GAME_MAIN>(context_.get()); }

  test_support::TempGameDir dir_;
  test_support::HeadlessSession session_;
  HandMadeContext context_;
};

// Scale 1 and flag 0 are checked too, so a sprite passes only when nothing beyond its picture and
// position was set.
void ExpectSprite(const SPRITE_DATA& s, int group, int frame, float x, float y) {
  EXPECT_EQ(s.graphic_group, group);
  EXPECT_EQ(s.graphic_frame, frame);
  EXPECT_EQ(s.x, x);
  EXPECT_EQ(s.y, y);
  EXPECT_EQ(s.scale_x, 1.0f);
  EXPECT_EQ(s.scale_y, 1.0f);
  EXPECT_EQ(s.flag, 0);
}

TEST_F(TownPlay, ConstructionLoadsTheTablesAndSetsTheWindows) {
  data_fixtures::LogWatch log(dir_);
  auto game = Construct();
  EXPECT_EQ(game->mode, TownMode::kPlay);
  EXPECT_EQ(game->music_variant, 0);
  EXPECT_EQ(game->origin_x, 640.0f);
  EXPECT_EQ(game->origin_y, -408.0f);
  // The arrows take frames 0..3 of group 84, that is pictures 8400..8403, in the order up, down,
  // left, right.
  ExpectSprite(game->scroll_arrows[0], 84, 0, 640, 48);
  ExpectSprite(game->scroll_arrows[1], 84, 1, 640, 544);
  ExpectSprite(game->scroll_arrows[2], 84, 2, 48, 296);
  ExpectSprite(game->scroll_arrows[3], 84, 3, 1232, 296);

  const BUILD_WINDOW& build = *game->build_window;
  EXPECT_EQ(build.mayor_count, 2);
  EXPECT_EQ(build.auto_count, 1);
  // One station plus the two year-0 records written by the fixture.
  EXPECT_EQ(build.event_count, 3);
  EXPECT_EQ(std::string(build.mayor_buildings[1].name), Sjis("商店"));
  ExpectSprite(build.window_sprite, 81, 2, 640, 360);
  ExpectSprite(build.ok_button, 85, 0, 384, 616);
  ExpectSprite(build.cancel_button, 86, 0, 896, 616);
  EXPECT_EQ(build.page, 0);
  EXPECT_EQ(build.state, BuildState::kIdle);
  EXPECT_EQ(build.notice, -1);
  EXPECT_FALSE(build.turn_started);

  const ADMIN_WINDOW& admin = *game->administration;
  EXPECT_EQ(admin.ordinance_count, 2);
  ExpectSprite(admin.window_sprite, 31, 0, 640, 360);
  ExpectSprite(admin.ok_button, 85, 0, 384, 616);
  ExpectSprite(admin.cancel_button, 86, 0, 896, 616);
  EXPECT_EQ(admin.state, AdminState::kClosed);
  EXPECT_EQ(admin.page, 0);

  const TALK_WINDOW& talk = *game->talk;
  EXPECT_EQ(talk.character_count, 2);
  EXPECT_EQ(std::string(talk.characters[0].lines[1]), Sjis("町長"));
  EXPECT_EQ(talk.input, context_.input.get());
  EXPECT_EQ(talk.graphics, context_.graphics.get());
  EXPECT_EQ(talk.sounds, context_.sounds.get());
  EXPECT_EQ(talk.yes_x, 540.0f);
  EXPECT_EQ(talk.no_x, 740.0f);
  EXPECT_EQ(talk.yes_y, 250.0f);

  // The four sheets went to their groups.
  for (int id : {8000, 8009, 8200, 8709, 3000, 3009}) EXPECT_NE(context_.graphics->graph[id], 0) << id;
  EXPECT_EQ(context_.graphics->graph[8010], 0);

  // No save file: a blank town.
  EXPECT_EQ(game->town->year, 1965);
  EXPECT_EQ(game->town->can_continue, 0);
  // With every file present, construction writes nothing to the log.
  EXPECT_EQ(log.NewLines(), 0);
}

TEST_F(TownPlay, OpeningTownAfterTownKeepsTheSamePicturesLoaded) {
  // Four sheets of 10 frames each time; the first town's stay loaded.
  Construct().reset();
  // The count is taken after the first town is gone, since its pictures stay loaded; a later town
  // that loaded fresh copies would raise it.
  const size_t live = platform::headless::LivePictures();
  for (int trip = 2; trip <= 6; ++trip) {
    auto game = Construct();
    EXPECT_EQ(platform::headless::LivePictures(), live) << "town " << trip;
    game.reset();
    EXPECT_EQ(platform::headless::LivePictures(), live) << "after town " << trip;
  }
  // Every building and ordinance ID still names a picture.
  for (int id : {8000, 8009, 8200, 8209, 8700, 8709, 3000, 3009}) {
    EXPECT_TRUE(platform::GetPictureSize(context_.graphics->graph[id], nullptr, nullptr)) << id;
  }

  // A sheet that cannot be loaded any more leaves the pictures it had (the
  // building file reports it, as before).
  const int32_t before = context_.graphics->graph[8000];
  // With the sheet gone, the next construction cannot load it, and the table must keep the earlier
  // handle rather than clear it.
  std::filesystem::remove(dir_.File("pics/sheet.png"));
  Construct().reset();
  EXPECT_EQ(context_.graphics->graph[8000], before);
  EXPECT_TRUE(platform::GetPictureSize(before, nullptr, nullptr));
  EXPECT_EQ(platform::headless::LivePictures(), live);
}

TEST_F(TownPlay, ANewTownHasOneStartingBuildingNearTheCentre) {
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    auto game = Construct();
    TOWN_RANDOM random(seed);
    // The expected tile comes from replaying the same generator: the first draw gives the column
    // and the second the row, each 3 + n % 4, so the building lands in rows and columns 3..6.
    const int column = 3 + random.Next() % 4;  // column first, then row
    const int row = 3 + random.Next() % 4;
    // The scene draws from the context's generator, so seeding it with the same value makes its
    // first two draws match the local ones.
    context_.random.Seed(seed);
    game->StartNewTown();

    const TOWN_DATA& town = *game->town;
    EXPECT_EQ(game->mode, TownMode::kOpening);
    int built = 0;
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 10; ++c) {
        const TILE_DATA& tile = town.Tile(r, c);
        if (std::strcmp(tile.name, texts::kGrassName) == 0) {
          EXPECT_EQ(tile.effect_a, 0);  // nothing spread
          EXPECT_EQ(tile.effect_b, 0);
          continue;
        }
        ++built;
        EXPECT_EQ(r, row);
        EXPECT_EQ(c, column);
        EXPECT_EQ(std::string(tile.name), Sjis("役所"));  // the first record of year 0
        // ID 8705 is group 87, frame 5.
        EXPECT_EQ(tile.sprite.graphic_group * 100 + tile.sprite.graphic_frame, 8705);
        EXPECT_EQ(tile.effect_a, 4);
      }
    }
    EXPECT_EQ(built, 1);
    EXPECT_EQ(town.year, 1965);
    EXPECT_EQ(town.years_passed, 0);
    // A new town always starts from these values whatever the seed, with no ordinance in force.
    EXPECT_EQ(town.money, 3000);
    EXPECT_EQ(town.economy_points, 500);
    EXPECT_EQ(town.tax_rate, 3);
    EXPECT_EQ(town.ordinance, -1);
    EXPECT_EQ(town.can_continue, 0);
    EXPECT_EQ(game->Outfit(), -1);
  }
}

TEST_F(TownPlay, ContinuingResumesTheSavedTownAndANewTownSavesNothing) {
  auto saved = std::make_unique<TOWN_DATA>();
  saved->MakeBlankTown();
  TILE_DATA shop = {};
  shop.Construct();
  shop.sprite.graphic_group = 80;
  shop.sprite.graphic_frame = 1;
  std::strcpy(shop.name, Sjis("商店").c_str());
  shop.effect_a = 2;
  saved->PutBuilding(7, 2, shop);
  saved->years_passed = 25;
  saved->year = 1990;
  saved->money = 4321;
  saved->population = 77;
  saved->tax_rate = 12;
  saved->ordinance = 0;
  ASSERT_TRUE(saved->SaveTown());
  const std::string file = dir_.Read("data/savedata/town data");

  auto game = Construct();
  // memcmp covers every byte of TOWN_DATA, so the loaded town must match the saved one exactly,
  // tiles included.
  EXPECT_EQ(std::memcmp(game->town, saved.get(), sizeof(TOWN_DATA)), 0);
  EXPECT_EQ(game->mode, TownMode::kPlay);
  EXPECT_EQ(game->origin_x, 640.0f);
  EXPECT_EQ(game->origin_y, -408.0f);
  // Outfit matches the last field of the current ordinance's record: ordinance 0 is 緑化, whose
  // record ends in 2, while 減税 ends in -1, and index 2 is past the two-record table.
  EXPECT_EQ(game->Outfit(), 2);
  game->town->ordinance = 1;
  EXPECT_EQ(game->Outfit(), -1);
  game->town->ordinance = 2;  // outside the table
  EXPECT_EQ(game->Outfit(), -1);

  // Starting a new town resets the year but writes nothing, so the save file stays byte for byte
  // as it was read.
  game->StartNewTown();
  EXPECT_EQ(game->town->year, 1965);
  EXPECT_EQ(dir_.Read("data/savedata/town data"), file);
}

// An offered event (index 0 or more) takes priority over the selected row; with none, the selected
// index picks from the mayor list, and an index past its two rows yields an empty record with no
// name and price 0.
TEST_F(TownPlay, ChosenBuildingIsTheOfferedEventOrTheSelectedRow) {
  auto game = Construct();
  BUILD_WINDOW& build = *game->build_window;
  build.selected = 1;
  EXPECT_EQ(&build.ChosenBuilding(), &build.mayor_buildings[1]);
  build.offered_event = 2;
  build.selected = 0;
  EXPECT_EQ(&build.ChosenBuilding(), &build.event_buildings[2]);
  build.offered_event = -1;
  build.selected = 9;
  EXPECT_STREQ(build.ChosenBuilding().name, "");
  EXPECT_EQ(build.ChosenBuilding().price, 0);
}

TEST_F(TownPlay, MissingDataStillGivesAPlayableScene) {
  // No year-0 event: the new town starts without a building, with one log line.
  WriteDefinitions(/*with_start=*/false);
  {
    auto game = Construct();
    // The watch starts after construction, so the single line counted comes from StartNewTown.
    data_fixtures::LogWatch log(dir_);
    game->StartNewTown();
    for (const TILE_DATA& tile : game->town->tiles) EXPECT_STREQ(tile.name, texts::kGrassName);
    EXPECT_EQ(log.NewLines(), 1);
  }
  // No definition files at all: empty tables, the messages logged, a blank town.
  std::filesystem::remove_all(dir_.File("data/build data"));
  std::filesystem::remove_all(dir_.File("data/char data"));
  std::filesystem::remove_all(dir_.File("data/admin data"));
  auto game = Construct();
  // Both the mayor list and the event list come out empty.
  EXPECT_EQ(game->build_window->mayor_count + game->build_window->event_count, 0);
  EXPECT_EQ(game->talk->character_count, 0);
  EXPECT_EQ(game->administration->ordinance_count, 0);
  // The missing files are reported with the kErrorMemory text.
  EXPECT_TRUE(data_fixtures::LogHas(dir_, texts::kErrorMemory));
  game->StartNewTown();
  EXPECT_EQ(game->mode, TownMode::kOpening);
  // Even with empty tables, the new town opens with its usual 3000 money.
  EXPECT_EQ(game->town->money, 3000);
}

}  // namespace
