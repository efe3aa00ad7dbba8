/*
 * Checks that WritePoCatalog and ReadPoCatalog are inverses. Messages and a header are written,
 * read back and compared, over texts chosen to trip escaping, line wrapping and white space.
 * Written catalogs also go through msgfmt by RunTool in a temporary directory, and it must accept
 * them without a word. Parameterized rows check that the writer refuses messages it cannot write
 * faithfully: the error message names the context and the detail gives the reason. A last test
 * runs writes and reads on four threads at once, and each call must get its own outcome.
 */
#include "catalog/po_reader.h"
#include "catalog/po_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_test_support.h"
#include "support/temp_dir.h"

namespace {
using namespace std::string_literals;

// One text to round-trip, named for the test that carries it.
struct TextRow {
  const char* name;
  std::string text;
};

// Prints a row by name, since texts such as the 5000-letter word would swamp a failure report.
void PrintTo(const TextRow& row, std::ostream* os) { *os << row.name; }

// Texts that PO escaping, line wrapping and the parser's handling of white space could change.
const std::vector<TextRow> kTexts = {
    {"Empty", ""},
    {"Quotes", "Say \"hi\" and \"bye\""},
    {"Backslashes", "C:\\games\\save\\ and a \\n that is no line break\\"},
    {"LineBreaks", "Game over\nPress any key\n"},
    {"OnlyALineBreak", "\n"},
    {"LeadingLineBreaks", "\n\nTitle"},
    {"CarriageReturns", "one\r\ntwo\rthree"},
    {"Tabs", "\tcolumn\tcolumn\t"},
    {"LeadingAndTrailingSpaces", "   Score:   "},
    {"OnlySpaces", "    "},
    {"Cyrillic", "Уровень пройден! Нажмите «5», чтобы продолжить."},
    {"Greek", "Επίπεδο ολοκληρώθηκε"},
    {"Cjk", "得分：一二三，ゲームオーバー，게임 오버"},
    {"Emoji", "Lives: ❤❤❤ 😀 🎮"},
    {"ControlCharacters", "bell\a back\b form\f vertical\v escape\x1b one\x01 delete\x7f"},
    {"UnicodeBreaksAndC1", "line\u2028separator paragraph\u2029next\u0085control\u0080"},
    {"PercentSigns", "%s scored %d%% in %1$s"},
    {"LooksLikePoSyntax", "msgid \"x\"\n#~ msgstr \"y\"\n#, fuzzy"},
    {"VeryLongWord", std::string(5000, 'w')},
    {"VeryLongSentence", [] {
       // A lambda called in place builds this at start-up. Each repetition is 20 bytes of UTF-8:
       // 10 Cyrillic, 4 Latin, 3 for the ideograph and 3 spaces. So 400 make 8000 bytes, far
       // longer than one line of a catalog.
       std::string text;
       for (int i = 0; i < 400; ++i) text += "слово word 词 ";
       return text;
     }()},
    {"LongLineOfCyrillicWithoutSpaces", [] {
       // 300 two-byte letters give 600 bytes with no space, so a wrapper has nowhere to break the
       // line.
       std::string text;
       for (int i = 0; i < 300; ++i) text += "Ж";
       return text;
     }()},
};

// The comments and references are the same for every call, so messages built here differ only in
// context and text.
CatalogMessage MessageWith(const std::string& context, const std::string& text) {
  CatalogMessage message;
  message.context = context;
  message.source = text;
  // Twice the text: keeps its leading and trailing line breaks, which msgfmt --check compares,
  // and tells the translation from the source.
  message.translation = text + text;
  // The arrow is not ASCII, so extracted comments are round-tripped as UTF-8 too.
  message.extractedComments = {"kind: text", "used by a.run → Graphics.drawString"};
  // Two references, one with a path and one with a line number; both must come back as separate
  // entries.
  message.references = {"a.class:run", "com/x/B.class:12"};
  return message;
}

// Every header field is filled, and the header comments include an empty line and one led by
// spaces. A reader that trims white space would change those.
CatalogHeader FilledHeader() {
  CatalogHeader header;
  header.projectIdVersion = "Game 1.0";
  header.creationDate = "2026-12-13 11:59+0000";
  header.revisionDate = "2026-12-14 10:00+0300";
  header.lastTranslator = "Иван Петров <ivan@example.org>";
  header.languageTeam = "Russian <ru@example.org>";
  header.language = "ru";
  header.comments = {"Translation of Game 1.0.", "", "  indented line"};
  return header;
}

class TextRoundTripTest : public testing::TestWithParam<TextRow> {};

// Writes and reads one message; the written bytes are printed on failure, so a broken escape shows
// in the report.
TEST_P(TextRoundTripTest, ReadsBackExactly) {
  const std::vector<CatalogMessage> messages = {MessageWith("a.class:1", GetParam().text)};
  const Result<std::string> bytes = WritePoCatalog(messages, FilledHeader());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  const Result<PoCatalog> read = ReadPoCatalog(*bytes, "game.po");
  ASSERT_TRUE(read) << read.error().describe() << "\n" << *bytes;
  EXPECT_EQ(read->messages, messages) << *bytes;
  // The header must come back equal to a freshly filled one.
  EXPECT_EQ(read->header, FilledHeader());
}

INSTANTIATE_TEST_SUITE_P(Rows, TextRoundTripTest, testing::ValuesIn(kTexts),
                         [](const auto& info) { return info.param.name; });

// One message per text, with the index in the context, so every context and text pair is distinct.
std::vector<CatalogMessage> AllTexts() {
  std::vector<CatalogMessage> messages;
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    messages.push_back(MessageWith("com/game/Texts.class:" + std::to_string(i), kTexts[i].text));
  return messages;
}

// Exit status 0 is not enough: the error file must be empty too, so even a warning fails the test.
TEST(PoCatalogTest, MsgfmtChecksTheWrittenCatalogWithoutAWord) {
  const TempDir dir;
  const Result<std::string> bytes = WritePoCatalog(AllTexts(), FilledHeader());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  WriteText(dir.file("game.po"), *bytes);
  EXPECT_EQ(RunTool({MSGFMT, "--check", "-o", "/dev/null", dir.file("game.po")}, dir.file("errors")), 0);
  EXPECT_EQ(ReadText(dir.file("errors")), "");
}

// Written as gettext's flags, beside fuzzy, and read back in gettext's order.
TEST(PoCatalogTest, FormatFlagsReadBack) {
  CatalogMessage message = MessageWith("a.class:1", "%d points, {0}");
  message.fuzzy = true;
  message.formats = {"c-format", "java-format"};
  // The single message is passed as a pointer and a count of one.
  const Result<std::string> bytes = WritePoCatalog({&message, 1}, FilledHeader());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  EXPECT_NE(bytes->find("\n#, fuzzy, c-format, java-format\n"), std::string::npos) << *bytes;
  const Result<PoCatalog> read = ReadPoCatalog(*bytes, "game.po");
  ASSERT_TRUE(read) << read.error().describe();
  EXPECT_EQ(read->messages, std::vector<CatalogMessage>{message});
}

TEST(PoCatalogTest, TemplateHasAnEmptyTranslationForEveryTextAndAFuzzyHeader) {
  std::vector<CatalogMessage> messages = AllTexts();
  // Clearing every translation turns the catalog into a template.
  for (CatalogMessage& message : messages) message.translation.clear();
  CatalogHeader header;
  header.projectIdVersion = "Game 1.0";
  header.creationDate = "2026-12-13 11:59+0000";
  header.comments = {"Texts of Game 1.0 for translation."};
  const Result<std::string> bytes = WritePoCatalog(messages, header);
  ASSERT_TRUE(bytes) << bytes.error().describe();

  // The header entry is marked fuzzy, with its comment above it. Only two fields are set, yet the
  // charset and transfer-encoding fields checked next must appear too.
  EXPECT_TRUE(bytes->starts_with("# Texts of Game 1.0 for translation.\n#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n")) << *bytes;
  for (const char* field : {"\"Project-Id-Version: Game 1.0\\n\"", "\"POT-Creation-Date: 2026-12-13 11:59+0000\\n\"",
                            "\"Content-Type: text/plain; charset=UTF-8\\n\"", "\"Content-Transfer-Encoding: 8bit\\n\""})
    EXPECT_NE(bytes->find(field), std::string::npos) << field;

  const TempDir dir;
  WriteText(dir.file("game.pot"), *bytes);
  // The placeholders of a template only draw warnings.
  EXPECT_EQ(RunTool({MSGFMT, "--check", "-o", "/dev/null", dir.file("game.pot")}, dir.file("errors")), 0)
      << ReadText(dir.file("errors"));

  // The template reads back too, its empty translations kept.
  const Result<PoCatalog> read = ReadPoCatalog(*bytes, "game.pot");
  ASSERT_TRUE(read) << read.error().describe();
  EXPECT_EQ(read->messages, messages);
  EXPECT_EQ(read->header, header);
}

TEST(PoCatalogTest, IdenticalTextsStaySeparateMessagesInTheirOrder) {
  // The same text under three contexts, out of context order. The reader must keep three messages
  // in the written order, neither merged nor sorted.
  std::vector<CatalogMessage> messages = {MessageWith("b.class:2", "OK"), MessageWith("a.class:1", "OK"),
                                          MessageWith("a.class:7", "OK")};
  messages[1].translation = "Хорошо";
  // It reads back fuzzy because its translation, the doubled text, is not empty.
  messages[2].fuzzy = true;
  // An entry with no comments and no references must round-trip as well.
  messages[2].extractedComments.clear();
  messages[2].references.clear();
  const Result<std::string> bytes = WritePoCatalog(messages, FilledHeader());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  const Result<PoCatalog> read = ReadPoCatalog(*bytes, "game.po");
  ASSERT_TRUE(read) << read.error().describe();
  EXPECT_EQ(read->messages, messages);
}

// As a catalog by text names its messages: the kind as context, gettext telling them apart by text.
TEST(PoCatalogTest, OneContextNamesManyTexts) {
  // Context "text" names two texts and "Back" appears under two contexts; only a repeated context
  // and text pair is refused.
  const std::vector<CatalogMessage> messages = {MessageWith("text", "Back"), MessageWith("text", "Start"),
                                                MessageWith("debug", "Back")};
  const Result<std::string> bytes = WritePoCatalog(messages, FilledHeader());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  const Result<PoCatalog> read = ReadPoCatalog(*bytes, "game.po");
  ASSERT_TRUE(read) << read.error().describe();
  EXPECT_EQ(read->messages, messages);
}

TEST(PoCatalogTest, AnEmptyCatalogHasItsHeaderOnly) {
  // With no messages the output holds the header entry alone, which must read back whole.
  const Result<std::string> bytes = WritePoCatalog({}, FilledHeader());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  const Result<PoCatalog> read = ReadPoCatalog(*bytes, "game.po");
  ASSERT_TRUE(read) << read.error().describe();
  EXPECT_TRUE(read->messages.empty());
  EXPECT_EQ(read->header, FilledHeader());
}

// A message the writer must refuse, and the detail it must give.
struct RefusalRow {
  const char* name;
  CatalogMessage message;
  std::string reason;
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

class WriteRefusalTest : public testing::TestWithParam<RefusalRow> {};

TEST_P(WriteRefusalTest, NamesTheMessageAndWritesNothing) {
  // A valid message comes first, so the refusal must name the second; SameContextAndTextTwice
  // copies the first one's context and text.
  const std::vector<CatalogMessage> messages = {MessageWith("a.class:0", "fine"), GetParam().message};
  const Result<std::string> bytes = WritePoCatalog(messages, FilledHeader());
  ASSERT_FALSE(bytes);
  // The message names the offending context; the reason is in the separate detail field.
  EXPECT_EQ(bytes.error().message, "Message \"" + GetParam().message.context + "\" cannot go into a PO catalog");
  EXPECT_EQ(bytes.error().detail, GetParam().reason);
}

// Takes a plain function pointer, which the captureless lambdas of the rows convert to; every row
// changes one field of the same valid message.
CatalogMessage Changed(void (*change)(CatalogMessage&)) {
  CatalogMessage message = MessageWith("a.class:1", "text");
  change(message);
  return message;
}

// Shared by all the reference rows, which the writer refuses with one reason.
constexpr const char* kReferenceRefused =
    "a reference does not read back as written (white space, a colon or backslash at an end, a line number with "
    "leading zeros)";

// The "s" suffix on the zero rows builds a std::string holding the zero; without it the literal
// would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Rows, WriteRefusalTest,
    testing::Values(
        RefusalRow{"ZeroInSource", Changed([](CatalogMessage& m) { m.source = "a\0b"s; }),
                   "its text holds U+0000 or U+0004 or is not well-formed UTF-8"},
        RefusalRow{"ContextSeparatorInSource", Changed([](CatalogMessage& m) { m.source = "a\4b"; }),
                   "its text holds U+0000 or U+0004 or is not well-formed UTF-8"},
        RefusalRow{"LoneSurrogateInSource", Changed([](CatalogMessage& m) { m.source = "\xED\xA0\x80"; }),
                   "its text holds U+0000 or U+0004 or is not well-formed UTF-8"},
        RefusalRow{"Windows1251Translation", Changed([](CatalogMessage& m) { m.translation = "\xcf\xf0\xe8"; }),
                   "its translation holds U+0000 or U+0004 or is not well-formed UTF-8"},
        RefusalRow{"ZeroInContext", Changed([](CatalogMessage& m) { m.context = "a\0b"s; }),
                   "its context is not UTF-8 text without U+0000 and U+0004"},
        RefusalRow{"SameContextAndTextTwice", Changed([](CatalogMessage& m) { m.context = "a.class:0"; m.source = "fine"; }),
                   "another message has the same context and text"},
        RefusalRow{"CommentOfTwoLines", Changed([](CatalogMessage& m) { m.extractedComments = {"a\nb"}; }),
                   "a comment is not one line of UTF-8 text, or ends in a backslash"},
        RefusalRow{"CommentEndingInABackslash",
                   Changed([](CatalogMessage& m) { m.extractedComments = {"saved to C:\\games\\"}; }),
                   "a comment is not one line of UTF-8 text, or ends in a backslash"},
        RefusalRow{"ReferenceWithASpace", Changed([](CatalogMessage& m) { m.references = {"My Game.class"}; }),
                   kReferenceRefused},
        RefusalRow{"EmptyReference", Changed([](CatalogMessage& m) { m.references = {""}; }), kReferenceRefused},
        RefusalRow{"ReferenceStartingWithAColon", Changed([](CatalogMessage& m) { m.references = {"a.class", ":12"}; }),
                   kReferenceRefused},
        RefusalRow{"ReferenceEndingWithAColon", Changed([](CatalogMessage& m) { m.references = {"a.class:", "12"}; }),
                   kReferenceRefused},
        RefusalRow{"ReferenceWithALeadingZero", Changed([](CatalogMessage& m) { m.references = {"a.class:012"}; }),
                   kReferenceRefused},
        RefusalRow{"UnknownFormat", Changed([](CatalogMessage& m) { m.formats = {"c-format", "printf"}; }),
                   "a format is none that gettext knows"}),
    [](const auto& info) { return info.param.name; });

// The line break would start a new header field, here a Language line, so the header is refused.
TEST(PoCatalogTest, HeaderFieldsAreOneLineEach) {
  CatalogHeader header = FilledHeader();
  header.lastTranslator = "Ivan\nLanguage: de";
  const Result<std::string> bytes = WritePoCatalog({}, header);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error().detail, "a header field is not one line of UTF-8 text");
}

// Empty text passes, and so do control characters other than U+0000 and U+0004, as the "a\3\5b"
// check shows. The last two byte sequences are not well-formed UTF-8 and are refused.
TEST(PoCatalogTest, CanCarryWellFormedTextWithoutZeroOrContextSeparator) {
  EXPECT_TRUE(PoCatalogCanCarry("Привет, 世界"));
  EXPECT_TRUE(PoCatalogCanCarry(""));
  EXPECT_FALSE(PoCatalogCanCarry("a\0b"s));
  EXPECT_FALSE(PoCatalogCanCarry("a\4b"));
  EXPECT_TRUE(PoCatalogCanCarry("a\3\5b"));
  EXPECT_FALSE(PoCatalogCanCarry("\xC0\x80"));
  EXPECT_FALSE(PoCatalogCanCarry("\xED\xB0\x80"));
}

// The library's handlers and limits are global; calls from several threads must not see each
// other's reports.
TEST(PoCatalogTest, ThreadsReadAndWriteAtOnceEachWithItsOwnOutcome) {
  const std::vector<CatalogMessage> messages = AllTexts();
  const std::string bad = "msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"unterminated\n";
  // One slot per thread, written only by that thread, so no lock is needed; an empty slot means
  // every round passed.
  std::vector<std::string> failures(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < failures.size(); ++t) {
    // t is captured by value, since the loop variable moves on before the thread reads it.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        const Result<std::string> bytes = WritePoCatalog(messages, FilledHeader());
        // A failed write gives an empty catalog to read, whose zero messages differ from messages
        // and record a failure.
        const Result<PoCatalog> good = ReadPoCatalog(bytes ? *bytes : "", "good.po");
        const Result<PoCatalog> wrong = ReadPoCatalog(bad, "bad.po");
        if (!good || good->messages != messages) failures[t] = "good catalog read wrongly";
        if (wrong || wrong.error().message != "bad.po:4: end-of-line within string")
          failures[t] = "bad catalog: " + (wrong ? std::string("read") : wrong.error().message);
      }
    });
  }
  // Joining before reading failures makes each thread's last write to its slot visible here.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}
}  // namespace
