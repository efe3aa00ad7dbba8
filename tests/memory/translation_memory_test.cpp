/*
 * Tests the SQLite-backed translation memory. It covers how added entries are merged, replaced or
 * kept as alternatives, and the order and similarity figures of suggestions. It also covers
 * language tag matching, edge and line-break handling, and the memory file itself: its location,
 * folder mode, migration from the first schema, and refusal of foreign, newer or damaged files.
 * MemoryTest opens a fresh memory in a temporary folder before each test and can reopen it to see
 * what persisted; Offers flattens suggestions into comparable rows.
 */
#include "memory/translation_memory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "support/temp_dir.h"

namespace {
// Every entry made here has the game Game.jar, so entries differ only by text, translation, place
// and language, which defaults to ru.
MemoryEntry Entry(std::u16string source, std::u16string translation, std::string place, std::string language = "ru") {
  return {std::move(source), std::move(translation), std::move(language), "Game.jar", std::move(place)};
}

// What a suggestion says, in one comparable line.
struct Offer {
  int similarity;
  std::u16string translation;
  std::string place;
  // The defaulted comparison compares all three fields, so EXPECT_EQ on vectors of offers checks
  // figure, translation and place together.
  bool operator==(const Offer&) const = default;
};

void PrintTo(const Offer& offer, std::ostream* os) {
  *os << offer.similarity << "% " << testing::PrintToString(offer.translation) << " at " << offer.place;
}

class MemoryTest : public testing::Test {
protected:
  void SetUp() override { Reopen(); }

  // Releases the current memory before opening the same path again, so a reopen sees only what was
  // stored in the file.
  void Reopen() {
    memory.reset();
    Result<std::unique_ptr<TranslationMemory>> opened = TranslationMemory::Open(path);
    ASSERT_TRUE(opened) << opened.error().describe();
    memory = std::move(*opened);
  }

  void Add(std::initializer_list<MemoryEntry> entries) {
    const Result<MemoryAdded> added = memory->add(std::vector<MemoryEntry>(entries));
    ASSERT_TRUE(added) << added.error().describe();
  }

  // Returns up to count suggestions for the language, three by default.
  std::vector<Offer> Offers(std::u16string_view source, std::string_view language = "ru", std::size_t count = 3) {
    std::vector<Offer> offers;
    for (const Suggestion& s : memory->suggestions(source, language, count)) {
      offers.push_back({s.similarity, s.translation, s.place});
    }
    return offers;
  }

  TempDir dir;
  // Neither folder exists yet: Open has to create both, and the private folder test checks their
  // mode.
  const std::string path = dir.file("data/verdalune/memory.sqlite");
  std::unique_ptr<TranslationMemory> memory;
};

TEST_F(MemoryTest, AddsOnceReplacesARetranslatedPlaceAndNeverKeepsAnEmptyTranslation) {
  // The empty translation is dropped and the repeated add merges into the first, which leaves one
  // entry.
  Add({Entry(u"Start game", u"Начать игру", "a.class:1"), Entry(u"Start game", u"", "a.class:2")});
  Add({Entry(u"Start game", u"Начать игру", "a.class:1")});
  EXPECT_EQ(memory->size(), 1u);

  // The same place translated anew holds the new translation only.
  Add({Entry(u"Start game", u"Новая игра", "a.class:1")});
  EXPECT_EQ(memory->size(), 1u);
  EXPECT_EQ(Offers(u"Start game"), (std::vector<Offer>{{100, u"Новая игра", "a.class:1"}}));

  // The same translation used in a second place is one more entry but one suggestion.
  Add({Entry(u"Start game", u"Новая игра", "b.class:4")});
  EXPECT_EQ(memory->size(), 2u);
  // The same translation in two places is one suggestion showing the most recently added place,
  // and its uses count both places.
  EXPECT_EQ(Offers(u"Start game"), (std::vector<Offer>{{100, u"Новая игра", "b.class:4"}}));
  EXPECT_EQ(memory->suggestions(u"Start game", "ru").at(0).uses, 2u);

  // A text with a lone surrogate has no database form: it is passed over, the rest is added.
  Add({Entry(u"Bad \xD800", u"Плохо", "c.class:0"), Entry(u"Exit", u"Выход", "c.class:1")});
  EXPECT_EQ(memory->size(), 3u);
}

// Another tool's memory names no places: each translation of a text is kept and offered.
TEST_F(MemoryTest, KeepsAndOffersEveryTranslationOfATextWithoutPlaces) {
  const std::vector<MemoryEntry> unplaced = {{u"Back", u"Назад", "ru", "", ""}, {u"Back", u"Обратно", "ru", "", ""},
                                             {u"Back", u"Назад", "ru", "", ""}};
  const Result<MemoryAdded> first = memory->add(unplaced);
  ASSERT_TRUE(first) << first.error().describe();
  // Three entries are taken: the second Назад merges into the first and Обратно is kept as an
  // alternative, which leaves two entries.
  EXPECT_EQ(first->taken, 3u);
  EXPECT_EQ(first->merged, 1u);
  EXPECT_EQ(first->alternatives, 1u);
  EXPECT_EQ(memory->size(), 2u);
  EXPECT_EQ(Offers(u"Back"), (std::vector<Offer>{{100, u"Назад", ""}, {100, u"Обратно", ""}}));

  // A place of a game translated anew still keeps its newest translation only.
  const Result<MemoryAdded> placed = memory->add(std::vector{Entry(u"Back", u"Вернуться", "a.class:1")});
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->alternatives, 1u);
  const Result<MemoryAdded> retranslated = memory->add(std::vector{Entry(u"Back", u"Обратно", "a.class:1")});
  ASSERT_TRUE(retranslated);
  // Retranslating a.class:1 from Вернуться to Обратно replaces the old translation, so the count
  // stays at 3 and Вернуться is no longer offered. Обратно is offered once, at its newest place.
  EXPECT_EQ(retranslated->replaced, 1u);
  EXPECT_EQ(memory->size(), 3u);
  EXPECT_EQ(Offers(u"Back"), (std::vector<Offer>{{100, u"Обратно", "a.class:1"}, {100, u"Назад", ""}}));
}

struct EdgeRow {
  const char* name;
  std::u16string stored, translation, asked;
  Offer offered;
};

void PrintTo(const EdgeRow& row, std::ostream* os) { *os << row.name; }

class EdgeTest : public MemoryTest, public testing::WithParamInterface<EdgeRow> {};

// Tools that trim segments, or keep other line breaks, still give the same text.
TEST_P(EdgeTest, EdgesAndLineBreaksAreTheAskedTexts) {
  // Matching goes by the stored text's core without its edges. The asked text's edges are put
  // around the stored translation's core, and the line breaks follow the asked text. For stored
  // "\tScore: " and asked "\r\nScore:\t", the offer is "\r\nСчёт:\t".
  Add({Entry(GetParam().stored, GetParam().translation, "a.class:0")});
  EXPECT_EQ(Offers(GetParam().asked), std::vector<Offer>{GetParam().offered});
}

INSTANTIATE_TEST_SUITE_P(
    Table, EdgeTest,
    testing::Values(
        EdgeRow{"trailing space asked", u"I", u"Я", u"I ", {100, u"Я ", "a.class:0"}},
        EdgeRow{"leading space asked", u"T", u"Т", u" T", {100, u" Т", "a.class:0"}},
        EdgeRow{"edges stored, none asked", u"  Back\n", u" Назад \n", u"Back", {100, u"Назад", "a.class:0"}},
        EdgeRow{"other edges on each", u"\tScore: ", u"\tСчёт: ", u"\r\nScore:\t", {100, u"\r\nСчёт:\t", "a.class:0"}},
        EdgeRow{"line feed stored, CR LF asked", u"Line one\nline two", u"Строка раз\nстрока два",
                u"Line one\r\nline two", {100, u"Строка раз\r\nстрока два", "a.class:0"}},
        EdgeRow{"CR LF stored, line feed asked", u"A\r\nB ", u"А\r\nБ ", u"A\nB", {100, u"А\nБ", "a.class:0"}},
        // Inner spaces and punctuation are the text itself.
        EdgeRow{"inner space is no edge", u"Game over", u"Конец игры", u"Game  over", {90, u"Конец игры", "a.class:0"}},
        EdgeRow{"a full stop is no edge", u"Start", u"Старт", u"Start.", {83, u"Старт", "a.class:0"}}));

TEST_F(MemoryTest, OffersTheSameTextFirstMostRecentFirstThenTheMostAlike) {
  Add({Entry(u"Press 5 to start", u"Нажмите 5", "a.class:1")});
  Add({Entry(u"Press 5 to start", u"Жми 5", "b.class:1")});
  Add({Entry(u"Press 5 to stop", u"Нажмите 5 для остановки", "c.class:1"),
       Entry(u"Press 5 to star", u"Нажмите 5 для звезды", "d.class:1"),
       Entry(u"Press 5 to start", u"Нажмите 5", "e.class:1", "de")});
  // Exact matches come first with the most recently added first, so b before a. The rest follow by
  // similarity: star is 100*15/16 = 93 and stop needs 3 edits, 100*13/16 = 81. The de entry is
  // never offered for ru.
  EXPECT_EQ(Offers(u"Press 5 to start", "ru", 4),
            (std::vector<Offer>{{100, u"Жми 5", "b.class:1"},
                                {100, u"Нажмите 5", "a.class:1"},
                                {93, u"Нажмите 5 для звезды", "d.class:1"},
                                {81, u"Нажмите 5 для остановки", "c.class:1"}}));
  EXPECT_EQ(Offers(u"Press 5 to start", "ru", 2).size(), 2u);
  // Used again, a translation is the most recent.
  Add({Entry(u"Press 5 to start", u"Нажмите 5", "a.class:1")});
  EXPECT_EQ(Offers(u"Press 5 to start", "ru", 1), (std::vector<Offer>{{100, u"Нажмите 5", "a.class:1"}}));
}

struct MatchRow {
  const char* name;
  std::u16string stored;
  std::u16string asked;
  std::optional<int> similarity;  // nothing: not offered
};

void PrintTo(const MatchRow& row, std::ostream* os) { *os << row.name; }

class MatchTest : public MemoryTest, public testing::WithParamInterface<MatchRow> {};

TEST_P(MatchTest, OffersTextsAtLeastThreeQuartersAlike) {
  const MatchRow& row = GetParam();
  // Texts of every length around, so that a search that takes too much is seen too.
  Add({Entry(row.stored, u"перевод", "a.class:0"), Entry(u"Unrelated text of some length", u"другое", "a.class:1"),
       Entry(u"ab", u"аб", "a.class:2"), Entry(u"Q", u"К", "a.class:3")});
  const std::vector<Offer> offers = Offers(row.asked);
  if (row.similarity) {
    EXPECT_EQ(offers, (std::vector<Offer>{{*row.similarity, u"перевод", "a.class:0"}}));
  } else {
    EXPECT_EQ(offers, std::vector<Offer>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchTest,
    testing::Values(
        // 28 letters, 7 replaced: 75 %; 27 letters, 7 replaced: 74 %.
        MatchRow{"just at the threshold", u"abcdefghijklmnopqrstuvwxyz01", u"aXcXeXgXiXkXmXopqrstuvwxyz01", 75},
        MatchRow{"just below it", u"abcdefghijklmnopqrstuvwxyz0", u"aXcXeXgXiXkXmXopqrstuvwxyz0", std::nullopt},
        MatchRow{"a stored text four letters longer", u"abcdWWefghWWijkl", u"abcdefghijkl", 75},
        MatchRow{"a stored text four letters shorter", u"abcdefghijkl", u"abcdWWefghWWijkl", 75},
        // No trigram in common: found by their lengths.
        MatchRow{"short, one of four replaced", u"abcd", u"abXd", 75},
        MatchRow{"short, one of three replaced", u"abc", u"aXc", std::nullopt},
        MatchRow{"two letters, exact", u"OK", u"OK", 100}, MatchRow{"one letter, exact", u"A", u"A", 100},
        MatchRow{"two letters, case differs", u"OK", u"Ok", std::nullopt},
        MatchRow{"Chinese, exact", u"取消", u"取消", 100},
        MatchRow{"a Chinese sentence, one character changed", u"今天天气很好我们去公园散步吧", u"今天天气很好我们去花园散步吧",
                 92},
        MatchRow{"outside the BMP", u"\U0001F3AE Game over \U0001F3AE", u"\U0001F3AE Game over!\U0001F3AE", 92},
        MatchRow{"quotes in the text", u"Say \"hello\" now", u"Say \"hallo\" now", 93}));

TEST_F(MemoryTest, AmongManyTextsOfCommonTrigramsFindsTheOneAFewEditsAway) {
  // Every trigram of the text asked about but those of its number is held by thousands of texts:
  // more than a search goes through, so it seeks the rare ones.
  std::vector<MemoryEntry> entries;
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(100000 + i * 7);
    std::u16string source = u"Press the key to continue, level ";
    source.append(n.begin(), n.end());
    entries.push_back(Entry(source, u"Уровень", "a.class:" + std::to_string(i)));
  }
  entries.push_back(Entry(u"Press the key to continue, level 1X3", u"Нажмите", "b.class:0"));
  ASSERT_TRUE(memory->add(entries).ok());
  // The asked text is 36 letters with one replacement, 100*35/36 = 97, and only b.class:0 is that
  // close.
  EXPECT_EQ(Offers(u"Press the kez to continue, level 1X3", "ru", 1), (std::vector<Offer>{{97, u"Нажмите", "b.class:0"}}));
  // 100000 + 1*7 = 100007 is the source of entry i = 1, so the place is a.class:1.
  EXPECT_EQ(Offers(u"Press the key to continue, level 100007", "ru", 1),
            (std::vector<Offer>{{100, u"Уровень", "a.class:1"}}));
}

TEST_F(MemoryTest, FindsTranslationsIntoTheLanguageAskedOrARegionOfIt) {
  // Tags are stored in a normal form, so RU-ru becomes ru-RU and zh_cn becomes zh-CN.
  Add({Entry(u"Options", u"Настройки", "a.class:1", "RU-ru"), Entry(u"Options", u"选项", "a.class:1", "zh_cn"),
       Entry(u"Options", u"Optionen", "a.class:1", "de")});
  // Asking for ru finds its region ru-RU. zh-TW does not reach zh-CN, and r is no prefix of ru.
  EXPECT_EQ(Offers(u"Options", "ru"), (std::vector<Offer>{{100, u"Настройки", "a.class:1"}}));
  EXPECT_EQ(Offers(u"Options", "ru-RU"), (std::vector<Offer>{{100, u"Настройки", "a.class:1"}}));
  EXPECT_EQ(Offers(u"Options", "zh-CN"), (std::vector<Offer>{{100, u"选项", "a.class:1"}}));
  EXPECT_EQ(Offers(u"Options", "zh-TW"), std::vector<Offer>{});
  EXPECT_EQ(Offers(u"Options", "r"), std::vector<Offer>{});
  // Tags other tools write are canonical: "rus" is "ru", "iw" is "he".
  Add({Entry(u"Exit", u"Выход", "a.class:2", "rus"), Entry(u"Exit", u"יציאה", "a.class:2", "iw")});
  EXPECT_EQ(Offers(u"Exit", "ru_RU"), (std::vector<Offer>{{100, u"Выход", "a.class:2"}}));
  EXPECT_EQ(Offers(u"Exit", "he"), (std::vector<Offer>{{100, u"יציאה", "a.class:2"}}));
  // Entries come back in the order added, with canonical tags. Index 2 is the de entry, which is
  // not checked here.
  Result<std::vector<MemoryEntry>> entries = memory->entries();
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 5u);
  EXPECT_EQ((*entries)[0].language, "ru-RU");
  EXPECT_EQ((*entries)[1].language, "zh-CN");
  EXPECT_EQ((*entries)[3].language, "ru");
  EXPECT_EQ((*entries)[4].language, "he");
}

TEST_F(MemoryTest, AReopenedMemoryKeepsItsEntriesInAPrivateFolder) {
  Add({Entry(u"Continue", u"Продолжить", "a.class:7"), Entry(u"取消", u"Отмена", "b.class:2")});
  Reopen();
  EXPECT_EQ(memory->size(), 2u);
  EXPECT_EQ(Offers(u"取消"), (std::vector<Offer>{{100, u"Отмена", "b.class:2"}}));
  // Both created folders must have mode 0700, readable only by the owner.
  for (const char* folder : {"data", "data/verdalune"}) {
    struct stat info {};
    ASSERT_EQ(stat(dir.file(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

// Makes an SQLite database at `path` with `sql` run in it.
void MakeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A memory as the first version made it: one translation per place, which a second one may now join.
TEST(MemoryFile, AMemoryOfTheFirstVersionIsMigratedWithItsEntries) {
  TempDir dir;
  const std::string path = dir.file("old.sqlite");
  // Builds the first schema by hand, with one row stored under the raw tag rus and user_version
  // set to 1.
  ASSERT_NO_FATAL_FAILURE(MakeDatabase(path, R"(
CREATE TABLE sources(id INTEGER PRIMARY KEY, text TEXT NOT NULL UNIQUE, length INTEGER NOT NULL);
CREATE INDEX sources_by_length ON sources(length);
CREATE VIRTUAL TABLE source_trigrams USING fts5(text, content='sources', content_rowid='id',
  tokenize='trigram case_sensitive 1', detail='none', columnsize=0);
CREATE TABLE trigrams(gram TEXT PRIMARY KEY, sources INTEGER NOT NULL) WITHOUT ROWID;
CREATE TRIGGER sources_indexed AFTER INSERT ON sources BEGIN
  INSERT INTO source_trigrams(rowid, text) VALUES (new.id, new.text);
END;
CREATE TABLE entries(id INTEGER PRIMARY KEY, source INTEGER NOT NULL REFERENCES sources(id), translation TEXT NOT NULL,
  language TEXT NOT NULL, game TEXT NOT NULL, place TEXT NOT NULL, used INTEGER NOT NULL,
  UNIQUE(source, language, game, place));
CREATE INDEX entries_by_use ON entries(used);
INSERT INTO sources(text, length) VALUES ('Back', 4);
INSERT INTO entries(source, translation, language, game, place, used) VALUES (1, 'Назад', 'rus', '', '', 1);
PRAGMA application_id = 1449421901; PRAGMA user_version = 1;)"));
  Result<std::unique_ptr<TranslationMemory>> opened = TranslationMemory::Open(path);
  ASSERT_TRUE(opened) << opened.error().describe();
  const Result<MemoryAdded> added = (*opened)->add(std::vector<MemoryEntry>{{u"Back", u"Обратно", "ru", "", ""}});
  ASSERT_TRUE(added) << added.error().describe();
  // The migrated Назад still counts as rus read as ru, so Обратно joins it as an alternative and,
  // being newer, is offered first.
  EXPECT_EQ(added->alternatives, 1u);
  const std::vector<Suggestion> offered = (*opened)->suggestions(u"Back", "ru");
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].translation, u"Обратно");
  EXPECT_EQ(offered[1].translation, u"Назад");
  opened->reset();
  Result<std::unique_ptr<TranslationMemory>> reopened = TranslationMemory::Open(path);
  ASSERT_TRUE(reopened) << reopened.error().describe();
  EXPECT_EQ((*reopened)->size(), 2u);
  // Its texts are matched by their cores too.
  const std::vector<Suggestion> edged = (*reopened)->suggestions(u" Back", "ru");
  ASSERT_EQ(edged.size(), 2u);
  EXPECT_EQ(edged[1].translation, u" Назад");
}

TEST(MemoryFile, AFileThatIsNoMemoryOfOursIsRefusedUntouched) {
  TempDir dir;
  const std::string text = dir.file("notes.txt");
  WriteFileBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string other = dir.file("other.sqlite");
  ASSERT_NO_FATAL_FAILURE(MakeDatabase(other, "CREATE TABLE t(x); INSERT INTO t VALUES (1);"));
  const std::string newer = dir.file("newer.sqlite");
  {
    Result<std::unique_ptr<TranslationMemory>> made = TranslationMemory::Open(newer);
    ASSERT_TRUE(made);
  }
  // A user_version of 99 is beyond what the code knows, which gives the "newer version" refusal
  // below.
  ASSERT_NO_FATAL_FAILURE(MakeDatabase(newer, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 99;"));

  for (const auto& [file, reason] : {std::pair{text, "file is not a database"},
                                     std::pair{other, "not a Verdalune translation memory"},
                                     std::pair{newer, "made by a newer version of Verdalune"}}) {
    // Each refusal must leave the file byte for byte as it was, and the folder entry count checks
    // that no journal file appears beside it.
    const std::vector<uint8_t> before = ReadFileBytes(file);
    const std::size_t entries = dir.entries();
    Result<std::unique_ptr<TranslationMemory>> opened = TranslationMemory::Open(file);
    ASSERT_FALSE(opened) << file;
    EXPECT_EQ(opened.error().describe(), "Unable to open the translation memory " + file + " (" + file + ": " + reason + ")");
    EXPECT_EQ(ReadFileBytes(file), before) << file;
    EXPECT_EQ(dir.entries(), entries) << "no journal left beside " << file;
  }
}

// A page of the file overwritten: writing refuses it with the way out, reading still gets what is left.
TEST(MemoryFile, ADamagedFileIsRefusedForWritingSayingHowToSaveWhatItHolds) {
  TempDir dir;
  const std::string path = dir.file("memory.sqlite");
  {
    Result<std::unique_ptr<TranslationMemory>> made = TranslationMemory::Open(path);
    ASSERT_TRUE(made) << made.error().describe();
    std::vector<MemoryEntry> entries;
    // Writes 400 entries of lengths varying from 13 to 62 letters, so that the file spans at least
    // four 4096-byte pages.
    for (int i = 0; i < 400; ++i) entries.push_back(Entry(u"Text number " + std::u16string(i % 50 + 1, u'x'), u"Текст", std::to_string(i)));
    ASSERT_TRUE((*made)->add(entries));
  }
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  constexpr std::size_t kPage = 4096;
  ASSERT_GE(bytes.size(), 4 * kPage);
  // Overwrites the last page with 0xFF bytes.
  std::fill(bytes.end() - kPage, bytes.end(), 0xFF);
  WriteFileBytes(path, bytes);

  Result<std::unique_ptr<TranslationMemory>> opened = TranslationMemory::Open(path);
  ASSERT_FALSE(opened);
  const std::string said = opened.error().describe();
  EXPECT_TRUE(said.starts_with("Unable to open the translation memory " + path + " (" + path + ": the file is damaged (")) << said;
  EXPECT_NE(said.find("`verdalune-cli memory export -o FILE.tmx --memory " + path + "` saves what is still readable"),
            std::string::npos)
      << said;
  // The refused open changes nothing, and the same file still opens for reading only.
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_TRUE(TranslationMemory::Open(path, TranslationMemory::Access::Read));
}

TEST(MemoryFile, LivesInTheUsersDataFolder) {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The variables are saved so that they can be restored after the rows change them.
  const std::optional<std::string> savedData = data ? std::optional<std::string>(data) : std::nullopt;
  const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
  struct Row {
    const char* data;
    const char* home;
    const char* path;
  };
  // Only an absolute XDG_DATA_HOME counts; a relative one is as if unset.
  for (const Row& row : {Row{"/x/data", "/h", "/x/data/verdalune/memory.sqlite"},
                         Row{nullptr, "/h", "/h/.local/share/verdalune/memory.sqlite"},
                         Row{"relative", "/h", "/h/.local/share/verdalune/memory.sqlite"}}) {
    row.data ? setenv("XDG_DATA_HOME", row.data, 1) : unsetenv("XDG_DATA_HOME");
    setenv("HOME", row.home, 1);
    EXPECT_EQ(TranslationMemory::DefaultPath(), row.path);
  }
  // Restores each variable, or unsets it if it was unset, so later tests see the environment
  // unchanged.
  savedData ? setenv("XDG_DATA_HOME", savedData->c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
}
}  // namespace
