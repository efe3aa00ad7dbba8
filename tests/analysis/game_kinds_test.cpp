/*
 * Compiles a small fixture game once for the suite and analyses every literal in it. The tests
 * check each listed literal's kind and whether it is a font map, the game method a key goes
 * through, and the pattern a fragment shows. RecipePattern is checked on its own, on marked texts.
 */
#include <gtest/gtest.h>

#include "analysis/fragments.h"
#include "compiled_classes.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace {
// A literal of the fixture game and the kind it must get, and whether it is a font's map.
struct KindCase {
  // Used only to label the row in failure traces.
  const char* rule;
  std::u16string text;
  Kind kind;
  bool fontMap = false;
};

const KindCase GameKinds[] = {
    {"KeyThroughGameMethod", u"login", Kind::Technical},
    {"KeyWithUnderscoreThroughGameMethod", u"login_msg", Kind::Technical},
    {"ResourceNameAppendedToBufferInLocal", u".properties", Kind::Technical},
    {"RequestHeaderName", u"User-Agent", Kind::Technical},
    {"RequestHeaderValue", u"Profile/MIDP-2.0", Kind::Technical},
    {"Println", u"level=", Kind::Debug},
    {"ThroughLoggingMethod", u"Loaded", Kind::Debug},
    {"InLoggingMethod", u"[log] ", Kind::Debug},
    {"ExceptionMessage", u"negative", Kind::Debug},
    {"LocalArrayDrawnInLoop", u"Play", Kind::Text},
    {"LocalArrayDrawnInLoopLast", u"Quit", Kind::Text},
    {"FieldArrayDrawnElsewhere", u"Sword", Kind::Text},
    {"ThroughDrawingMethod", u"Paused", Kind::Text},
    {"ChineseFragment", u"\u83b7\u5f97\u91d1\u94b1 ", Kind::Text},
    {"KeyNameComparedOnly", u"SELECT", Kind::Technical},
    {"LabelComparedAndShown", u"Back", Kind::Text},
    {"SilentWords", u"Game saved on your phone", Kind::Text},
    {"SilentIdentifier", u"hi_score", Kind::Technical},
    {"GlyphMap", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?", Kind::Technical, true},
    {"CharactersLookedUpWithoutImages", u"The quick brown fox jumps over the lazy dog", Kind::Text, false},
};

class GameKindsTest : public testing::Test {
protected:
  // Runs once for all tests of the suite; if compiling fails, the literal list stays empty, and
  // the first test asserts against that.
  static void SetUpTestSuite() {
    dir = std::make_unique<TempDir>();
    if (CompileFixtures(dir->path / "classes", "8", {"kinds/a.java", "kinds/b.java", "kinds/c.java", "kinds/d.java",
                                                      "kinds/e.java"})) {
      literals = AnalyseClasses(dir->path / "classes");
    }
  }
  // The literals are cleared before the directory that holds their classes is removed.
  static void TearDownTestSuite() {
    literals.clear();
    dir.reset();
  }
  static inline std::unique_ptr<TempDir> dir;
  static inline std::vector<AnalysedLiteral> literals;
};

TEST_F(GameKindsTest, EachLiteralTakesTheKindItsUsesDecide) {
  ASSERT_FALSE(literals.empty());
  for (const KindCase& row : GameKinds) {
    SCOPED_TRACE(row.rule);
    const AnalysedLiteral* literal = FindLiteral(literals, row.text);
    ASSERT_NE(literal, nullptr) << Utf16ToUtf8(row.text);
    // Comparing kind names makes a mismatch print as words.
    EXPECT_EQ(KindName(literal->analysis.kind), KindName(row.kind));
    EXPECT_EQ(literal->analysis.fontMap, row.fontMap);
  }
}

// The glyph map's use tells what it is; the game method a key goes through is its use.
TEST_F(GameKindsTest, UsesNameTheFontMapAndTheGameMethod) {
  const AnalysedLiteral* map = FindLiteral(literals, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?");
  ASSERT_NE(map, nullptr);
  ASSERT_FALSE(map->analysis.uses.empty());
  EXPECT_TRUE(map->analysis.uses[0].fontMap);
  const AnalysedLiteral* key = FindLiteral(literals, u"login");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->analysis.uses.size(), 1u);
  ASSERT_TRUE(key->analysis.uses[0].consumer.has_value());
  // The key's single use names the call b.a in the fixture, and the use itself is Technical.
  EXPECT_EQ(key->analysis.uses[0].consumer->qualifiedName(), "b.a");
  EXPECT_EQ(key->analysis.uses[0].kind, Kind::Technical);
}
}  // namespace

namespace {
// A piece of a text the game assembles shows the whole, what is not a constant standing as {n}.
TEST_F(GameKindsTest, AFragmentShowsTheTextItIsAssembledInto) {
  const AnalysedLiteral* fragment = FindLiteral(literals, u"\u83b7\u5f97\u91d1\u94b1 ");
  ASSERT_NE(fragment, nullptr);
  ASSERT_EQ(fragment->analysis.uses.size(), 1u);
  // Parts the game fills in at run time show as {n} after the fragment's own text; a whole literal
  // such as Paused has an empty pattern.
  EXPECT_EQ(Utf16ToUtf8(fragment->analysis.uses[0].pattern), "\u83b7\u5f97\u91d1\u94b1 {n}");
  const AnalysedLiteral* whole = FindLiteral(literals, u"Paused");
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(whole->analysis.uses.at(0).pattern.empty());
}

// Each U+0001 mark becomes {n}; a text with no mark gives no pattern at all.
TEST(RecipePattern, MarksOfArgumentsBecomePlaceholders) {
  EXPECT_EQ(Utf16ToUtf8(RecipePattern(u"Score: \u0001 of \u0001").value_or(u"none")), "Score: {n} of {n}");
  EXPECT_FALSE(RecipePattern(u"Score").has_value());
}
}  // namespace
