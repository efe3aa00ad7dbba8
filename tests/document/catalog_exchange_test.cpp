/*
 * Tests the conversion between an opened Document and gettext catalogs. ExportCatalog turns units
 * into messages keyed by file and position. ImportCatalog turns messages back into edits and a
 * report of what was applied, skipped or unusable. SaveCatalog and LoadCatalog write and read PO
 * files. The fixture builds one class from raw constant-pool bytes, opens it, and marks the first
 * literal technical and the second text. Imports only return edits, so a test applies them with
 * Document::apply to see the effect; later tests also run msgfmt and javac.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "catalog/catalog_test_support.h"
#include "classfile/class_bytes.h"
#include "document/catalog_exchange.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace {
// A lone class with the literals "Start", "Start" and "a<U+0000>b", the first technical.
class CatalogExchangeTest : public testing::Test {
protected:
  void SetUp() override {
    ClassBytes b;
    // Three String constants, each pointing at its own UTF-8 entry. The third is written byte by
    // byte because the class file spells the NUL character as C0 80.
    b.header(7).utf8("Start").string(1).utf8("Start").string(3).u1(1).u2(4).raw({'a', 0xC0, 0x80, 'b'}).string(5);
    std::filesystem::create_directories(dir.file("sub"));
    WriteFileBytes(path, b.classInfo().noMembers().u2(0).bytes);
    Result<std::unique_ptr<Document>> opened = Document::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.error().describe();
    document = std::move(*opened);
    // The two equal "Start" literals stay separate units, at positions 0 and 1, with the NUL text
    // at 2.
    ASSERT_EQ(document->parts().front().units.size(), 3u);
    // The kinds are given outright, so the tests do not depend on how a lone literal would be
    // classified.
    apply({Edit::KindGiven({0, 0}, Kind::Technical), Edit::KindGiven({0, 1}, Kind::Text)});
  }

  void apply(const std::vector<Edit>& edits) { document->apply(edits); }
  // Dereferences without a check; only positions 0 to 2 exist.
  const TextUnit& unit(std::size_t position) const { return *document->unit({0, position}); }

  static std::vector<std::string> Contexts(const std::vector<CatalogMessage>& messages) {
    std::vector<std::string> contexts;
    for (const CatalogMessage& message : messages) contexts.push_back(message.context);
    return contexts;
  }

  CatalogMessage Message(const std::string& context, const std::string& source, const std::string& translation,
                         bool fuzzy = false) {
    // Only context, source, translation and fuzzy matter to these tests; the other fields are left
    // empty.
    return {context, source, translation, {}, {}, fuzzy, {}};
  }

  TempDir dir;
  const std::string path = dir.file("sub/Menu.class");
  std::unique_ptr<Document> document;
};

TEST_F(CatalogExchangeTest, ExportKeepsIdenticalTextsApartAndLeavesOutWhatACatalogCannotCarry) {
  apply({Edit::Translation({0, 1}, u"Начать")});
  const Result<CatalogExport> exported = ExportCatalog(*document, {});
  ASSERT_TRUE(exported.ok());
  const CatalogExport& plain = *exported;
  // Position 0 is technical and left out by default. Position 2 holds a NUL that a PO message
  // cannot carry, so it is reported in `uncarried` instead.
  EXPECT_EQ(Contexts(plain.messages), (std::vector<std::string>{"Menu.class:1"}));
  EXPECT_EQ(plain.uncarried, (std::vector<std::string>{"Menu.class:2"}));
  EXPECT_EQ(plain.messages[0].source, "Start");
  // Translations are exported only when asked for, so position 1's message has an empty
  // translation although the unit is translated.
  EXPECT_EQ(plain.messages[0].translation, "");
  EXPECT_EQ(plain.messages[0].extractedComments, (std::vector<std::string>{"kind: text"}));

  // {true, true} sets allKinds and translations, as the designated initializers in later tests
  // name them.
  const Result<CatalogExport> all = ExportCatalog(*document, {true, true});
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(Contexts(all->messages), (std::vector<std::string>{"Menu.class:0", "Menu.class:1"}));
  EXPECT_EQ(all->messages[0].extractedComments, (std::vector<std::string>{"kind: technical"}));
  EXPECT_EQ(all->messages[1].translation, "Начать");
}

// The kind given decides: a technical literal marked as text is exported, a text marked technical
// is not.
TEST_F(CatalogExchangeTest, ExportFollowsTheKindsTheUserGave) {
  apply({Edit::KindGiven({0, 0}, Kind::Text), Edit::KindGiven({0, 1}, Kind::Technical)});
  const Result<CatalogExport> exported = ExportCatalog(*document, {});
  ASSERT_TRUE(exported.ok());
  EXPECT_EQ(Contexts(exported->messages), (std::vector<std::string>{"Menu.class:0"}));
  ASSERT_FALSE(exported->messages.empty());
  EXPECT_EQ(exported->messages[0].extractedComments, (std::vector<std::string>{"kind: text"}));
}

// Technical and debug literals are not to translate: only --all offers them, with their kind.
TEST_F(CatalogExchangeTest, ExportOffersEachKindAsItIsToTranslate) {
  const struct {
    Kind kind;
    bool offered;
  } rows[] = {{Kind::Text, true}, {Kind::Unknown, true}, {Kind::Technical, false}, {Kind::Debug, false}};
  for (const auto& row : rows) {
    const std::string name(KindName(row.kind));
    SCOPED_TRACE(name);
    // Each row changes only position 1, so position 0 stays technical and appears only with
    // allKinds.
    apply({Edit::KindGiven({0, 1}, row.kind)});
    const Result<CatalogExport> exported = ExportCatalog(*document, {});
    ASSERT_TRUE(exported.ok());
    const std::vector<std::string> offered = row.offered ? std::vector<std::string>{"Menu.class:1"} : std::vector<std::string>{};
    EXPECT_EQ(Contexts(exported->messages), offered);
    const Result<CatalogExport> all = ExportCatalog(*document, {.allKinds = true});
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(Contexts(all->messages), (std::vector<std::string>{"Menu.class:0", "Menu.class:1"}));
    EXPECT_EQ(all->messages[1].extractedComments, (std::vector<std::string>{"kind: " + name}));
  }
}

// A fuzzy message gives a translation to review, unless fuzzy ones are skipped.
TEST_F(CatalogExchangeTest, ImportGivesEditsByContextAndCountsWhatItSkips) {
  PoCatalog catalog;
  // The exact match at 1 applies, and the fuzzy one at 0 applies too but to review, giving three
  // edits. The empty message is skipped. Context 9, the other class, and position 2 with a
  // differing source are all mismatched.
  catalog.messages = {Message("Menu.class:1", "Start", "Начать"), Message("Menu.class:0", "Start", "Старт", true),
                      Message("Menu.class:0", "Start", ""),       Message("Menu.class:9", "Start", "x"),
                      Message("Other.class:1", "Start", "x"),     Message("Menu.class:2", "ab", "x")};
  const ImportReport report = ImportCatalog(*document, catalog, {});
  EXPECT_EQ(report.applied, 2u);
  EXPECT_EQ(report.toReview, 1u);
  ASSERT_EQ(report.edits.size(), 3u);
  EXPECT_EQ(report.edits[0].place, (UnitPlace{0, 1}));
  EXPECT_EQ(std::get<std::u16string>(report.edits[0].change), u"Начать");
  EXPECT_EQ(report.skippedFuzzy, 0u);
  EXPECT_EQ(report.skippedEmpty, 1u);
  EXPECT_EQ(report.mismatched.size(), 3u);
  EXPECT_TRUE(report.lossy.empty());
  EXPECT_FALSE(unit(1).translated()) << "the import itself changes nothing";
  apply(report.edits);
  EXPECT_EQ(unit(0).translation, u"Старт");
  EXPECT_TRUE(unit(0).needsReview);
  EXPECT_EQ(unit(1).translation, u"Начать");
  EXPECT_FALSE(unit(1).needsReview);
  EXPECT_EQ(unit(2).translation, u"");
  EXPECT_TRUE(document->modified());

  // The same message, no longer fuzzy, confirms the translation there.
  catalog.messages = {Message("Menu.class:0", "Start", "Старт"), Message("Menu.class:1", "Start", "Go", true)};
  // With skipFuzzy, the fuzzy message for 1 is counted and dropped. The plain one for 0 equals the
  // translation already there, so its only edit is Review::Done.
  const ImportReport skipping = ImportCatalog(*document, catalog, {.keptSideFiles = {}, .readBack = false, .skipFuzzy = true});
  EXPECT_EQ(skipping.skippedFuzzy, 1u);
  ASSERT_EQ(skipping.edits.size(), 1u);
  EXPECT_EQ(std::get<Review>(skipping.edits[0].change), Review::Done);
  apply(skipping.edits);
  EXPECT_TRUE(unit(0).done());
}

TEST_F(CatalogExchangeTest, ExportMarksTranslationsToReviewFuzzy) {
  // A translation needing review exports as fuzzy; marking it done clears the flag on the next
  // export.
  apply({Edit::Translation({0, 1}, u"Начать"), Edit::ReviewState({0, 1}, Review::Needed)});
  const Result<CatalogExport> exported = ExportCatalog(*document, {.allKinds = false, .translations = true});
  ASSERT_TRUE(exported.ok());
  ASSERT_EQ(exported->messages.size(), 1u);
  EXPECT_TRUE(exported->messages[0].fuzzy);
  apply({Edit::ReviewState({0, 1}, Review::Done)});
  EXPECT_FALSE(ExportCatalog(*document, {.allKinds = false, .translations = true})->messages[0].fuzzy);
}

// By text: one message for both "Start"s of a kind, and its translation back to each literal of
// that text that is not technical.
TEST_F(CatalogExchangeTest, ByTextOneMessagePerTextAndBackToEveryPlaceNotTechnical) {
  // Both literals are now text with the same source, so by-text export merges them into one
  // message. Its context is the kind name and its comments list each place.
  apply({Edit::KindGiven({0, 0}, Kind::Text)});
  const Result<CatalogExport> exported = ExportCatalog(*document, {.allKinds = false, .translations = false, .byText = true});
  ASSERT_TRUE(exported.ok());
  ASSERT_EQ(exported->messages.size(), 1u);
  const CatalogMessage& message = exported->messages[0];
  EXPECT_EQ(message.context, "text");
  EXPECT_EQ(message.source, "Start");
  EXPECT_EQ(message.extractedComments,
            (std::vector<std::string>{"kind: text", "at: Menu.class:0", "at: Menu.class:1"}));

  PoCatalog catalog;
  catalog.messages = {Message("text", "Start", "Старт"), Message("text", "Gone", "x")};
  // With position 0 technical, the message reaches only position 1, and "Gone" matches no literal,
  // so one is applied and one mismatched.
  apply({Edit::KindGiven({0, 0}, Kind::Technical)});
  const ImportReport technicalLeft = ImportCatalog(*document, catalog, {});
  EXPECT_EQ(technicalLeft.applied, 1u);
  EXPECT_EQ(technicalLeft.mismatched.size(), 1u);
  // A debug literal is not technical, so the same message now reaches both places.
  apply({Edit::KindGiven({0, 0}, Kind::Debug)});
  const ImportReport both = ImportCatalog(*document, catalog, {});
  EXPECT_EQ(both.applied, 2u);
  apply(both.edits);
  EXPECT_EQ(unit(0).translation, u"Старт");
  EXPECT_EQ(unit(1).translation, u"Старт");
}

// As the command line imports, keeping side files in their encodings: what Windows-1251 cannot
// hold is told, and taken as it will read back when that is asked for.
TEST_F(CatalogExchangeTest, ImportKeepingSideFilesTellsWhatWindows1251WouldLose) {
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "开始")};
  // With side files kept in Windows-1251, a translation it cannot encode is listed in `lossy` but
  // still given unchanged.
  const ImportReport told = ImportCatalog(*document, catalog, {.keptSideFiles = SideFileEncoding::Windows1251});
  ASSERT_EQ(told.lossy.size(), 1u);
  EXPECT_EQ(told.lossy[0].context, "Menu.class:1");
  EXPECT_EQ(std::get<std::u16string>(told.edits.at(0).change), u"开始");

  const ImportReport readBack =
      ImportCatalog(*document, catalog, {.keptSideFiles = SideFileEncoding::Windows1251, .readBack = true});
  // readBack gives the text as the side file would read back, one question mark per character that
  // cannot be encoded.
  EXPECT_EQ(std::get<std::u16string>(readBack.edits.at(0).change), u"??");

  const ImportReport utf8 = ImportCatalog(*document, catalog, {.keptSideFiles = SideFileEncoding::Utf8});
  EXPECT_TRUE(utf8.lossy.empty());
}

// As the window imports: nothing is lost, since a side file that cannot hold a translation in
// Windows-1251 is saved in UTF-8, the one already there too, with its other lines kept.
TEST_F(CatalogExchangeTest, ASideFileThatCannotHoldATranslationIsSavedInUtf8) {
  // The existing side file holds a non-ASCII comment line that must survive the switch to UTF-8,
  // as the last assertion checks.
  const std::string side = SideFilePath(path), before = "[data]\r\n; \xEC\xEE\xE9\r\n";
  WriteFileBytes(side, {before.begin(), before.end()});
  Result<std::unique_ptr<Document>> classic = Document::Open(path);
  ASSERT_TRUE(classic.ok());
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "开始 ✓")};
  // Default options, as the window imports: nothing counts as lossy because the side file's
  // encoding changes instead.
  const ImportReport report = ImportCatalog(**classic, catalog, {});
  EXPECT_TRUE(report.lossy.empty());
  (*classic)->apply(report.edits);
  // Applying the edits already moves the part's side file to UTF-8, before any save.
  EXPECT_EQ((*classic)->sideFileEncodingFor((*classic)->parts().front()), SideFileEncoding::Utf8);
  const Status saved = (*classic)->saveTranslations();
  ASSERT_TRUE(saved.ok()) << saved.error().describe();

  Result<std::unique_ptr<Document>> reopened = Document::Open(path);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ((*reopened)->parts().front().units[1].translation, u"开始 ✓");
  EXPECT_EQ((*reopened)->parts().front().sideFileEncoding, SideFileEncoding::Utf8);
  const std::vector<uint8_t> written = ReadFileBytes(side);
  EXPECT_NE(std::string(written.begin(), written.end()).find("; мой"), std::string::npos)
      << "the other lines are kept, in UTF-8";
}

// The program `name` as the shell would find it, or empty when it is not installed.
std::string FindOnPath(const std::string& name) {
  // An unset PATH yields no folders to search; an empty entry means the current folder, as the
  // shell treats it.
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
    // X_OK accepts only a file this process may execute.
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Every text is exported with the formats gettext reads it in and no other, so msgfmt --check
// passes a catalog whose translations are the texts, and checks the placeholders of those it marks.
TEST(CatalogFormatFlagsTest, MsgfmtChecksThePlaceholdersOfTheExportedCatalog) {
  const std::string msgfmt = FindOnPath("msgfmt");
  if (msgfmt.empty()) GTEST_SKIP() << "gettext's msgfmt is not installed";
  // Each text with the exact format flags it must get: %d and %s give c-format and "{0} found"
  // gives java-format. "100%", "%b", the apostrophe form and the unclosed "{0" get none.
  const std::vector<std::pair<std::u16string, std::vector<std::string>>> rows = {
      {u"%d coins", {"c-format"}}, {u"100%", {}},  {u"%b", {}},  {u"{0} found", {"java-format"}},
      {u"It's {0}", {}},           {u"{0", {}},    {u"%s of %d", {"c-format"}}};
  TempDir dir;
  const std::string path = dir.file("Texts.class");
  ClassBytes b;
  // Two pool entries per text: the UTF-8 at 2i+1 and the String at 2i+2 that points to it. Seven
  // rows therefore give header(15).
  b.header(static_cast<uint32_t>(2 * rows.size() + 1));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    b.utf8(Utf16ToUtf8(rows[i].first)).string(static_cast<uint32_t>(2 * i + 1));
  }
  WriteFileBytes(path, b.classInfo().noMembers().u2(0).bytes);
  Result<std::unique_ptr<Document>> opened = Document::Open(path);
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  Document& document = **opened;
  std::vector<Edit> copies;
  // Each translation is its own source, so every placeholder matches and msgfmt --check passes.
  for (std::size_t i = 0; i < rows.size(); ++i) copies.push_back(Edit::Translation({0, i}, rows[i].first));
  document.apply(copies);

  const std::string po = dir.file("texts.po"), errors = dir.file("errors");
  ASSERT_TRUE(SaveCatalog(document, {.allKinds = true, .translations = true}, po).ok());
  EXPECT_EQ(RunTool({msgfmt, "--check", "-o", "/dev/null", po}, errors), 0) << ReadText(errors);
  const Result<PoCatalog> catalog = LoadCatalog(po);
  ASSERT_TRUE(catalog.ok()) << catalog.error().describe();
  ASSERT_EQ(catalog->messages.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(catalog->messages[i].formats, rows[i].second) << i;

  // A translation without the %d of its c-format source must make msgfmt report the mismatch.
  const Edit dropped = Edit::Translation({0, 0}, u"монеты");
  document.apply({&dropped, 1});
  ASSERT_TRUE(SaveCatalog(document, {.allKinds = true, .translations = true}, po).ok());
  EXPECT_NE(RunTool({msgfmt, "--check", "-o", "/dev/null", po}, errors), 0);
  EXPECT_NE(ReadText(errors).find("number of format specifications in 'msgid' and 'msgstr' does not match"),
            std::string::npos)
      << ReadText(errors);
}

TEST_F(CatalogExchangeTest, ATranslationNoClassFileCanHoldIsRefused) {
  PoCatalog catalog;
  // 70000 bytes exceed the 65535 that a class file UTF-8 entry's two-byte length can hold, so the
  // import yields no edit for it.
  catalog.messages = {Message("Menu.class:1", "Start", std::string(70000, 'x'))};
  const ImportReport report = ImportCatalog(*document, catalog, {});
  ASSERT_EQ(report.tooLong.size(), 1u);
  EXPECT_EQ(report.tooLong[0].context, "Menu.class:1");
  EXPECT_TRUE(report.edits.empty());
}
}  // namespace

namespace {
// A literal assembled into a text shows the whole in its use comment; one whose whole a catalog
// comment cannot carry (a lone surrogate) is exported without that comment, never refused.
TEST(CatalogFragmentsTest, AssembledTextsGoIntoTheUseCommentsThatCanCarryThem) {
  TempDir dir;
  const std::string source = dir.file("F.java");
  const std::string java = "class F { String f(int n) { return \"\\uD800 left \" + n + \"ok \" + n; }"
                           " void g(java.io.PrintWriter w, int n) { w.println(\"Got \" + n + \" coins\"); } }";
  WriteFileBytes(source, {java.begin(), java.end()});
  ASSERT_EQ(std::system((std::string(JAVAC) + " --release 8 -d " + dir.file("classes") + " " + source).c_str()), 0);
  Result<std::unique_ptr<Document>> opened = Document::Open(dir.file("classes/F.class"));
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  const std::string pot = dir.file("f.pot");
  // Default options export non-technical literals without translations; the save must succeed
  // despite the surrogate.
  ASSERT_TRUE(SaveCatalog(**opened, {}, pot).ok());
  const std::string written = ReadText(pot);
  EXPECT_NE(written.find("#. use: F.g \u2192 java.io.PrintWriter.println in \u201cGot {n} coins\u201d\n"), std::string::npos)
      << written;
  // f's whole never appears, yet its second literal is still exported as a message of its own.
  EXPECT_EQ(written.find("left {n}"), std::string::npos) << written;
  EXPECT_NE(written.find("msgid \"ok \""), std::string::npos) << written;
}
}  // namespace
