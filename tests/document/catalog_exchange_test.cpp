#include <gtest/gtest.h>

#include <filesystem>

#include "classfile/class_bytes.h"
#include "document/catalog_exchange.h"
#include "support/temp_dir.h"

namespace {
// A lone class with the literals "Start", "Start" and "a<U+0000>b", the first technical.
class CatalogExchangeTest : public testing::Test {
protected:
  void SetUp() override {
    ClassBytes b;
    b.header(7).utf8("Start").string(1).utf8("Start").string(3).u1(1).u2(4).raw({'a', 0xC0, 0x80, 'b'}).string(5);
    std::filesystem::create_directories(dir.file("sub"));
    WriteFileBytes(path, b.classInfo().noMembers().u2(0).bytes);
    Result<std::unique_ptr<Document>> opened = Document::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.error().describe();
    document = std::move(*opened);
    ASSERT_EQ(document->parts().front().units.size(), 3u);
    apply({Edit::KindGiven({0, 0}, Kind::Technical), Edit::KindGiven({0, 1}, Kind::Text)});
  }

  void apply(const std::vector<Edit>& edits) { document->apply(edits); }
  const TextUnit& unit(std::size_t position) const { return *document->unit({0, position}); }

  static std::vector<std::string> Contexts(const std::vector<CatalogMessage>& messages) {
    std::vector<std::string> contexts;
    for (const CatalogMessage& message : messages) contexts.push_back(message.context);
    return contexts;
  }

  CatalogMessage Message(const std::string& context, const std::string& source, const std::string& translation,
                         bool fuzzy = false) {
    return {context, source, translation, {}, {}, fuzzy};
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
  EXPECT_EQ(Contexts(plain.messages), (std::vector<std::string>{"Menu.class:1"}));
  EXPECT_EQ(plain.uncarried, (std::vector<std::string>{"Menu.class:2"}));
  EXPECT_EQ(plain.messages[0].source, "Start");
  EXPECT_EQ(plain.messages[0].translation, "");
  EXPECT_EQ(plain.messages[0].extractedComments, (std::vector<std::string>{"kind: text"}));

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

TEST_F(CatalogExchangeTest, ImportGivesEditsByContextAndCountsWhatItSkips) {
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "Начать"), Message("Menu.class:0", "Start", "Старт", true),
                      Message("Menu.class:0", "Start", ""),       Message("Menu.class:9", "Start", "x"),
                      Message("Other.class:1", "Start", "x"),     Message("Menu.class:2", "ab", "x")};
  const ImportReport report = ImportCatalog(*document, catalog, {});
  EXPECT_EQ(report.applied, 1u);
  ASSERT_EQ(report.edits.size(), 1u);
  EXPECT_EQ(report.edits[0].place, (UnitPlace{0, 1}));
  EXPECT_EQ(std::get<std::u16string>(report.edits[0].change), u"Начать");
  EXPECT_EQ(report.skippedFuzzy, 1u);
  EXPECT_EQ(report.skippedEmpty, 1u);
  EXPECT_EQ(report.mismatched.size(), 3u);
  EXPECT_TRUE(report.lossy.empty());
  EXPECT_FALSE(unit(1).translated()) << "the import itself changes nothing";
  apply(report.edits);
  EXPECT_EQ(unit(0).translation, u"");
  EXPECT_EQ(unit(1).translation, u"Начать");
  EXPECT_EQ(unit(2).translation, u"");
  EXPECT_TRUE(document->modified());
}

// As the command line imports, keeping side files in their encodings: what Windows-1251 cannot
// hold is told, and taken as it will read back when that is asked for.
TEST_F(CatalogExchangeTest, ImportKeepingSideFilesTellsWhatWindows1251WouldLose) {
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "开始")};
  const ImportReport told = ImportCatalog(*document, catalog, {.keptSideFiles = SideFileEncoding::Windows1251});
  ASSERT_EQ(told.lossy.size(), 1u);
  EXPECT_EQ(told.lossy[0].context, "Menu.class:1");
  EXPECT_EQ(std::get<std::u16string>(told.edits.at(0).change), u"开始");

  const ImportReport readBack =
      ImportCatalog(*document, catalog, {.keptSideFiles = SideFileEncoding::Windows1251, .readBack = true});
  EXPECT_EQ(std::get<std::u16string>(readBack.edits.at(0).change), u"??");

  const ImportReport utf8 = ImportCatalog(*document, catalog, {.keptSideFiles = SideFileEncoding::Utf8});
  EXPECT_TRUE(utf8.lossy.empty());
}

// As the window imports: nothing is lost, since a side file that cannot hold a translation in
// Windows-1251 is saved in UTF-8, the one already there too, with its other lines kept.
TEST_F(CatalogExchangeTest, ASideFileThatCannotHoldATranslationIsSavedInUtf8) {
  const std::string side = SideFilePath(path), before = "[data]\r\n; \xEC\xEE\xE9\r\n";
  WriteFileBytes(side, {before.begin(), before.end()});
  Result<std::unique_ptr<Document>> classic = Document::Open(path);
  ASSERT_TRUE(classic.ok());
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "开始 ✓")};
  const ImportReport report = ImportCatalog(**classic, catalog, {});
  EXPECT_TRUE(report.lossy.empty());
  (*classic)->apply(report.edits);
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

TEST_F(CatalogExchangeTest, ATranslationNoClassFileCanHoldIsRefused) {
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", std::string(70000, 'x'))};
  const ImportReport report = ImportCatalog(*document, catalog, {});
  ASSERT_EQ(report.tooLong.size(), 1u);
  EXPECT_EQ(report.tooLong[0].context, "Menu.class:1");
  EXPECT_TRUE(report.edits.empty());
}
}  // namespace
