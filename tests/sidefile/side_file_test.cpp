#include "sidefile/side_file.h"
#include "text/cp1251.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
namespace fs = std::filesystem;

struct PathRow {
  const char* name;
  std::string classPath;
  std::string sidePath;
};

void PrintTo(const PathRow& row, std::ostream* os) { *os << row.name; }

class SideFilePathTest : public testing::TestWithParam<PathRow> {};

TEST_P(SideFilePathTest, ReplacesTheExtension) {
  EXPECT_EQ(SideFilePath(GetParam().classPath), GetParam().sidePath);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SideFilePathTest,
    testing::Values(PathRow{"Class", "/games/a/Main.class", "/games/a/Main.rus"},
                    PathRow{"Relative", "Main.class", "Main.rus"},
                    PathRow{"NoExtension", "/games/a/Main", "/games/a/Main.rus"},
                    PathRow{"DotInFolderOnly", "/games/v1.2/Main", "/games/v1.2/Main.rus"},
                    PathRow{"DotsInFolderAndName", "/games/v1.2/Main.class", "/games/v1.2/Main.rus"},
                    PathRow{"SeveralDots", "/g/a.b.class", "/g/a.b.rus"},
                    PathRow{"TrailingDot", "/g/a.", "/g/a.rus"},
                    PathRow{"DotFile", "/g/.class", "/g/.rus"},
                    PathRow{"BackslashIsPartOfTheName", "/g/x.y\\Main", "/g/x.rus"},
                    PathRow{"ColonIsPartOfTheName", "/g/c:Main", "/g/c:Main.rus"}),
    [](const auto& info) { return info.param.name; });

class SideFileTest : public testing::Test {
protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("verdalune-sidefile-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    classPath = (dir / "Main.class").string();
    sidePath = (dir / "Main.rus").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  void writeSide(const std::string& content) const { std::ofstream(sidePath, std::ios::binary) << content; }
  std::string readSide() const {
    std::ifstream in(sidePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Translations given and compared as the side file's Windows-1251 bytes.
  static ItemList Items(std::initializer_list<std::string> translations) {
    ItemList items;
    for (const auto& t : translations) items.push_back({u"text", {0, Cp1251ToUtf16(t), 0}});
    return items;
  }
  static std::vector<std::string> Translations(const ItemList& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(Utf16ToCp1251(item.record.translation));
    return result;
  }

  fs::path dir;
  std::string classPath;
  std::string sidePath;
};

TEST_F(SideFileTest, WritesOneEntryPerItem) {
  SaveTranslations(classPath, Items({"", " \xCF\xF0\xE8\r\n", ""}));
  EXPECT_EQ(readSide(), "[data]\r\n0=\r\n1=_\xCF\xF0\xE8~\xB9\r\n2=\r\n");
}

TEST_F(SideFileTest, ReadsBackWhatItWrote) {
  const std::string longValue(5000, '\xE0');
  const ItemList saved = Items({"\xCF\xF0\xE8", "", " two ", "a\r\nb", longValue, "x=y;z", "\"q\""});
  SaveTranslations(classPath, saved);
  ItemList loaded = Items({"", "", "", "", "", "", ""});
  LoadTranslations(classPath, loaded);
  EXPECT_EQ(Translations(loaded), Translations(saved));
}

TEST_F(SideFileTest, ManyItemsRoundTrip) {
  ItemList saved;
  for (int i = 0; i < 40000; ++i) saved.push_back({u"text", {i, Cp1251ToUtf16(i % 3 ? "t" + std::to_string(i) : ""), i}});
  SaveTranslations(classPath, saved);
  SaveTranslations(classPath, saved);  // in place this time
  ItemList loaded(saved.size());
  LoadTranslations(classPath, loaded);
  EXPECT_EQ(Translations(loaded), Translations(saved));
}

TEST_F(SideFileTest, ReadsByPositionAndIgnoresKeysBeyondTheList) {
  writeSide("[Data]\n0=zero\n1=\n2=_two_\n3=beyond\n");
  ItemList items = Items({"", "", ""});
  LoadTranslations(classPath, items);
  EXPECT_EQ(Translations(items), (std::vector<std::string>{"zero", "", " two "}));
}

TEST_F(SideFileTest, KeepsForeignLinesAndKeysBeyondTheList) {
  writeSide(";notes\n[other]\n0=x\n[data]\n1=old\n0=old\n5=kept\nkey=kept\n");
  SaveTranslations(classPath, Items({"new", "", "two"}));
  EXPECT_EQ(readSide(), ";notes\n[other]\n0=x\n[data]\n1=\r\n0=new\r\n5=kept\nkey=kept\n2=two\r\n");
}

TEST_F(SideFileTest, MissingFileLeavesItemsUntranslated) {
  ItemList items = Items({"", ""});
  LoadTranslations(classPath, items);
  EXPECT_EQ(Translations(items), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(fs::exists(sidePath));
}

TEST_F(SideFileTest, DirectoryInPlaceOfTheFile) {
  fs::create_directory(sidePath);
  ItemList items = Items({""});
  LoadTranslations(classPath, items);
  EXPECT_EQ(items[0].record.translation, u"");
  try {
    SaveTranslations(classPath, Items({"a"}));
    FAIL() << "no error";
  } catch (const SideFileError& e) {
    EXPECT_EQ(e.what(), "Unable to write to " + sidePath);
  }
  EXPECT_TRUE(fs::is_directory(sidePath));
}

TEST_F(SideFileTest, MissingFolder) {
  const std::string missing = (dir / "gone" / "Main.class").string();
  try {
    SaveTranslations(missing, Items({"a"}));
    FAIL() << "no error";
  } catch (const SideFileError& e) {
    EXPECT_EQ(e.what(), "Unable to write to " + (dir / "gone" / "Main.rus").string());
  }
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

// Limits the size of files this process may write, so that a write fails even for root.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
  }

private:
  rlimit saved{};
  void (*previousHandler)(int) = nullptr;
};

TEST_F(SideFileTest, FailedWriteLeavesTheOldFile) {
  const std::string old = "; mine\n[data]\n0=old\n";
  writeSide(old);
  bool failed = false;
  {
    const FileSizeLimit limit(1024);
    try {
      SaveTranslations(classPath, Items({std::string(4096, 'x')}));
    } catch (const SideFileError& e) {
      failed = e.what() == "Unable to write to " + sidePath;
    }
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(readSide(), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file was left";
}
}  // namespace
