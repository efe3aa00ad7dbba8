// Catalogs that went through gettext's own tools, as a translator's would.
#include "catalog/po_reader.h"
#include "catalog/po_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalog/catalog_test_support.h"
#include "support/temp_dir.h"

namespace {
// The reference is the context up to its first colon plus ":run", so "A.class:0" gives
// "A.class:run". Without a colon, find gives npos and the whole context is kept. The translation
// defaults to empty, as in a template.
CatalogMessage Message(const std::string& context, const std::string& source, const std::string& translation = "") {
  CatalogMessage message;
  message.context = context;
  message.source = source;
  message.translation = translation;
  message.extractedComments = {"kind: text"};
  message.references = {context.substr(0, context.find(':')) + ":run"};
  return message;
}

// Two fields only; every catalog these tests write shares them.
CatalogHeader Header() {
  CatalogHeader header;
  header.projectIdVersion = "Game 1.0";
  header.creationDate = "2026-12-13 11:59+0000";
  return header;
}

// Indexes by context; a later message with the same context replaces an earlier one. So the size
// check after it also catches a lost or a doubled context.
std::map<std::string, CatalogMessage> ByContext(const std::vector<CatalogMessage>& messages) {
  std::map<std::string, CatalogMessage> byContext;
  for (const CatalogMessage& message : messages) byContext[message.context] = message;
  return byContext;
}

// Each test gets its own temporary directory, holding the catalogs and the tools' error file.
class GettextToolsTest : public testing::Test {
protected:
  // A failing ASSERT_TRUE returns only from this helper, so the test goes on to its next step.
  void write(const std::string& name, const std::vector<CatalogMessage>& messages) {
    const Result<std::string> bytes = WritePoCatalog(messages, Header());
    ASSERT_TRUE(bytes) << bytes.error().describe();
    WriteText(dir.file(name), *bytes);
  }
  // Runs the tool and fails the test when it does not succeed.
  void run(std::initializer_list<std::string> words) {
    // On failure the tool's error output is printed with the status.
    EXPECT_EQ(RunTool(words, dir.file("errors")), 0) << ReadText(dir.file("errors"));
  }
  // The file name is also the name used in read errors.
  Result<PoCatalog> read(const std::string& name) { return ReadPoCatalog(ReadText(dir.file(name)), name); }

  TempDir dir;
};

TEST_F(GettextToolsTest, MsgmergeOfANewerExportKeepsTheTranslations) {
  write("old.po", {Message("A.class:0", "Start game", "Начать игру"), Message("A.class:1", "Options", "Настройки"),
                   Message("B.class:0", "Exit", "Выход"), Message("B.class:1", "OK", "ОК")});
  // The newer export lost B.class:0, gained C.class:0 and has a second "OK" elsewhere.
  write("new.pot", {Message("A.class:0", "Start game"), Message("A.class:1", "Options"), Message("B.class:1", "OK"),
                    Message("C.class:0", "Volume: loud"), Message("C.class:1", "OK")});
  // --no-fuzzy-matching stops msgmerge guessing translations for new texts. So C.class:1 "OK"
  // stays untranslated, though B.class:1 "OK" has a translation, because their contexts differ.
  run({MSGMERGE, "--quiet", "--no-fuzzy-matching", "-o", dir.file("merged.po"), dir.file("old.po"),
       dir.file("new.pot")});
  // The dropped B.class:0 survives as an obsolete "#~" entry, which the reader must skip, as the
  // expected list shows.
  ASSERT_NE(ReadText(dir.file("merged.po")).find("#~ msgctxt \"B.class:0\""), std::string::npos)
      << "the dropped message stays as an obsolete one";

  const Result<PoCatalog> merged = read("merged.po");
  ASSERT_TRUE(merged) << merged.error().describe();
  // Expected in the order of new.pot, with translations carried over by matching context and text.
  EXPECT_EQ(merged->messages, (std::vector<CatalogMessage>{
                                  Message("A.class:0", "Start game", "Начать игру"),
                                  Message("A.class:1", "Options", "Настройки"), Message("B.class:1", "OK", "ОК"),
                                  Message("C.class:0", "Volume: loud"), Message("C.class:1", "OK")}));
}

TEST_F(GettextToolsTest, MsgmergeMarksAGuessFuzzy) {
  write("old.po", {Message("A.class:0", "Press any key to start", "Нажмите любую клавишу, чтобы начать")});
  write("new.pot", {Message("A.class:0", "Press any key to start!")});
  // Fuzzy matching is on here, so msgmerge takes the translation of the nearly equal old text and
  // marks it fuzzy.
  run({MSGMERGE, "--quiet", "-o", dir.file("merged.po"), dir.file("old.po"), dir.file("new.pot")});
  const Result<PoCatalog> merged = read("merged.po");
  ASSERT_TRUE(merged) << merged.error().describe();
  ASSERT_EQ(merged->messages.size(), 1u);
  EXPECT_TRUE(merged->messages[0].fuzzy);
  EXPECT_EQ(merged->messages[0].translation, "Нажмите любую клавишу, чтобы начать");
}

// A translator's catalog: msgen copies every text into its translation, then a filter (here sed
// through msgfilter, as a script or a machine translation would) rewrites some of them.
TEST_F(GettextToolsTest, ACatalogFilledByToolsReadsBackExactly) {
  write("game.pot", {Message("A.class:0", "Hello, world"), Message("A.class:1", "Game over\nPress any key"),
                     Message("A.class:2", "  Score: "), Message("B.class:0", "Say \"hi\""),
                     Message("B.class:1", "Level"), Message("B.class:2", "Back\\slash\tand tab"),
                     Message("C.class:0", "Level")});
  // msgen fills each translation with its own text, so every message starts translated as itself.
  run({MSGEN, "-o", dir.file("en.po"), dir.file("game.pot")});
  // --keep-header leaves the header entry out of the filter. The anchored ^Level$ rewrites only
  // translations that are exactly "Level", here B.class:1 and C.class:0.
  run({MSGFILTER, "--keep-header", "-i", dir.file("en.po"), "-o", dir.file("ru.po"), "sed", "-e",
       "s/Hello, world/Привет, мир/", "-e", "s/Game over/Игра окончена/", "-e", "s/Score/得分/", "-e",
       "s/\"hi\"/\"привет\"/", "-e", "s/^Level$/Επίπεδο/"});
  // msgfmt --check must accept the filtered catalog before it is read.
  run({MSGFMT, "--check", "-o", "/dev/null", dir.file("ru.po")});

  const Result<PoCatalog> ru = read("ru.po");
  ASSERT_TRUE(ru) << ru.error().describe();
  const auto byContext = ByContext(ru->messages);
  // All seven must survive, including the two "Level" texts under different contexts.
  ASSERT_EQ(byContext.size(), 7u);
  EXPECT_EQ(byContext.at("A.class:0").translation, "Привет, мир");
  EXPECT_EQ(byContext.at("A.class:1").translation, "Игра окончена\nPress any key");
  EXPECT_EQ(byContext.at("A.class:2").translation, "  得分: ");
  EXPECT_EQ(byContext.at("B.class:0").translation, "Say \"привет\"");
  EXPECT_EQ(byContext.at("B.class:1").translation, "Επίπεδο");
  // B.class:2 matched no expression, so its backslash and tab passed through both tools unchanged.
  EXPECT_EQ(byContext.at("B.class:2").translation, "Back\\slash\tand tab");
  EXPECT_EQ(byContext.at("C.class:0").translation, "Επίπεδο");
  // Only translations were filtered; the source keeps "Score".
  EXPECT_EQ(byContext.at("A.class:2").source, "  Score: ");
  EXPECT_EQ(byContext.at("A.class:1").extractedComments, std::vector<std::string>{"kind: text"});
  EXPECT_EQ(byContext.at("A.class:1").references, std::vector<std::string>{"A.class:run"});
}

// Escapes that other tools may write stand for their bytes; an escaped zero in a comment or in an
// obsolete message does not matter, as neither is read.
TEST_F(GettextToolsTest, OctalAndHexEscapesReadAsTheirBytes) {
  // \101 and \x42 give A and B, \xd0\x96 gives two bytes, and \a and \7 both give the bell.
  // \x4a\x4B give J and K, with hex digits in either case.
  const std::string catalog =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "# note: \\0 here is no escape\n"
      "msgctxt \"A.class:0\"\nmsgid \"\\101\\x42\\xd0\\x96\\a\"\nmsgstr \"\\x4a\\x4B\\7\"\n\n"
      "#~ msgctxt \"Old\"\n#~ msgid \"gone\\0\"\n#~ msgstr \"\"\n";
  const Result<PoCatalog> read = ReadPoCatalog(catalog, "game.po");
  ASSERT_TRUE(read) << read.error().describe();
  ASSERT_EQ(read->messages.size(), 1u);
  EXPECT_EQ(read->messages[0].source, "AB\xD0\x96\a");
  EXPECT_EQ(read->messages[0].translation, "JK\a");
}

// gettext's own writer drops the mark from an untranslated message; reading agrees with it.
TEST_F(GettextToolsTest, AFuzzyMarkWithoutATranslationReadsAsUntranslated) {
  // Only the second entry has a translation, so only it keeps its fuzzy mark.
  const std::string catalog =
      "#, fuzzy\nmsgctxt \"A.class:0\"\nmsgid \"Start\"\nmsgstr \"\"\n\n"
      "#, fuzzy\nmsgctxt \"A.class:1\"\nmsgid \"Stop\"\nmsgstr \"Стоп\"\n";
  const Result<PoCatalog> read = ReadPoCatalog(catalog, "game.po");
  ASSERT_TRUE(read) << read.error().describe();
  ASSERT_EQ(read->messages.size(), 2u);
  EXPECT_FALSE(read->messages[0].fuzzy);
  EXPECT_TRUE(read->messages[1].fuzzy);
}

// Editors on Windows write CR LF line ends and a byte-order mark.
TEST_F(GettextToolsTest, WindowsLineEndsAndAByteOrderMarkRead) {
  const Result<std::string> bytes = WritePoCatalog(
      std::vector<CatalogMessage>{Message("A.class:0", "Two\nlines", "Две\nстроки")}, Header());
  ASSERT_TRUE(bytes) << bytes.error().describe();
  std::string windows = "\xEF\xBB\xBF";
  // Every line end becomes CR LF. The line break inside the text is written as a \n escape, so it
  // is untouched and the texts must read back unchanged.
  for (char c : *bytes) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Result<PoCatalog> read = ReadPoCatalog(windows, "game.po");
  ASSERT_TRUE(read) << read.error().describe();
  EXPECT_EQ(read->messages, std::vector<CatalogMessage>{Message("A.class:0", "Two\nlines", "Две\nстроки")});
  // The header's fields are read as well, despite the mark before its first line.
  EXPECT_EQ(read->header.projectIdVersion, "Game 1.0");
}
}  // namespace
