// Every text the game can show, in each edition, as the game shows it: the face it is drawn
// in (shipped in the game folder), a glyph of that face for every character
// (and of the fallback face, so that a game folder without the shipped face
// shows no empty boxes either), and every piece inside its box, measured with
// the game's own text width in the font it is drawn in.
//
// The boxes, from the draw calls and the pictures they are drawn over:
//   - talk line (character lines, event notices, building descriptions and
//     the administration question, all drawn by the talk window): pieces from
//     (50, 500 + 45 i) in the 45 px font, at most four; the portrait's layers
//     are 400 x 600 centred on (1000, 500), so a piece must end by x 800;
//   - speaker's name: from (100, 400) in the 30 px font, inside the name tag's
//     orange border, which runs to x 401 (3 px wide): ends by x 398;
//   - build list: a name from x 330 in the 45 px font, the price in the 30 px
//     font right-aligned at x 950: a name ends at least 16 px before its price;
//   - administration list: a name from x 582 in the 45 px font, inside its row
//     (x 574..906): ends by x 902;
//   - tax rate: "%02d" from (184, 298) in the 80 px font, inside the tax box
//     (x 166..346, y 288..390) left of the "%" sign of the window picture,
//     which lies inside that box too;
//   - map name plate: the name from (tile x + 80) in the 30 px font, the
//     plate's body from (tile x + 68) to (tile x + 448) with a gold dot from
//     (tile x + 423): ends by (tile x + 418).
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "platform/platform.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "support/test_support.h"
#include "town_state/town_data.h"

namespace {

using test_support::Sjis;
using test_support::Utf8;

constexpr int kTalkX = 50;
constexpr int kPortraitLeft = 1000 - 400 / 2;
constexpr int kTalkRows = 4;
constexpr int kNameX = 100;
constexpr int kNameTagRight = 398;
constexpr int kBuildNameX = 330;
constexpr int kPriceRight = 950;
constexpr int kPriceGap = 16;
constexpr int kOrdinanceX = 582;
constexpr int kOrdinanceRowRight = 902;
constexpr int kTaxX = 184;
constexpr int kTaxBoxLeft = 166, kTaxBoxRight = 346, kTaxBoxTop = 288, kTaxBoxBottom = 390;
constexpr int kPlateNameX = 80;
constexpr int kPlateNameRight = 418;

constexpr char kShippedFace[] = "font/MPLUSRounded1c-Medium.ttf";
// The face the browser loads, beside the game folder.
constexpr char kCutFace[] = "../web-face/polonga-face.ttf";

// The pieces DrawTextLines draws: split at newlines, empty pieces dropped.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Unicode code points of a UTF-8 text (the text is valid UTF-8 from iconv).
std::vector<uint32_t> CodePoints(const std::string& utf8) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

// The file fontconfig gives for "M PLUS 1" Medium, the game's fallback face.
std::string FallbackFaceFile() {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("M PLUS 1:style=Medium"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), "M PLUS 1") == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcFini();  // as the game does after its own look-up
  return file;
}

struct Shown {
  std::string what;  // where the game shows it
  std::string text;  // Shift-JIS
};

// A piece that ends past its limit, for the failure message.
std::string Overflow(const Shown& s, const std::string& piece, int right, int limit) {
  return s.what + ": \"" + Utf8(piece) + "\" ends at x " + std::to_string(right) + " (limit " +
         std::to_string(limit) + ")\n";
}

class ShownTexts : public ::testing::TestWithParam<Edition> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test_support::TempGameDir();
    session_ = new test_support::HeadlessSession(dir_->path());
    graphics_ = new GRAPHIC_TABLE();
    graphics_->Create();
  }
  // The five files of `edition`, read once per edition in turn.
  static void LoadEdition(Edition edition) {
    SetEdition(edition);
    if (loaded_ == static_cast<int>(edition)) return;
    loaded_ = static_cast<int>(edition);
    LoadBuildingFile(kMayorBuildingsPath, kMayorGroup, &mayor_, nullptr);
    LoadBuildingFile(kAutoBuildingsPath, kAutoGroup, &autos_, nullptr);
    LoadBuildingFile(kEventBuildingsPath, kEventGroup, &events_, nullptr);
    LoadCharacterFile(kCharactersPath, &characters_);
    LoadOrdinanceFile(kOrdinancesPath, &ordinances_, nullptr);
  }
  static void TearDownTestSuite() {
    SetEdition(Edition::kJapanese);
    loaded_ = -1;
    delete graphics_;
    delete session_;
    delete dir_;
    mayor_.clear();
    autos_.clear();
    events_.clear();
    characters_.clear();
    ordinances_.clear();
  }

  void SetUp() override {
    if (!std::filesystem::exists(test_support::BuiltGameDir() + "/" + kShippedFace)) {
      GTEST_SKIP() << "the built game folder has no face: run make build first";
    }
    LoadEdition(GetParam());
    ASSERT_FALSE(mayor_.empty());
    ASSERT_FALSE(events_.empty());
    ASSERT_GE(characters_.size(), 7u);
    ASSERT_FALSE(ordinances_.empty());
  }

  static int Width(int font_index, const std::string& sjis) {
    return platform::GetTextWidth(graphics_->font[font_index], sjis.c_str());
  }

  // The administration question as the game composes it.
  static std::string AdminQuestion(int tax, int ordinance) {
    char composed[1024];
    if (ordinance >= 0) {
      std::snprintf(composed, sizeof composed, texts::kAdminQuestionOrdinance, tax,
                    ordinances_[static_cast<size_t>(ordinance)].name);
    } else {
      std::snprintf(composed, sizeof composed, texts::kAdminQuestionNoOrdinance, tax);
    }
    return composed;
  }

  // Everything the talk window can show as its line.
  static std::vector<Shown> TalkLines() {
    std::vector<Shown> out;
    for (size_t k = 0; k < characters_.size(); ++k) {
      for (int i = 0; i < characters_[k].line_count && i < 100; ++i) {
        out.push_back(
            {"character " + std::to_string(k) + " line " + std::to_string(i), characters_[k].lines[i]});
      }
    }
    for (const TILE_DATA& b : mayor_) out.push_back({"description of " + Utf8(b.name), b.description});
    for (const TILE_DATA& b : events_) out.push_back({"description of " + Utf8(b.name), b.description});
    for (int tax = 1; tax <= 20; ++tax) {
      for (int o = -1; o < static_cast<int>(ordinances_.size()); ++o) {
        out.push_back(
            {"administration question (tax " + std::to_string(tax) + ", ordinance " + std::to_string(o) + ")",
             AdminQuestion(tax, o)});
      }
    }
    return out;
  }

  // Every text of the five definition files and of the code.
  static std::vector<Shown> Everything() {
    std::vector<Shown> out = TalkLines();
    for (const auto* table : {&mayor_, &autos_, &events_}) {
      for (const TILE_DATA& b : *table) {
        out.push_back({"building name", b.name});
        out.push_back({"description of " + Utf8(b.name), b.description});
      }
    }
    for (const CHARACTER_DATA& c : characters_) out.push_back({"character name", c.name});
    for (const ORDINANCE_DATA& o : ordinances_) out.push_back({"ordinance name", o.name});
    for (const char* text : texts::kAll) out.push_back({"the game's own text", text});
    return out;
  }

  static test_support::TempGameDir* dir_;
  static test_support::HeadlessSession* session_;
  static GRAPHIC_TABLE* graphics_;
  static std::vector<TILE_DATA> mayor_, autos_, events_;
  static std::vector<CHARACTER_DATA> characters_;
  static std::vector<ORDINANCE_DATA> ordinances_;
  static int loaded_;  // the edition whose files the tables hold, or -1
};

test_support::TempGameDir* ShownTexts::dir_ = nullptr;
test_support::HeadlessSession* ShownTexts::session_ = nullptr;
GRAPHIC_TABLE* ShownTexts::graphics_ = nullptr;
std::vector<TILE_DATA> ShownTexts::mayor_, ShownTexts::autos_, ShownTexts::events_;
std::vector<CHARACTER_DATA> ShownTexts::characters_;
std::vector<ORDINANCE_DATA> ShownTexts::ordinances_;
int ShownTexts::loaded_ = -1;

INSTANTIATE_TEST_SUITE_P(BothEditions, ShownTexts, ::testing::Values(Edition::kJapanese, Edition::kEnglish),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                           return std::string(info.param == Edition::kEnglish ? "English" : "Japanese");
                         });

TEST_P(ShownTexts, EveryCharacterHasAGlyphInTheShippedFaceAndInTheFallbackFace) {
  const std::vector<Shown> all = Everything();
  ASSERT_GT(all.size(), 7u * 73u);
  const std::string fallback = FallbackFaceFile();
  ASSERT_FALSE(fallback.empty()) << "\"M PLUS 1\" Medium (fonts-mplus) is not installed";
  struct Face {
    const char* name;
    std::string file;
  };
  for (const Face& face :
       {Face{"the shipped face", dir_->File(kShippedFace)}, Face{"the fallback face", fallback}}) {
    platform::headless::UseFontFile(face.file.c_str());
    const int font = platform::CreateFont(45, 1);
    ASSERT_GT(font, 0) << face.file;
    ASSERT_TRUE(platform::FontHasGlyph(font, 0x753A)) << "町";
    ASSERT_FALSE(platform::FontHasGlyph(font, 0xE000)) << "a private-use code point has no glyph";
    std::string missing;
    for (const Shown& s : all) {
      for (uint32_t c : CodePoints(Utf8(s.text))) {
        if (c == '\n' || platform::FontHasGlyph(font, c)) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", c);
        missing += s.what + ": " + code + " in \"" + Utf8(s.text) + "\"\n";
      }
    }
    EXPECT_EQ(missing, "") << face.name << " (" << face.file << ") has no glyph for:\n" << missing;
  }
  platform::headless::UseFontFile(nullptr);
}

// The browser fetches the face cut to the characters of the content
// (web/cut_face.py, run by the asset build): it has a glyph for every text
// shown, and draws each as wide as the whole face does in every font of the
// game, so that every fit checked here holds in the browser too.
TEST_P(ShownTexts, TheBrowsersCutFaceHasEveryGlyphAndTheSameWidths) {
  const std::string cut = test_support::BuiltGameDir() + "/" + kCutFace;
  if (!std::filesystem::exists(cut)) GTEST_SKIP() << "no cut face: run make build first";
  const std::vector<Shown> all = Everything();
  const int sizes[] = {22, 30, 45, 80};
  std::vector<int> whole_widths;
  for (int size : sizes) {
    platform::headless::UseFontFile(dir_->File(kShippedFace).c_str());
    const int font = platform::CreateFont(size, 1);
    ASSERT_GT(font, 0);
    for (const Shown& s : all) whole_widths.push_back(platform::GetTextWidth(font, s.text.c_str()));
  }
  platform::headless::UseFontFile(cut.c_str());
  std::string faults;
  size_t i = 0;
  for (int size : sizes) {
    const int font = platform::CreateFont(size, 1);
    ASSERT_GT(font, 0) << cut;
    for (const Shown& s : all) {
      for (uint32_t c : CodePoints(Utf8(s.text))) {
        if (size == sizes[0] && c != '\n' && !platform::FontHasGlyph(font, c)) {
          char code[16];
          std::snprintf(code, sizeof code, "U+%04X", c);
          faults += s.what + ": no glyph for " + code + " in \"" + Utf8(s.text) + "\"\n";
        }
      }
      const int width = platform::GetTextWidth(font, s.text.c_str());
      if (width != whole_widths[i]) {
        faults += s.what + " at " + std::to_string(size) + " px: " + std::to_string(width) + " px wide, " +
                  std::to_string(whole_widths[i]) + " in the whole face\n";
      }
      ++i;
    }
  }
  platform::headless::UseFontFile(nullptr);
  EXPECT_EQ(faults, "") << cut;
}

TEST_P(ShownTexts, TalkLinesStopLeftOfThePortraitInFourRows) {
  const std::vector<Shown> lines = TalkLines();
  std::string faults;
  int pieces = 0;
  for (const Shown& s : lines) {
    const std::vector<std::string> rows = Pieces(s.text);
    if (static_cast<int>(rows.size()) > kTalkRows) {
      faults += s.what + ": " + std::to_string(rows.size()) + " rows\n";
    }
    for (const std::string& piece : rows) {
      ++pieces;
      const int right = kTalkX + Width(1, piece);
      if (right > kPortraitLeft) faults += Overflow(s, piece, right, kPortraitLeft);
    }
  }
  EXPECT_GT(pieces, 800);
  EXPECT_EQ(faults, "") << faults;
}

TEST_P(ShownTexts, NamesFitTheirTagsPlatesAndRows) {
  std::string faults;
  for (const CHARACTER_DATA& c : characters_) {
    const int right = kNameX + Width(0, c.name);
    if (right > kNameTagRight) faults += Overflow({"name tag", c.name}, c.name, right, kNameTagRight);
  }
  // Build list: the offered event building stands alone in its row like the others.
  for (const auto* table : {&mayor_, &events_}) {
    for (const TILE_DATA& b : *table) {
      char price[16];
      std::snprintf(price, sizeof price, "%d", b.price);
      const int limit = kPriceRight - Width(0, price) - kPriceGap;
      const int right = kBuildNameX + Width(1, b.name);
      if (right > limit) faults += Overflow({"build list", b.name}, b.name, right, limit);
    }
  }
  for (const ORDINANCE_DATA& o : ordinances_) {
    const int right = kOrdinanceX + Width(1, o.name);
    if (right > kOrdinanceRowRight)
      faults += Overflow({"ordinance row", o.name}, o.name, right, kOrdinanceRowRight);
  }
  std::vector<std::string> names = {texts::kGrassName.Get(), texts::kStationName.Get(),
                                    texts::kTownHallName.Get()};
  for (const auto* table : {&mayor_, &autos_, &events_}) {
    for (const TILE_DATA& b : *table) names.push_back(b.name);
  }
  for (const std::string& name : names) {
    const int right = kPlateNameX + Width(0, name);
    if (right > kPlateNameRight) faults += Overflow({"name plate", name}, name, right, kPlateNameRight);
  }
  EXPECT_EQ(faults, "") << faults;
}

// The tax digits are drawn by the game, the "%" sign belongs to the window
// picture: both must lie inside the tax box, the digits left of the sign.
TEST_P(ShownTexts, TaxRateAndItsPercentSignStayInsideTheTaxBox) {
  const int window = platform::LoadPicture(EditionPath("qatu\\UI\\button\\shisei-window-base.data").c_str());
  ASSERT_GT(window, 0);
  platform::SetBackgroundColour(0, 0, 0);
  platform::ClearScreen();
  int w = 0, h = 0;
  ASSERT_TRUE(platform::GetPictureSize(window, &w, &h));
  platform::DrawPicture(640 - w / 2, 360 - h / 2, window);

  auto bright = [](uint32_t rgb) {
    return ((rgb >> 16) & 255) > 200 && ((rgb >> 8) & 255) > 200 && (rgb & 255) > 150;
  };
  // The sign: the bright pixels inside the box.
  int sign_left = kTaxBoxRight, sign_right = kTaxBoxLeft, sign_pixels = 0;
  for (int y = kTaxBoxTop + 2; y < kTaxBoxBottom - 2; ++y) {
    for (int x = kTaxBoxLeft + 2; x < kTaxBoxRight - 2; ++x) {
      if (!bright(platform::headless::ReadPixel(x, y))) continue;
      ++sign_pixels;
      sign_left = std::min(sign_left, x);
      sign_right = std::max(sign_right, x);
    }
  }
  ASSERT_GT(sign_pixels, 50) << "no \"%\" sign in the tax box";
  // Nothing of the sign lies on the box's right border or beyond it: the
  // border keeps its dark outline in every row beside the sign.
  for (int y = kTaxBoxTop + 12; y < kTaxBoxBottom - 12; ++y) {
    const uint32_t rgb = platform::headless::ReadPixel(kTaxBoxRight - 1, y);
    EXPECT_FALSE(bright(rgb)) << "the \"%\" sign covers the tax box's border at y " << y;
  }
  EXPECT_LE(sign_right, kTaxBoxRight - 6) << "the \"%\" sign touches the box's right border";
  for (int tax = 1; tax <= 20; ++tax) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", tax);
    const int right = kTaxX + Width(2, text);
    EXPECT_LT(right, sign_left - 2) << text << " runs into the \"%\" sign";
  }
  platform::DeletePicture(window);
}

// The face comes from the game folder first; without it (or with a damaged
// one), from the system, with one log line when only the fallback is there.
TEST(GameFace, IsLoadedFromTheGameFolderFirst) {
  if (!std::filesystem::exists(test_support::BuiltGameDir() + "/" + kShippedFace)) {
    GTEST_SKIP() << "the built game folder has no face: run make build first";
  }
  {
    test_support::TempGameDir dir;
    test_support::HeadlessSession session(dir.path());
    EXPECT_GT(platform::CreateFont(30, 3), 0);
    EXPECT_EQ(platform::headless::FontFile(), dir.File(kShippedFace));
    EXPECT_EQ(dir.Read("log.txt").find("text:"), std::string::npos) << dir.Read("log.txt");
  }
  {
    test_support::TempGameDir dir(false);
    test_support::HeadlessSession session(dir.path());
    for (int size : {30, 45, 80, 150}) EXPECT_GT(platform::CreateFont(size, 1), 0);
    const std::string file = platform::headless::FontFile();
    EXPECT_EQ(file.find(dir.path()), std::string::npos);
    const std::string log = dir.Read("log.txt");
    if (file == FallbackFaceFile()) {
      const size_t first = log.find("text:");
      ASSERT_NE(first, std::string::npos) << "the fallback is logged";
      EXPECT_EQ(log.find("text:", first + 1), std::string::npos) << "once: " << log;
      EXPECT_NE(log.find(file), std::string::npos) << log;
    }
  }
  {
    // A damaged face in the game folder: the installed one, and a log line.
    test_support::TempGameDir dir(false);
    dir.Write(kShippedFace, "not a font at all");
    test_support::HeadlessSession session(dir.path());
    for (int size : {30, 45}) EXPECT_GT(platform::CreateFont(size, 1), 0);
    EXPECT_EQ(platform::headless::FontFile().find(dir.path()), std::string::npos);
    const std::string log = dir.Read("log.txt");
    EXPECT_NE(log.find("cannot read the face " + dir.File(kShippedFace)), std::string::npos) << log;
  }
}

}  // namespace
