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
    DocumentClass& part = document->classes().front();
    ASSERT_EQ(part.items.size(), 3u);
    ASSERT_EQ(part.usage.literals.size(), 3u);
    part.usage.literals[0].kind = Kind::Technical;
    part.usage.literals[1].kind = Kind::Text;
  }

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
  document->classes().front().items[1].record.translation = u"Начать";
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

// The kind the user gave decides, as the one found does: a technical literal marked as text is
// exported, a text marked technical is not.
TEST_F(CatalogExchangeTest, ExportFollowsTheKindsTheUserGave) {
  DocumentClass& part = document->classes().front();
  part.kindOverrides = {Kind::Text, Kind::Technical, std::nullopt};
  const Result<CatalogExport> exported = ExportCatalog(*document, {});
  ASSERT_TRUE(exported.ok());
  EXPECT_EQ(Contexts(exported->messages), (std::vector<std::string>{"Menu.class:0"}));
  ASSERT_FALSE(exported->messages.empty());
  EXPECT_EQ(exported->messages[0].extractedComments, (std::vector<std::string>{"kind: text"}));
}

TEST_F(CatalogExchangeTest, ImportAppliesByContextAndCountsWhatItSkips) {
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "Начать"), Message("Menu.class:0", "Start", "Старт", true),
                      Message("Menu.class:0", "Start", ""),       Message("Menu.class:9", "Start", "x"),
                      Message("Other.class:1", "Start", "x"),     Message("Menu.class:2", "ab", "x")};
  const ImportReport report = ImportCatalog(*document, catalog, {.newSideFiles = SideFileEncoding::Utf8});
  EXPECT_EQ(report.applied, 1u);
  ASSERT_EQ(report.changed.size(), 1u);
  EXPECT_EQ(report.changed[0].part, 0u);
  EXPECT_EQ(report.changed[0].position, 1u);
  EXPECT_EQ(report.changed[0].previous, u"");
  EXPECT_EQ(report.skippedFuzzy, 1u);
  EXPECT_EQ(report.skippedEmpty, 1u);
  EXPECT_EQ(report.mismatched.size(), 3u);
  EXPECT_TRUE(report.lossy.empty());
  const ItemList& items = document->classes().front().items;
  EXPECT_EQ(items[0].record.translation, u"");
  EXPECT_EQ(items[1].record.translation, u"Начать");
  EXPECT_EQ(items[2].record.translation, u"");
  EXPECT_TRUE(document->modified());
}

TEST_F(CatalogExchangeTest, ImportTellsWhatANewWindows1251SideFileWouldLoseAndWritesItThatWay) {
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "开始")};
  const ImportReport report = ImportCatalog(*document, catalog, {});
  ASSERT_EQ(report.lossy.size(), 1u);
  EXPECT_EQ(report.lossy[0].context, "Menu.class:1");
  ASSERT_TRUE(document->saveTranslations().ok());
  Result<std::unique_ptr<Document>> reopened = Document::Open(path);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ((*reopened)->classes().front().items[1].record.translation, u"??");

  // Without side files nothing is checked and no side file is set up.
  Result<std::unique_ptr<Document>> direct = Document::Open(path);
  ASSERT_TRUE(direct.ok());
  (*direct)->classes().front().items[1].record.translation.clear();
  const ImportReport straight = ImportCatalog(**direct, catalog, {.sideFiles = false, .newSideFiles = std::nullopt});
  EXPECT_EQ(straight.applied, 1u);
  EXPECT_TRUE(straight.lossy.empty());
}

// As the window imports: an existing Windows-1251 side file is told of; a new one is left to the
// save, which keeps the text in UTF-8.
TEST_F(CatalogExchangeTest, ImportLeavingNewSideFilesToTheSaveLosesNothing) {
  PoCatalog catalog;
  catalog.messages = {Message("Menu.class:1", "Start", "开始")};
  const ImportOptions leftToTheSave{.sideFiles = true, .newSideFiles = std::nullopt};
  const ImportReport report = ImportCatalog(*document, catalog, leftToTheSave);
  EXPECT_TRUE(report.lossy.empty());
  ASSERT_TRUE(document->saveTranslations().ok());
  Result<std::unique_ptr<Document>> reopened = Document::Open(path);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ((*reopened)->classes().front().items[1].record.translation, u"开始");

  ASSERT_TRUE(SaveTranslations(SideFilePath(path), (*reopened)->classes().front().items, SideFileEncoding::Windows1251)
                  .ok());
  Result<std::unique_ptr<Document>> classic = Document::Open(path);
  ASSERT_TRUE(classic.ok());
  const ImportReport told = ImportCatalog(**classic, catalog, leftToTheSave);
  ASSERT_EQ(told.lossy.size(), 1u);
  EXPECT_EQ(told.lossy[0].context, "Menu.class:1");
}
}  // namespace
