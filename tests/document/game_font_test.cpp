/*
 * Checks how the document judges whether a game's own font can draw a translation. A table of
 * cases drives one parameterized test of MissingFromFont, whose result and expectation are both
 * compared as UTF-8, and ListCharacters is checked for its comma-separated form. A fixture copies
 * a prebuilt game's classes into a fresh temporary folder before each test and opens them as a
 * Document. Its tests check the font read from the game, the FontCannotDraw findings after
 * translations are applied, and how few literals stay of unknown kind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "document/consistency.h"
#include "document/game_font.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {
// One table row: name becomes the test's suffix, and missing is the expected result, each lacking
// character once, in the order it first appears in the translation.
struct FontCase {
  const char* name;
  std::u16string font;
  std::u16string translation;
  std::u16string missing;
};

// The rows expect a capitals-only font to draw lower case through its capitals, while a font
// holding any lower case is taken as it stands, so "aBcD d" against "ABCabc" lacks just D and d.
// Spaces, tabs and line breaks never count as missing.
const FontCase kFontCases[] = {
    {"EveryCharacterThere", u"ABCabc!", u"Cab ba!", u""},
    {"SpacesAndBreaksNeedNoGlyph", u"AB", u"A B\nA\r\nB\t", u""},
    {"EachMissingOnceInOrder", u"ABC", u"CDxDy", u"Dxy"},
    {"CapitalsOnlyFontDrawsLowerCaseAsCapitals", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ.", u"Go home.", u""},
    {"CapitalsOnlyCyrillic", u"\u0410\u0411\u0412", u"\u0430\u0431\u0432\u0433", u"\u0433"},
    {"FontWithLowerCaseIsTakenAsItStands", u"ABCabc", u"aBcD d", u"Dd"},
    {"LatinFontLacksCyrillic", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"\u0414\u0430", u"\u0414\u0430"},
    // Capitals of other target languages: Polish, Czech, Greek with its final sigma, Ukrainian.
    {"CapitalsOnlyPolish", u"AK\u0104\u0141", u"\u0142\u0105ka", u""},
    {"CapitalsOnlyCzech", u"CDE\u010C\u011A\u0158\u017D", u"\u010de\u0159\u017e\u0148", u"\u0148"},
    {"CapitalsOnlyGreek", u"\u039B\u039F\u03A3\u0386", u"\u03bb\u03cc\u03c3\u03bf\u03c2\u03ac", u"\u03cc"},
    {"CapitalsOnlyUkrainian", u"\u0490\u0404\u0406\u0407", u"\u0491\u0454\u0456\u0457\u0431", u"\u0431"},
};

class FontTest : public testing::TestWithParam<FontCase> {};

TEST_P(FontTest, TellsWhatTheFontLacks) {
  EXPECT_EQ(Utf16ToUtf8(MissingFromFont(GetParam().font, GetParam().translation)), Utf16ToUtf8(GetParam().missing));
}

// The lambda names each instantiated test after its row, and gtest accepts only letters, digits
// and underscores there, so row names carry no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, FontTest, testing::ValuesIn(kFontCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListCharacters, SeparatesWithCommas) {
  // Characters come back as UTF-8 joined by a comma and a space; an empty input gives an empty
  // string, with no stray separator.
  EXPECT_EQ(ListCharacters(u"\u0414\u0416\u042F"), "Д, Ж, Я");
  EXPECT_EQ(ListCharacters(u""), "");
}

// The game of kinds draws with a font of Latin capitals and digits cut from an image.
class KindsGameTest : public testing::Test {
protected:
  // Each test works on its own copy under dir, so applied edits never reach the KINDS_GAME_CLASSES
  // tree.
  void SetUp() override { fs::copy(KINDS_GAME_CLASSES, dir.file("game"), fs::copy_options::recursive); }

  // Fails non-fatally and returns null when the game cannot be opened; every caller follows with
  // ASSERT_TRUE, so no test dereferences the null.
  std::unique_ptr<Document> open() {
    Result<std::unique_ptr<Document>> opened = Document::Open(dir.file("game"));
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().describe());
    return opened ? std::move(*opened) : nullptr;
  }

  // Scans parts, then units, in order and returns the indices of the first unit whose source
  // equals text, or nothing when no unit matches.
  static std::optional<UnitPlace> find(const Document& document, std::u16string_view text) {
    for (std::size_t p = 0; p < document.parts().size(); ++p) {
      const std::vector<TextUnit>& units = document.parts()[p].units;
      for (std::size_t u = 0; u < units.size(); ++u) {
        if (units[u].source == text) return UnitPlace{p, u};
      }
    }
    return std::nullopt;
  }

  TempDir dir;
};

TEST_F(KindsGameTest, TheFontIsTheGlyphMapsCharacters) {
  const std::unique_ptr<Document> document = open();
  ASSERT_TRUE(document);
  // The expected font is the glyph map's characters in ascending code order, so punctuation and
  // digits come before the capitals.
  EXPECT_EQ(Utf16ToUtf8(document->gameFont()), "!,.0123456789?ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// A Cyrillic translation is told with the characters the font lacks; a Latin one is not, nor is a
// technical literal's.
TEST_F(KindsGameTest, CheckTranslationsTellsWhatTheFontCannotDraw) {
  const std::unique_ptr<Document> document = open();
  ASSERT_TRUE(document);
  const std::optional<UnitPlace> paused = find(*document, u"Paused"), play = find(*document, u"Play"),
                                 key = find(*document, u"login");
  ASSERT_TRUE(paused && play && key);
  // All three translations go in one apply call: a Cyrillic one for a shown text, a Latin one the
  // font can draw, and a Cyrillic one for the literal login, which counts as technical.
  document->apply(std::vector<Edit>{Edit::Translation(*paused, u"\u041f\u0430\u0443\u0437\u0430"), Edit::Translation(*play, u"Go"),
                   Edit::Translation(*key, u"\u043b\u043e\u0433\u0438\u043d")});
  std::vector<std::string> told;
  for (const ConsistencyFinding& finding : FindInconsistencies(*document)) {
    if (finding.kind == ConsistencyFinding::Kind::FontCannotDraw) {
      told.push_back(document->parts()[finding.classIndex].name + " " + finding.detail);
      // Every FontCannotDraw finding must point at the Paused unit, so neither the Latin text nor
      // the technical literal may produce one.
      EXPECT_EQ((UnitPlace{finding.classIndex, finding.position}), *paused);
    }
  }
  // The detail names each missing character once, so the letter that occurs twice in the
  // translation is listed a single time.
  EXPECT_EQ(told, std::vector<std::string>{"a.class the game's font has no П, а, у, з"});
}

// What the game's code does with each literal leaves few unknown.
TEST_F(KindsGameTest, FewerThanOneLiteralInSixIsUnknown) {
  const std::unique_ptr<Document> document = open();
  ASSERT_TRUE(document);
  std::size_t all = 0, unknown = 0;
  for (const DocumentPart& part : document->parts()) {
    for (const TextUnit& unit : part.units) {
      ++all;
      if (unit.kind() == Kind::Unknown) ++unknown;
    }
  }
  // More than 20 units are required so that the one-in-six bound below means something.
  ASSERT_GT(all, 20u);
  // Multiplying avoids division: 3 unknown of 20 passes because 18 < 20, while 4 of 20 fails
  // because 24 is not.
  EXPECT_LT(unknown * 6, all) << unknown << " of " << all;
}
}  // namespace
