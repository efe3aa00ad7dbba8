/*
 * Checks FindInconsistencies on documents built from a generated class whose string constants are
 * the texts under test. For each row the test writes the class and, if the row asks for one, an
 * empty side file. It opens them with Document::Open, applies a translation and a kind to every
 * literal, and compares the (position, kind) pairs found with the row's list, in order. Further
 * tests check the rounded width ratio in a TooLong detail, the remark added when a class names a
 * known font-measuring method, and what FindFormatMarkers takes from one text.
 */
#include <gtest/gtest.h>

#include "classfile/class_bytes.h"
#include "document/consistency.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace {
// A literal as the finder sees it: its text, translation, the kind found and the one the user gave.
struct Literal {
  std::u16string text;
  std::u16string translation;
  // Applied as the given kind whenever given is empty, so it stands for the kind the finder sees,
  // not for what the class's own detection finds.
  Kind kind = Kind::Text;
  // When set, this is the kind applied and kind is not used.
  std::optional<Kind> given = std::nullopt;
};

struct FinderCase {
  const char* name;
  std::vector<Literal> literals;
  // Read only when existingSideFile is true; it picks the bytes the empty side file starts with.
  SideFileEncoding encoding = SideFileEncoding::Windows1251;
  // False leaves the class without a side file, so the encoding is the one the document picks for
  // a new file; NewSideFileTakesUtf8WhenNeeded then expects no SideFileCannotHold.
  bool existingSideFile = true;
  // (position, kind) of each finding, in order.
  std::vector<std::pair<std::size_t, ConsistencyFinding::Kind>> expected;
};

using F = ConsistencyFinding::Kind;

// Width counts cells, a wide East Asian character as two. "Go" to "Вперёд!" is 2 to 7 cells, ratio
// 3.5 and 5 wider, so TooLong. "Off" to "Выкл.!" is 3 to 6, ratio 2.0 but only 3 wider, and
// "Continue" to "Продолжить!!" is 8 to 12, ratio exactly 1.5, so neither is flagged. "Start" to
// "开始游戏吧" is 5 to 10 cells and is flagged; "Start game", at 10 cells, is not. Among the same-text
// rows only position 1, which differs from the first, is flagged; an empty translation is not
// compared.
const FinderCase kCases[] = {
    {"Clean", {{u"Hello %s", u"Привет %s"}, {u"Hello %s", u"Привет %s"}, {u"id", u""}}, SideFileEncoding::Windows1251, true, {}},
    {"SameTextTranslatedTwoWays",
     {{u"Start", u"Начать"}, {u"Start", u"Старт"}, {u"Start", u"Начать"}, {u"Start", u""}},
     SideFileEncoding::Windows1251, true, {{1, F::DifferentTranslations}}},
    {"TechnicalTranslated",
     {{u"/img.png", u"/рис.png", Kind::Technical}, {u"key", u"", Kind::Technical}},
     SideFileEncoding::Windows1251, true, {{0, F::TechnicalTranslated}}},
    {"MarkedTechnicalByTheUser",
     {{u"Start", u"Начать", Kind::Text, Kind::Technical}, {u"key", u"ключ", Kind::Technical, Kind::Text}},
     SideFileEncoding::Windows1251, true, {{0, F::TechnicalTranslated}}},
    {"CodePageLacksCjk", {{u"Bye", u"再见"}, {u"No", u"Нет"}}, SideFileEncoding::Windows1251, true, {{0, F::SideFileCannotHold}}},
    {"Utf8SideFileHoldsAll", {{u"Bye", u"再见"}}, SideFileEncoding::Utf8WithBom, true, {}},
    {"NewSideFileTakesUtf8WhenNeeded", {{u"Bye", u"再见"}}, SideFileEncoding::Windows1251, false, {}},
    {"ConversionLost", {{u"%d coins", u"монеты"}}, SideFileEncoding::Utf8WithBom, true, {{0, F::MarkersDiffer}}},
    {"ConversionChanged", {{u"%s has %d", u"%d у %s"}}, SideFileEncoding::Utf8WithBom, true, {{0, F::MarkersDiffer}}},
    {"PercentSignIsNoConversion", {{u"100%% done %-5.2f", u"готово на 100%% %-5.2f"}}, SideFileEncoding::Utf8WithBom, true, {}},
    {"PlaceholderGained", {{u"Level", u"Ур. {0}"}}, SideFileEncoding::Utf8WithBom, true, {{0, F::MarkersDiffer}}},
    {"PlaceholderKept", {{u"{0} of {1,number}", u"{0} из {1,number}"}}, SideFileEncoding::Utf8WithBom, true, {}},
    {"LineBreakLost", {{u"Game\nover", u"Конец игры"}}, SideFileEncoding::Utf8WithBom, true, {{0, F::MarkersDiffer}}},
    {"LineBreakOfAnotherKind", {{u"Hello\r\nWorld", u"Привет\nмир"}}, SideFileEncoding::Utf8WithBom, true, {{0, F::MarkersDiffer}}},
    {"LineBreakOfItsOwnKind", {{u"Only\rCR", u"Только\rCR"}, {u"Hello\r\nWorld", u"Привет\r\nмир"}},
     SideFileEncoding::Utf8WithBom, true, {}},
    {"LeadingSpaceLost", {{u"  Score", u"Счёт"}}, SideFileEncoding::Utf8WithBom, true, {{0, F::MarkersDiffer}}},
    {"TrailingSpaceGained", {{u"Score:", u"Счёт: "}}, SideFileEncoding::Utf8WithBom, true, {{0, F::MarkersDiffer}}},
    // Over 1.5 times as wide and more than 3 cells wider; a wide East Asian character takes two.
    {"TooLong", {{u"Go", u"Вперёд!"}, {u"Exit", u"Выйти из игры"}}, SideFileEncoding::Utf8WithBom, true,
     {{0, F::TooLong}, {1, F::TooLong}}},
    {"LongerWithinItsRoom",
     {{u"No", u"Нет"}, {u"Off", u"Выкл.!"}, {u"Continue", u"Продолжить!!"}, {u"开始", u"Начать"}},
     SideFileEncoding::Utf8WithBom, true, {}},
    {"WideTranslationTooLong", {{u"Start", u"开始游戏吧"}, {u"Start game", u"开始游戏吧"}}, SideFileEncoding::Utf8WithBom,
     true, {{0, F::TooLong}}},
    {"SeveralFindingsOfOneLiteral",
     {{u"%s!", u"再见", Kind::Technical}}, SideFileEncoding::Windows1251, true,
     {{0, F::TechnicalTranslated}, {0, F::SideFileCannotHold}, {0, F::MarkersDiffer}}},
};

class FinderTest : public testing::TestWithParam<FinderCase> {};

// A class holding the given texts as its literals, in that order.
std::string WriteClass(const TempDir& dir, const std::vector<std::u16string>& texts) {
  const std::string path = dir.file("a.class");
  ClassBytes b;
  // A class file's pool count is one more than its entries: each text takes a Utf8 and a String
  // entry, so n texts give 2n entries and a count of 2n + 1.
  b.header(static_cast<uint32_t>(2 * texts.size() + 1));
  // The String entry for text i sits at 2i + 2 and refers to the Utf8 entry at 2i + 1 written just
  // before it; for {"Go"} that is Utf8 at 1, String at 2, count 3.
  for (std::size_t i = 0; i < texts.size(); ++i) b.utf8(Utf16ToUtf8(texts[i])).string(static_cast<uint32_t>(2 * i + 1));
  WriteFileBytes(path, b.classInfo().noMembers().u2(0).bytes);
  return path;
}

TEST_P(FinderTest, FindsWhatIsWrongAndNothingElse) {
  const FinderCase& row = GetParam();
  TempDir dir;
  std::vector<std::u16string> texts;
  for (const Literal& literal : row.literals) texts.push_back(literal.text);
  const std::string path = WriteClass(dir, texts);
  if (row.existingSideFile) {
    // The side file holds only an empty [data] section. Between encodings only the three bytes put
    // in front for anything but Windows1251 differ, so those bytes alone tell the document which
    // encoding the file uses.
    const std::string side = row.encoding == SideFileEncoding::Windows1251 ? "[data]\r\n" : "\xEF\xBB\xBF[data]\r\n";
    WriteFileBytes(dir.file("a.rus"), {side.begin(), side.end()});
  }
  Result<std::unique_ptr<Document>> opened = Document::Open(path);
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  // Each string constant becomes its own unit, duplicates included, so unit i is literal i and the
  // places {0, i} below line up with the row.
  ASSERT_EQ((*opened)->parts().front().units.size(), row.literals.size());
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < row.literals.size(); ++i) {
    edits.push_back(Edit::Translation({0, i}, row.literals[i].translation));
    // Every literal gets a given kind, its given one if set and kind otherwise.
    edits.push_back(Edit::KindGiven({0, i}, row.literals[i].given.value_or(row.literals[i].kind)));
  }
  (*opened)->apply(edits);

  std::vector<std::pair<std::size_t, ConsistencyFinding::Kind>> found;
  // The comparison at the end is exact, so a finding that is extra, missing or out of order fails.
  // SeveralFindingsOfOneLiteral fixes the order for one literal: TechnicalTranslated,
  // SideFileCannotHold, MarkersDiffer.
  for (const ConsistencyFinding& finding : FindInconsistencies(**opened)) {
    EXPECT_EQ(finding.classIndex, 0u);
    EXPECT_FALSE(finding.detail.empty());
    found.emplace_back(finding.position, finding.kind);
  }
  EXPECT_EQ(found, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Documents, FinderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FinderCase>& info) { return std::string(info.param.name); });

// A method a class names, as its pool holds it: Class, NameAndType and Methodref entries.
struct LengthCase {
  const char* name;
  std::string owner;  // '/'-separated, as in a class file
  std::string method;
  bool measures;
};

// Only the listed Font methods and FontMetrics.stringWidth count as measuring. The owner is
// matched by its whole name, so a game's own a/Font does not count.
const LengthCase kLengthCases[] = {
    {"NoMeasuring", "javax/microedition/lcdui/Graphics", "drawString", false},
    {"FontStringWidth", "javax/microedition/lcdui/Font", "stringWidth", true},
    {"FontSubstringWidth", "javax/microedition/lcdui/Font", "substringWidth", true},
    {"FontCharsWidth", "javax/microedition/lcdui/Font", "charsWidth", true},
    {"FontMetricsStringWidth", "java/awt/FontMetrics", "stringWidth", true},
    {"AGamesOwnFont", "a/Font", "stringWidth", false},
};

class LengthFindingTest : public testing::TestWithParam<LengthCase> {};

// The measuring is looked for in every class, here one without literals beside the one translated.
TEST_P(LengthFindingTest, SaysHowMuchLongerAndWhetherTheGameMeasures) {
  const LengthCase& row = GetParam();
  TempDir dir;
  WriteClass(dir, {u"Go"});
  ClassBytes m;
  // Pool of six entries, count 7: 1 is the owner's Utf8, 2 a Class entry (tag 7) naming 1, 3 and 4
  // the method's name and descriptor, 5 a NameAndType (tag 12) of 3 and 4.
  m.header(7).utf8(row.owner).u1(7).u2(1).utf8(row.method).utf8("(Ljava/lang/String;)I").u1(12).u2(3).u2(4);
  // 6 is a Methodref (tag 10) of Class 2 and NameAndType 5, the entry that names the method
  // together with its owner.
  m.u1(10).u2(2).u2(5);
  WriteFileBytes(dir.file("m.class"), m.classInfo().noMembers().u2(0).bytes);
  // The folder is opened, so m.class is read too; it has no String entry and so no part.
  Result<std::unique_ptr<Document>> opened = Document::Open(dir.path.string());
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  ASSERT_EQ((*opened)->parts().size(), 1u);
  const Edit edit = Edit::Translation({0, 0}, u"Вперёд!");
  (*opened)->apply({&edit, 1});
  const std::vector<ConsistencyFinding> findings = FindInconsistencies(**opened);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].kind, F::TooLong);
  // 2 cells to 7 gives 7 / 2 = 3.5; the remark is added only for the measuring rows.
  EXPECT_EQ(findings[0].detail, std::string("\u00D73.5 as long as the text") +
                                    (row.measures ? "; the game measures its texts, so it may wrap or cut this one" : ""));
}

INSTANTIATE_TEST_SUITE_P(Classes, LengthFindingTest, testing::ValuesIn(kLengthCases),
                         [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// To one decimal as the list's mark shows it: a tie (9 cells over 4) rounds up, a ratio just under
// one (41 over 20, held as 2.0499…) down.
TEST(LengthFinding, RoundsTheRatioAsTheListDoes) {
  // 7/2 = 3.5; 9/4 = 2.25, up to 2.3; 11/4 = 2.75, up to 2.8; 14/7 = 2.0; 44/19 = 2.31…, so 2.3;
  // 41/20 = 2.05, held just under, so 2.0.
  const struct {
    std::u16string text;
    std::u16string translation;
    std::string ratio;
  } rows[] = {{u"Go", u"Вперёд!", "3.5"},
              {u"Stop", u"Стоп-стоп", "2.3"},
              {u"Back", u"Назад!!!!!!", "2.8"},
              {u"Options", u"Настройки игры", "2.0"},
              {u"Press any key to go", u"Нажмите любую клавишу, чтобы продолжить игру", "2.3"},
              {u"A twenty cells text!", u"Текст перевода в сорок одну клетку ширины", "2.0"}};
  for (const auto& row : rows) {
    // A fresh dir for each row, since WriteClass always writes a.class.
    TempDir dir;
    Result<std::unique_ptr<Document>> opened = Document::Open(WriteClass(dir, {row.text}));
    ASSERT_TRUE(opened.ok()) << opened.error().describe();
    const Edit edit = Edit::Translation({0, 0}, row.translation);
    (*opened)->apply({&edit, 1});
    const std::vector<ConsistencyFinding> findings = FindInconsistencies(**opened);
    ASSERT_EQ(findings.size(), 1u) << row.ratio;
    EXPECT_EQ(findings[0].detail, "\u00D7" + row.ratio + " as long as the text");
  }
}

TEST(FormatMarkers, ListsConversionsAndPlaceholdersInOrder) {
  // {x} holds no number, so it is no placeholder; the % ending the text starts no conversion, and
  // since the text ends in %, no spaces trail.
  const FormatMarkers markers = FindFormatMarkers(u" %1$s got %ld {2} and {x}\n%");
  EXPECT_EQ(markers.conversions, (std::vector<std::u16string>{u"%1$s", u"%ld"}));
  EXPECT_EQ(markers.placeholders, (std::vector<std::u16string>{u"{2}"}));
  EXPECT_EQ(markers.lineBreaks, std::vector<std::u16string>{u"\n"});
  EXPECT_EQ(markers.leadingSpaces, 1u);
  EXPECT_EQ(markers.trailingSpaces, 0u);
}

TEST(FormatMarkers, NamesTheDifferenceInTheFinding) {
  TempDir dir;
  const std::string path = dir.file("a.class");
  ClassBytes b;
  // One Utf8 entry and one String entry pointing at it, as WriteClass builds for a single text.
  b.header(3).utf8("%d coins").string(1);
  WriteFileBytes(path, b.classInfo().noMembers().u2(0).bytes);
  Result<std::unique_ptr<Document>> opened = Document::Open(path);
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  const Edit edit = Edit::Translation({0, 0}, u"%s монет");
  (*opened)->apply({&edit, 1});
  const std::vector<ConsistencyFinding> findings = FindInconsistencies(**opened);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].detail, "conversions %d in the text, %s in the translation");
}

TEST(FormatMarkers, NamesTheKindsOfLineBreak) {
  TempDir dir;
  Result<std::unique_ptr<Document>> opened = Document::Open(WriteClass(dir, {u"Hello\r\nWorld"}));
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  const Edit edit = Edit::Translation({0, 0}, u"Привет\nмир");
  (*opened)->apply({&edit, 1});
  const std::vector<ConsistencyFinding> findings = FindInconsistencies(**opened);
  ASSERT_EQ(findings.size(), 1u);
  // CRLF and LF are told apart, not taken as the same break.
  EXPECT_EQ(findings[0].detail, "line breaks CRLF in the text, LF in the translation");
}
}  // namespace
