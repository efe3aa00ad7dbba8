/*
 * Tests writing translation memories as TMX and reading them back. Entries go through WriteTmx and
 * come back unchanged through ReadTmx, and entries that XML cannot carry are dropped and counted.
 * Files from other tools and the TMX 1.1 form are mapped to entries. Malformed, foreign or
 * oversized input is refused with the file and line. Each test works in its own TempDir, and
 * Described turns entries into one readable line each, so mismatches print text rather than
 * structs.
 */
#include "memory/tmx.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {
using Entries = std::vector<MemoryEntry>;

// Source and translation go through gtest's printer so that control characters and non-Latin text
// stay visible; language, game and place follow.
std::string Describe(const MemoryEntry& e) {
  return testing::PrintToString(e.source) + " -> " + testing::PrintToString(e.translation) + " [" + e.language + "] " +
         e.game + " " + e.place;
}

std::vector<std::string> Described(const Entries& entries) {
  std::vector<std::string> lines;
  for (const MemoryEntry& e : entries) lines.push_back(Describe(e));
  return lines;
}

TEST(Tmx, EveryCharacterOfAwkwardTextsComesBack) {
  TempDir dir;
  // Each text holds something XML would alter or lose: CR, CR LF, spaces and tabs at the edges,
  // markup characters, a CDATA end, a character outside the BMP, non-Latin game names, and a place
  // ending in CR.
  const Entries entries{
      {u"Line one\r\nline two\nthree\rfour", u"Строка\r\nвторая\nтри\rчетыре", "ru", "Tetris.jar", "a.class:3\r"},
      {u"\r  spaces at both ends  ", u"\tпробелы  \r", "ru", "Tetris.jar", "a.class:4"},
      {u"<b>Score</b> & \"bonus\" ]]> 'x'", u"<b>Очки</b> & «бонус» ]]>", "ru", "Game & Co.jar", "<a>.class:5"},
      {u"\U0001F3AE Play", u"\U0001F3AE Играть", "ru", "", ""},
      {u"取消", u"Отмена", "ru-RU", "游戏.jar", "b.class:0"},
  };
  const std::string file = dir.file("memory.tmx");
  Result<TmxWritten> written = WriteTmx(file, entries);
  ASSERT_TRUE(written) << written.error().describe();
  EXPECT_EQ(written->entries, entries.size());
  EXPECT_EQ(written->leftOut, 0u);

  const std::string text = ReadText(file);
  // The written file must carry the source variant tagged und, each translation tagged with its
  // own language, and the game as an x-game prop.
  for (const char* part : {"<tmx version=\"1.4\">", "creationtool=\"Verdalune\"", "srclang=\"und\"", "datatype=\"plaintext\"",
                           "segtype=\"sentence\"", "adminlang=\"en\"", "o-tmf=\"Verdalune\"",
                           "<prop type=\"x-game\">Tetris.jar</prop>", "<tuv xml:lang=\"und\">", "<tuv xml:lang=\"ru\">"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
  }

  Result<TmxContent> read = ReadTmx(file);
  ASSERT_TRUE(read) << read.error().describe();
  // The comparison is of described lines, so line breaks and edge spaces must come back exactly,
  // not merely the visible text.
  EXPECT_EQ(Described(read->entries), Described(entries));
  EXPECT_TRUE(read->leftOut.empty());
}

TEST(Tmx, AnEntryXmlCannotCarryIsLeftOutAndCountedAndTheFileStaysReadable) {
  TempDir dir;
  // BEL, NUL and U+FFFF may not appear in XML 1.0 text, so three of the four entries are left out
  // and only "Fine" is written.
  const Entries entries{{u"Bell\a", u"Звонок", "ru", "", ""},
                        {u"Fine", u"Хорошо", "ru", "", ""},
                        {u"Nul", std::u16string(u"Нуль\0", 5), "ru", "", ""},
                        {u"Not a character \xFFFF", u"Нет", "ru", "", ""}};
  const std::string file = dir.file("memory.tmx");
  Result<TmxWritten> written = WriteTmx(file, entries);
  ASSERT_TRUE(written) << written.error().describe();
  EXPECT_EQ(written->entries, 1u);
  EXPECT_EQ(written->leftOut, 3u);
  Result<TmxContent> read = ReadTmx(file);
  ASSERT_TRUE(read) << read.error().describe();
  // The file written around the left-out entries still parses, and it holds only the one entry.
  EXPECT_EQ(Described(read->entries), Described({entries[1]}));
}

// A file in the style of other tools: a source language of its own, in another case than the
// variants give it, several target languages, inline codes, tuids instead of places, and units
// that give nothing.
constexpr const char* kOtherToolTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
  <header creationtool="SomeTool" creationtoolversion="2" datatype="html" segtype="sentence"
          adminlang="en-us" srclang="en-US" o-tmf="x">
    <prop type="x-note">ignored</prop>
  </header>
  <body>
    <tu tuid="17" creationdate="20200101T000000Z">
      <note>a note</note>
      <tuv xml:lang="RU-ru"><seg>Счёт: <ph x="1">%d</ph> очков</seg></tuv>
      <tuv xml:lang="EN-US"><seg>Score: <ph x="1">%d</ph> points</seg></tuv>
      <tuv xml:lang="de-de"><seg>Punkte: <bpt i="1">&lt;b&gt;</bpt><hi type="x">%d</hi><ept i="1">&lt;/b&gt;</ept></seg></tuv>
    </tu>
    <tu>
      <prop type="x-place">menu.class:2</prop>
      <tuv xml:lang="en-us"><seg>Exit</seg></tuv>
      <tuv xml:lang="ru"><seg>Выход</seg></tuv>
      <tuv xml:lang="fr"><seg></seg></tuv>
      <tuv><seg>Sortie</seg></tuv>
    </tu>
    <tu tuid="19"><tuv xml:lang="en-US"><seg>Alone</seg></tuv></tu>
  </body>
</tmx>
)";

// TMX 1.1 named a variant's language with `lang`, and its source language may be any of them.
constexpr const char* kOldTmx = R"(<?xml version="1.0"?>
<tmx version="1.1"><header srclang="*all*" creationtool="old" creationtoolversion="1" datatype="plaintext"
segtype="block" adminlang="en" o-tmf="old"/><body>
<tu><tuv lang="EN"><seg>New game</seg></tuv><tuv lang="RU"><seg>Новая игра</seg></tuv></tu>
</body></tmx>
)";

TEST(Tmx, ReadsOtherToolsFilesTakingTheSourceByTheHeaderAndEachOtherVariantAsATranslation) {
  TempDir dir;
  struct Row {
    const char* name;
    const char* tmx;
    Entries entries;
    std::map<std::string, std::size_t> leftOut;
  };
  // The header's en-US picks the source variant in any case of its xml:lang. Every other variant
  // becomes a translation, with its tag normalised as in RU-ru to ru-RU. Inline codes keep only
  // their text, so a ph gives %d and a bpt gives <b>. The tuid stands as the place when no x-place
  // prop is given. The empty fr variant, the untagged variant and the unit holding only its source
  // are each counted under their own reason, and none of them fails the read. In the 1.1 row,
  // srclang *all* takes EN as the source.
  for (const Row& row :
       {Row{"1.4 from another tool", kOtherToolTmx,
            {{u"Score: %d points", u"Счёт: %d очков", "ru-RU", "", "17"},
             {u"Score: %d points", u"Punkte: <b>%d</b>", "de-DE", "", "17"},
             {u"Exit", u"Выход", "ru", "", "menu.class:2"}},
            {{"translation without a language", 1}, {"empty translation", 1}, {"unit without a translation", 1}}},
        Row{"1.1", kOldTmx, {{u"New game", u"Новая игра", "ru", "", ""}}, {}}}) {
    const std::string file = dir.file("other.tmx");
    WriteText(file, row.tmx);
    Result<TmxContent> read = ReadTmx(file);
    ASSERT_TRUE(read) << row.name << ": " << read.error().describe();
    EXPECT_EQ(Described(read->entries), Described(row.entries)) << row.name;
    EXPECT_EQ(read->leftOut, row.leftOut) << row.name;
  }
}

TEST(Tmx, AFileThatIsNotTmxIsRefusedWithItsLine) {
  TempDir dir;
  struct Row {
    const char* name;
    std::string text;
    int line;
    std::string reason;
  };
  for (const Row& row : {
           // A row with an empty reason checks only that the detail begins with the file and line,
           // so the parser's own wording is not fixed.
           Row{"not XML", "Score;Очки\n", 1, ""},
           Row{"empty", "", 1, ""},
           Row{"an element left open", "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\">\n<body>\n<tu><tuv xml:lang=\"ru\"><seg>a</tuv>\n", 4,
               ""},
           Row{"broken after the body", "<tmx version=\"1.4\"><body/></tmx>\n\n<extra/>\n", 3, ""},
           Row{"a control character", "<tmx>\n<body><tu><tuv><seg>&#1;</seg></tuv></tu></body></tmx>", 2, ""},
           Row{"another root", "<?xml version=\"1.0\"?>\n\n<html><body/></html>", 3,
               "not a TMX file: its root element is <html>"},
       }) {
    const std::string file = dir.file("bad.tmx");
    WriteText(file, row.text);
    Result<TmxContent> read = ReadTmx(file);
    ASSERT_FALSE(read) << row.name;
    // The message names the file, and the detail begins with "file:line: ".
    EXPECT_EQ(read.error().message, "Unable to read the TMX file " + file) << row.name;
    const std::string where = file + ":" + std::to_string(row.line) + ": ";
    EXPECT_EQ(read.error().detail.substr(0, where.size()), where) << row.name << ": " << read.error().detail;
    if (!row.reason.empty()) {
      EXPECT_EQ(read.error().detail, where + row.reason) << row.name;
    }
  }
}

// Wraps inner in levels of hi elements: Nested(2, "x") is "<hi><hi>x</hi></hi>".
std::string Nested(int levels, std::string_view inner) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<hi>";
  text += inner;
  for (int i = 0; i < levels; ++i) text += "</hi>";
  return text;
}

// Builds a tu start tag with count distinct attributes a0="v", a1="v" and so on.
std::string WithAttributes(int count) {
  std::string text = "<tu";
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"v\"";
  return text + ">";
}

std::string OneUnit(const std::string& unitStart, const std::string& source) {
  return "<tmx version=\"1.4\"><header srclang=\"en\"/>\n<body>\n" + unitStart + "<tuv xml:lang=\"en\"><seg>" + source +
         "</seg></tuv><tuv xml:lang=\"ru\"><seg>Да</seg></tuv></tu>\n</body></tmx>\n";
}

// A hostile file must be refused quickly, not crash the reader by recursion nor keep it busy for
// minutes; markup and attributes up to the limits are read as usual.
TEST(Tmx, MarkupNestedTooDeepAndElementsWithTooManyAttributesAreRefusedWithTheirLine) {
  TempDir dir;
  const std::string file = dir.file("hostile.tmx");
  struct Row {
    const char* name;
    std::string text;
    std::string reason;  // empty: read
  };
  for (const Row& row : {
           // At 1000 levels the unit is read and at 1001 it is refused. The rows at 100000 levels
           // and 200000 attributes check that the same refusal holds far past the limit.
           Row{"markup at the deepest allowed", OneUnit("<tu>", Nested(1000, "Yes")), ""},
           Row{"markup one level deeper", OneUnit("<tu>", Nested(1001, "Yes")),
               "inline markup nested deeper than 1000 levels"},
           Row{"markup nested a hundred thousand deep", OneUnit("<tu>", Nested(100000, "Yes")),
               "inline markup nested deeper than 1000 levels"},
           Row{"attributes at the most allowed", OneUnit(WithAttributes(1000), "Yes"), ""},
           Row{"one attribute too many", OneUnit(WithAttributes(1001), "Yes"), "an element with more than 1000 attributes"},
           Row{"two hundred thousand attributes", OneUnit(WithAttributes(200000), "Yes"),
               "an element with more than 1000 attributes"},
       }) {
    WriteText(file, row.text);
    Result<TmxContent> read = ReadTmx(file);
    if (row.reason.empty()) {
      ASSERT_TRUE(read) << row.name << ": " << read.error().describe();
      ASSERT_EQ(read->entries.size(), 1u) << row.name;
      EXPECT_EQ(read->entries[0].source, u"Yes") << row.name;
    } else {
      ASSERT_FALSE(read) << row.name;
      EXPECT_EQ(read.error().detail, file + ":3: " + row.reason) << row.name;
    }
  }
}

// In UTF-16 every other byte is zero: the attributes are counted in characters.
TEST(Tmx, AUtf16FileIsReadAndItsCrowdedElementsRefusedToo) {
  TempDir dir;
  const std::string file = dir.file("wide.tmx");
  // Builds little-endian UTF-16 with a byte order mark, each ASCII byte followed by a zero byte.
  const auto utf16 = [](const std::string& ascii) {
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (char c : ascii) bytes.insert(bytes.end(), {static_cast<uint8_t>(c), 0});
    return bytes;
  };
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
  WriteFileBytes(file, utf16(declaration + OneUnit("<tu>", "Yes")));
  Result<TmxContent> read = ReadTmx(file);
  ASSERT_TRUE(read) << read.error().describe();
  ASSERT_EQ(read->entries.size(), 1u);
  EXPECT_EQ(read->entries[0].source, u"Yes");

  WriteFileBytes(file, utf16(declaration + OneUnit(WithAttributes(1001), "Yes")));
  read = ReadTmx(file);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().detail, file + ":3: an element with more than 1000 attributes");
}

// Attribute-like text outside start tags counts for nothing.
TEST(Tmx, EqualsSignsInTextCommentsAndValuesAreNotAttributes) {
  TempDir dir;
  const std::string file = dir.file("equals.tmx");
  // Places 3000 equals signs in an entity value, a comment, an attribute value, plain text and
  // CDATA. The unit's start tag still has only its one tuid attribute, so nothing nears the limit.
  const std::string many(3000, '=');
  WriteText(file, "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [<!ENTITY e \"" + many + "\">]>\n<!-- " + many + " -->\n" +
                      OneUnit("<tu tuid=\"" + many + "\">", many + "<![CDATA[" + many + "]]>&e;"));
  Result<TmxContent> read = ReadTmx(file);
  ASSERT_TRUE(read) << read.error().describe();
  ASSERT_EQ(read->entries.size(), 1u);
  // The plain text, the CDATA and the expanded entity give 3000 characters each.
  EXPECT_EQ(read->entries[0].source.size(), 3 * many.size());
}

TEST(Tmx, AFileThatCannotBeWrittenIsAnError) {
  TempDir dir;
  // The folder missing does not exist and WriteTmx does not create it, so the write fails.
  const std::string file = dir.file("missing/memory.tmx");
  Result<TmxWritten> written = WriteTmx(file, Entries{{u"a", u"б", "ru", "", ""}});
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message, "Unable to write to " + file);
}
}  // namespace
