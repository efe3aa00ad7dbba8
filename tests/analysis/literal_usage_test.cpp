/*
 * Checks, against the compiled Uses and Concat fixtures, which call each string literal reaches,
 * as which argument, whether it arrived indirectly, and what kind it is then given. Table rows go
 * through ExpectUse, which requires exactly one use. Separate tests cover literals with two uses:
 * one used both ways, and ones stored in fields and read elsewhere. DecideKind is exercised
 * directly with made-up sets of seen kinds and text shapes. The Concat fixture is compiled once
 * per release, because the expected pieces of concatenated strings differ between release "8" and
 * "11".
 */
#include <gtest/gtest.h>

#include "compiled_classes.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace {
// One literal of a fixture and what the analysis must find for it: its kind, the call its one
// use reaches ("" for none) and as which argument, and whether it got there inside another value.
struct UseCase {
  // Label used only in the scoped trace, so a failing row can be identified.
  const char* name;
  std::u16string text;
  Kind kind;
  // Qualified name of the consumed call. An empty string means the literal's use reaches no call.
  std::string consumer;
  // Zero-based argument position of the literal at that call. It is compared only when a consumer
  // exists.
  int argument = 0;
  bool indirect = false;
};

// Looks up the literal by text alone, not by class. It then checks the kind, exactly one use, a
// method name, and a descriptor in the JVM form that starts with '('. Last come the consumer,
// argument and indirect flag.
void ExpectUse(const std::vector<AnalysedLiteral>& literals, const UseCase& row) {
  const AnalysedLiteral* literal = FindLiteral(literals, row.text);
  ASSERT_NE(literal, nullptr) << Utf16ToUtf8(row.text);
  const LiteralAnalysis& analysis = literal->analysis;
  // Compares kind names rather than enum values, so a failure prints readable names.
  EXPECT_EQ(KindName(analysis.kind), KindName(row.kind));
  // ASSERT stops before uses[0] is read. A literal with zero or two uses cannot be checked by this
  // helper.
  ASSERT_EQ(analysis.uses.size(), 1u);
  const LiteralUse& use = analysis.uses[0];
  EXPECT_FALSE(use.method.empty());
  EXPECT_EQ(use.methodDescriptor.front(), '(');
  // A missing consumer is compared as "", so rows with an empty consumer expect no call at all.
  EXPECT_EQ(use.consumer ? use.consumer->qualifiedName() : "", row.consumer);
  if (use.consumer) {
    EXPECT_EQ(use.consumer->argument, row.argument);
  }
  EXPECT_EQ(use.indirect, row.indirect);
}

// The classes of one compilation, shared by the rows that look into them.
class CompiledFixture {
public:
  // If compilation fails, literals stays empty, and every later lookup fails at its ASSERT_NE
  // instead of crashing.
  CompiledFixture(const std::string& release, const std::vector<std::string>& sources) {
    // dir is declared before literals, so the temporary directory exists by the time the
    // constructor body uses its path.
    if (CompileFixtures(dir.path / "classes", release, sources)) literals = AnalyseClasses(dir.path / "classes");
  }
  TempDir dir;
  std::vector<AnalysedLiteral> literals;
};

// Shared prefix, so rows for the different Graphics drawing calls name their consumer
// consistently.
const std::string Graphics = "javax.microedition.lcdui.Graphics";
const std::string DrawString = Graphics + ".drawString";

// Argument and indirect default to 0 and false. Rows list them only for a later argument or a
// value that reached the call inside another value, such as a concatenation or a char array.
// Technical rows cover resources, images, players, class loading, record stores, properties,
// connections, table keys, parsed numbers and equals comparisons. Text rows cover the drawing and
// UI calls. A table value (argument 1 of put) is Text while its key is Technical. The two Unknown
// rows reach no call.
const UseCase UsesRows[] = {
    {"DrawString", u"Press any key", Kind::Text, DrawString},
    {"DrawSubstring", u"Game over", Kind::Text, Graphics + ".drawSubstring"},
    {"DrawCharsOfToCharArray", u"Lives", Kind::Text, Graphics + ".drawChars", 0, true},
    {"Concatenated", u"Score: ", Kind::Text, DrawString, 0, true},
    {"AppendedAfterInt", u" of ", Kind::Text, DrawString, 0, true},
    {"AppendedAfterLong", u"s", Kind::Text, DrawString, 0, true},
    {"BufferConstructor", u"Level ", Kind::Text, DrawString, 0, true},
    {"ValueOfThenConcat", u"Ready", Kind::Text, DrawString, 0, true},
    {"ConcatArgument", u"!", Kind::Text, DrawString, 0, true},
    {"TernaryThroughGoto", u"Sound on", Kind::Text, DrawString},
    {"TernaryFallingIn", u"Sound off", Kind::Text, DrawString},
    {"BranchAfterValue", u"Mode", Kind::Text, DrawString},
    {"StoredCopyStillDrawn", u"Copied", Kind::Text, DrawString},
    {"FontWidth", u"Wide text", Kind::Text, "javax.microedition.lcdui.Font.stringWidth"},
    {"FormTitle", u"Options", Kind::Text, "javax.microedition.lcdui.Form.<init>"},
    {"FormAppend", u"Vibration", Kind::Text, "javax.microedition.lcdui.Form.append"},
    {"AlertTitle", u"Paused", Kind::Text, "javax.microedition.lcdui.Alert.<init>"},
    {"AlertText", u"Press 5 to go on", Kind::Text, "javax.microedition.lcdui.Alert.<init>", 1},
    {"Command", u"Back", Kind::Text, "javax.microedition.lcdui.Command.<init>"},
    {"StringItem", u"Level", Kind::Text, "javax.microedition.lcdui.StringItem.<init>"},
    {"TextFieldLabel", u"Name", Kind::Text, "javax.microedition.lcdui.TextField.<init>"},
    {"TextFieldText", u"Player", Kind::Text, "javax.microedition.lcdui.TextField.<init>", 1},
    {"List", u"Main menu", Kind::Text, "javax.microedition.lcdui.List.<init>"},
    {"ChoiceGroup", u"Hard", Kind::Text, "javax.microedition.lcdui.ChoiceGroup.append"},
    {"Ticker", u"Welcome aboard", Kind::Text, "javax.microedition.lcdui.Ticker.<init>"},
    {"SetTitle", u"High scores", Kind::Text, "javax.microedition.lcdui.Canvas.setTitle"},
    {"SetTitleOnOwnClass", u"Pause menu", Kind::Text, "Uses$TitleCanvas.setTitle"},
    {"SuperConstructor", u"Own form", Kind::Text, "javax.microedition.lcdui.Form.<init>"},
    {"InheritedAppend", u"Own line", Kind::Text, "Uses$OwnForm.append"},
    {"SetLabel", u"Difficulty", Kind::Text, "javax.microedition.lcdui.Item.setLabel"},
    {"Resource", u"/lang/en.txt", Kind::Technical, "java.lang.Class.getResourceAsStream"},
    {"Image", u"splash", Kind::Technical, "javax.microedition.lcdui.Image.createImage"},
    {"ImagePathHead", u"/img/hero", Kind::Technical, "javax.microedition.lcdui.Image.createImage", 0, true},
    {"ImagePathTail", u".png", Kind::Technical, "javax.microedition.lcdui.Image.createImage", 0, true},
    {"Player", u"intro", Kind::Technical, "javax.microedition.media.Manager.createPlayer"},
    {"PlayerType", u"audio/midi", Kind::Technical, "javax.microedition.media.Manager.createPlayer", 1},
    {"ForName", u"Board", Kind::Technical, "java.lang.Class.forName"},
    {"OpenRecordStore", u"settings", Kind::Technical, "javax.microedition.rms.RecordStore.openRecordStore"},
    {"DeleteRecordStore", u"scores", Kind::Technical, "javax.microedition.rms.RecordStore.deleteRecordStore"},
    {"AppPropertyOnOwnClass", u"Version", Kind::Technical, "Uses.getAppProperty"},
    {"SystemProperty", u"microedition.locale", Kind::Technical, "java.lang.System.getProperty"},
    {"Connector", u"socket://example.com:80", Kind::Technical, "javax.microedition.io.Connector.open"},
    {"TableGetKey", u"menu", Kind::Technical, "java.util.Hashtable.get"},
    {"TablePutKey", u"title", Kind::Technical, "java.util.Hashtable.put"},
    {"TablePutValue", u"Dragon Quest", Kind::Text, "java.util.Hashtable.put", 1},
    {"ParsedNumber", u"25", Kind::Technical, "java.lang.Integer.parseInt"},
    {"StoredInField", u"Lonely", Kind::Unknown, ""},
    {"Returned", u"Named", Kind::Unknown, ""},
    {"BetweenTwoSlotArguments", u"Between wide ones", Kind::Text, "Uses.show", 1},
    {"Compared", u"Exit", Kind::Technical, "java.lang.String.equals"},
    {"AwtDrawString", u"Desktop score", Kind::Text, "java.awt.Graphics.drawString"},
    {"SwingLabel", u"Name:", Kind::Text, "javax.swing.JLabel.<init>"},
    {"SwingButton", u"Start", Kind::Text, "javax.swing.JButton.<init>"},
    {"OptionPane", u"Saved!", Kind::Text, "javax.swing.JOptionPane.showMessageDialog", 1},
};

// Compiled once for the tests that look into it; each test runs in a process of its own.
class UsesOfApis : public testing::Test {
protected:
  // Compiles Uses.java once before the suite's tests. Each test then reads the same literal list
  // through the static pointer.
  static void SetUpTestSuite() {
    fixture = std::make_unique<CompiledFixture>("8", std::vector<std::string>{"Uses.java"});
  }
  static void TearDownTestSuite() { fixture.reset(); }
  // Must be reset in TearDownTestSuite, so the fixture's temporary directory is released when the
  // suite ends rather than at static destruction.
  static inline std::unique_ptr<CompiledFixture> fixture;
};

TEST_F(UsesOfApis, EachLiteralReachesItsCallAndTakesItsKind) {
  for (const UseCase& row : UsesRows) {
    SCOPED_TRACE(row.name);
    ExpectUse(fixture->literals, row);
  }
}

// Arena has two uses in bytecode order (the first at the lower pc): a Text one, then a Technical
// one. The literal as a whole is still Technical, so a later technical use outranks an earlier
// displayed one.
TEST_F(UsesOfApis, AnyTechnicalUseMakesTheLiteralTechnical) {
  const AnalysedLiteral* literal = FindLiteral(fixture->literals, u"Arena");
  ASSERT_NE(literal, nullptr);
  ASSERT_EQ(literal->analysis.uses.size(), 2u);
  EXPECT_EQ(literal->analysis.uses[0].kind, Kind::Text);
  EXPECT_EQ(literal->analysis.uses[1].kind, Kind::Technical);
  EXPECT_LT(literal->analysis.uses[0].pc, literal->analysis.uses[1].pc);
  EXPECT_EQ(literal->analysis.kind, Kind::Technical);
}

// A literal stored into a field, or into an array a field holds, is used again where the field is
// read; the store itself reaches no call.
TEST_F(UsesOfApis, FieldsAreFollowedToWhereTheyAreRead) {
  // Arcade and Story are both stored in the MODES array field and read in method mode. Welcome
  // back is stored in banner and read in method banner. In each case uses[0] is the store, with no
  // consumer and no field, and uses[1] is the read that reaches drawString.
  for (const auto& [text, field] : {std::pair(u"Arcade", "Uses.MODES"), std::pair(u"Story", "Uses.MODES"),
                                    std::pair(u"Welcome back", "Uses.banner")}) {
    const AnalysedLiteral* literal = FindLiteral(fixture->literals, text);
    ASSERT_NE(literal, nullptr) << field;
    const std::vector<LiteralUse>& uses = literal->analysis.uses;
    ASSERT_EQ(uses.size(), 2u) << field;
    EXPECT_FALSE(uses[0].consumer.has_value());
    EXPECT_TRUE(uses[0].field.empty());
    EXPECT_EQ(uses[1].field, field);
    // field is a const char*, so it is wrapped in std::string. Comparing two pointers would
    // compare addresses, not text.
    EXPECT_EQ(uses[1].method, field == std::string("Uses.MODES") ? "mode" : "banner");
    EXPECT_EQ(uses[1].consumer ? uses[1].consumer->qualifiedName() : "", DrawString);
    EXPECT_EQ(literal->analysis.kind, Kind::Text);
  }
}

TEST(DecideKind, CallsFirstThenShape) {
  // Builds a SeenKinds by marking each listed kind. An empty list means no use was marked, and
  // compared sets the flag for a literal used in a comparison.
  const auto uses = [](std::initializer_list<Kind> kinds, bool compared = false) {
    SeenKinds seen;
    for (const Kind kind : kinds) seen.mark(kind);
    seen.compared = compared;
    return seen;
  };
  // A found Text use decides the kind even when the shape is Path. A Technical use beats Text, as
  // in the second check.
  EXPECT_EQ(DecideKind(uses({Kind::Text, Kind::Unknown}), TextShape::Path), Kind::Text);
  EXPECT_EQ(DecideKind(uses({Kind::Text, Kind::Technical}), TextShape::Plain), Kind::Technical);
  // Only when no use decides does the shape decide. Identifier and Symbols give Technical, while
  // Plain stays Unknown.
  EXPECT_EQ(DecideKind(uses({Kind::Unknown}), TextShape::Identifier), Kind::Technical);
  EXPECT_EQ(DecideKind(uses({}), TextShape::Symbols), Kind::Technical);
  EXPECT_EQ(DecideKind(uses({Kind::Unknown}), TextShape::Plain), Kind::Unknown);
  // Logged and shown is shown; only logged is debug, whatever its shape.
  EXPECT_EQ(DecideKind(uses({Kind::Debug, Kind::Text}), TextShape::Plain), Kind::Text);
  EXPECT_EQ(DecideKind(uses({Kind::Debug, Kind::Unknown}), TextShape::Words), Kind::Debug);
  EXPECT_EQ(DecideKind(uses({Kind::Debug, Kind::Technical}), TextShape::Plain), Kind::Technical);
  // Words that no call shows are text; a use found is never overruled by the shape.
  EXPECT_EQ(DecideKind(uses({Kind::Unknown}), TextShape::Words), Kind::Text);
  EXPECT_EQ(DecideKind(uses({Kind::Technical}), TextShape::Words), Kind::Technical);
  // Compared only, a key; compared and shown, a label the game checks.
  EXPECT_EQ(DecideKind(uses({}, true), TextShape::Plain), Kind::Technical);
  EXPECT_EQ(DecideKind(uses({Kind::Text}, true), TextShape::Plain), Kind::Text);
  // A comparison combined with only a debug use gives Technical, even though the Words shape alone
  // would have given Text.
  EXPECT_EQ(DecideKind(uses({Kind::Debug}, true), TextShape::Words), Kind::Technical);
}

// The Java release to compile Concat.java for, and the rows expected under it.
struct ConcatCase {
  const char* release;
  std::vector<UseCase> rows;
};

const std::string CreateImage = "javax.microedition.lcdui.Image.createImage";
const std::string TableGet = "java.util.Hashtable.get";

// For release "8" the image path reaches createImage as two literals, "/img/hero" and ".png". For
// release "11" the rows expect the single literal "/img/hero.png". The other rows are the same for
// both releases.
const ConcatCase ConcatCases[] = {
    {"8",
     {{"Score", u"Score: ", Kind::Text, DrawString, 0, true},
      {"PathHead", u"/img/hero", Kind::Technical, CreateImage, 0, true},
      {"PathTail", u".png", Kind::Technical, CreateImage, 0, true},
      {"Key", u"frase.d", Kind::Technical, TableGet, 0, true},
      {"Marked", u"\u0001 marks ", Kind::Text, DrawString, 0, true}}},
    // The recipe holds the constant parts around the marks of the arguments; a constant that has
    // a mark itself is passed apart.
    {"11",
     {{"Score", u"Score: ", Kind::Text, DrawString, 0, true},
      {"Path", u"/img/hero.png", Kind::Technical, CreateImage, 0, true},
      {"Key", u"frase.d", Kind::Technical, TableGet, 0, true},
      {"Marked", u"\u0001 marks ", Kind::Text, DrawString, 0, true}}},
};

class Concatenation : public testing::TestWithParam<ConcatCase> {};

TEST_P(Concatenation, ConstantPartsReachTheCallOfTheWhole) {
  // Each parameter compiles its own fixture, which is destroyed with its temporary directory when
  // the test ends.
  const CompiledFixture fixture(GetParam().release, {"Concat.java"});
  for (const UseCase& row : GetParam().rows) {
    SCOPED_TRACE(row.name);
    ExpectUse(fixture.literals, row);
  }
}

// The name generator yields Release8 and Release11. gtest requires these names to contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Releases, Concatenation, testing::ValuesIn(ConcatCases),
                         [](const auto& info) { return "Release" + std::string(info.param.release); });
}  // namespace
