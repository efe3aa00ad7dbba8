/*
 * Tests finding a language table among a record file's strings and growing that table by one
 * language. Table writes such files from a TableForm through TableBytes. FindRecordStrings locates
 * the strings, FindLanguageTable picks the name, code and file columns with the help of a
 * file-name predicate, and AddLanguageRecord appends a record, which the tests compare byte for
 * byte. Other tests cover tables that are not found, a game with one language, a count at its
 * limit, and LooksLikeLocaleCode.
 */
#include "resource/language_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/data_bytes.h"

namespace {

using TableBytes = DataBytes;

// FindLanguageTable takes this predicate to recognise the strings that name a language's file.
bool NamesTableFile(std::u16string_view text) { return text.ends_with(u".bin"); }

// How a table is laid out: what comes before all records, before each record, and after them.
struct TableForm {
  std::string name;
  std::size_t countWidth;  // 0: none
  // Byte order of the count only; ids use number's default order.
  bool bigEndian;
  // When set, the count holds records times strings per record instead of records.
  bool countsStrings;
  std::size_t idWidth;  // an id before each record; 0: none
};

std::vector<uint8_t> Table(const TableForm& layout, const std::vector<std::vector<std::u16string>>& records) {
  TableBytes out;
  // Assumes records is non-empty and that every record is as long as the first. Two records of
  // three strings count 6 with countsStrings, and 2 otherwise.
  const std::size_t count = layout.countsStrings ? records.size() * records.front().size() : records.size();
  if (layout.countWidth > 0) out.number(count, layout.countWidth, layout.bigEndian);
  for (std::size_t r = 0; r < records.size(); ++r) {
    // Ids run 7, 8, ..., so a copied id can be told apart from a new one.
    if (layout.idWidth > 0) out.number(7 + r, layout.idWidth);
    for (const std::u16string& text : records[r]) out.utf(text);
  }
  return out.bytes;
}

class LanguageTableLayouts : public testing::TestWithParam<TableForm> {};

TEST_P(LanguageTableLayouts, AddsARecordLikeAnotherAndCountsIt) {
  const TableForm& layout = GetParam();
  const std::vector<std::vector<std::u16string>> records = {{u"English", u"eng", u"/t/english.bin"},
                                                            {u"Deutsch", u"deu", u"/t/german.bin"}};
  const std::vector<uint8_t> bytes = Table(layout, records);
  const RecordFile file = FindRecordStrings(bytes);
  const std::optional<LanguageTable> table = FindLanguageTable(bytes, file, NamesTableFile);
  ASSERT_TRUE(table) << layout.name;
  EXPECT_EQ(table->records, 2u);
  EXPECT_EQ(table->fileColumn, 2u);
  EXPECT_EQ(table->codeColumn, 1u);
  EXPECT_EQ(table->nameColumn, 0u);

  const std::vector<std::u16string> added = {u"Русский", u"rus", u"/t/russian.bin"};
  const Result<std::vector<uint8_t>> grown = AddLanguageRecord(bytes, file, *table, 0, added);
  ASSERT_TRUE(grown) << layout.name << ": " << grown.error().message;
  // The new record is a copy of the first, its id too: the game's code reads no more into it.
  TableBytes copied;
  if (layout.countWidth > 0) {
    // After the add there are 3 records of 3 strings, so the count is 9 or 3.
    const std::size_t count = layout.countsStrings ? 9 : 3;
    copied.number(count, layout.countWidth, layout.bigEndian);
  }
  for (std::size_t r = 0; r < 3; ++r) {
    // The third record repeats record 0's id, 7, because it is copied from record 0.
    if (layout.idWidth > 0) copied.number(7 + (r == 2 ? 0 : r), layout.idWidth);
    for (const std::u16string& text : r < 2 ? records[r] : added) copied.utf(text);
  }
  EXPECT_EQ(*grown, copied.bytes) << layout.name;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LanguageTableLayouts,
    testing::Values(TableForm{"OneByteCountOfRecords", 1, true, false, 0}, TableForm{"TwoByteCountWithIds", 2, true, false, 2},
                    TableForm{"LittleEndianCountOfStrings", 4, false, true, 0}, TableForm{"NoCount", 0, true, false, 0}),
    [](const testing::TestParamInfo<TableForm>& info) { return info.param.name; });

TEST(LanguageTable, IsNotFoundWhereNamesDoNotStandInRecordsAlike) {
  const std::vector<std::vector<std::u16string>> notTables = {
      {u"English", u"/t/english.bin", u"Deutsch", u"Français", u"/t/german.bin"},  // records of 2 and 3
      {u"Title", u"/t/a.bin", u"Intro", u"Story", u"Ending", u"Credits"},            // one name
  };
  for (const std::vector<std::u16string>& texts : notTables) {
    TableBytes out;
    // A one-byte count of strings, not of records, comes first.
    out.number(texts.size(), 1);
    for (const std::u16string& text : texts) out.utf(text);
    const RecordFile file = FindRecordStrings(out.bytes);
    EXPECT_FALSE(FindLanguageTable(out.bytes, file, NamesTableFile)) << file.strings.size();
  }
}

// A game of one language: its table lists it, with its code, and counts it.
TEST(LanguageTable, OfOneLanguageNeedsItsCodeAndItsCount) {
  struct Case {
    std::vector<std::u16string> texts;
    bool counted, found;
  };
  // Only the counted table with a code is found. A word in place of the code, or a missing count,
  // leaves a single record too weak to take as a table.
  const std::vector<Case> cases = {
      {{u"English", u"en", u"/res/english.bin"}, true, true},
      {{u"English", u"Play", u"/res/english.bin"}, true, false},
      {{u"English", u"en", u"/res/english.bin"}, false, false},
  };
  for (const Case& each : cases) {
    TableBytes out;
    if (each.counted) out.number(1, 1);
    for (const std::u16string& text : each.texts) out.utf(text);
    const RecordFile file = FindRecordStrings(out.bytes);
    const std::optional<LanguageTable> table = FindLanguageTable(out.bytes, file, NamesTableFile);
    EXPECT_EQ(table.has_value(), each.found) << each.counted << file.strings.size();
    if (!table || !each.found) continue;
    const std::vector<std::u16string> added = {u"Русский", u"ru", u"/res/russian.bin"};
    const Result<std::vector<uint8_t>> grown = AddLanguageRecord(out.bytes, file, *table, 0, added);
    ASSERT_TRUE(grown) << grown.error().message;
    TableBytes expected;
    // The count grows from 1 to 2, and the new record follows the old one.
    expected.number(2, 1);
    for (const std::u16string& text : each.texts) expected.utf(text);
    for (const std::u16string& text : added) expected.utf(text);
    EXPECT_EQ(*grown, expected.bytes);
  }
}

TEST(LanguageTable, RefusesACountThatCannotGrow) {
  TableBytes out;
  // 255 records with a one-byte count: 256 does not fit the byte, so the add must fail with
  // exactly this message.
  out.number(255, 1);
  for (int i = 0; i < 255; ++i) out.utf(u"Language").utf(u"xyz").utf(u"/t/x.bin");
  const RecordFile file = FindRecordStrings(out.bytes);
  const std::optional<LanguageTable> table = FindLanguageTable(out.bytes, file, NamesTableFile);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->records, 255u);
  ASSERT_EQ(table->columns, 3u);
  const std::vector<std::u16string> added = {u"Русский", u"rus", u"/t/ru.bin"};
  const Result<std::vector<uint8_t>> grown = AddLanguageRecord(out.bytes, file, *table, 0, added);
  ASSERT_FALSE(grown);
  EXPECT_EQ(grown.error().message, "The language table cannot count another language.");
}

TEST(LocaleCodes, AreTwoOrThreeLettersWithARegion) {
  // Two or three lowercase letters, optionally followed by _ or - and two uppercase letters; a
  // space separator, a three-letter region, uppercase codes and empty text are all rejected.
  for (const std::u16string_view code : {u"en", u"deu", u"pt_BR", u"en-US"}) EXPECT_TRUE(LooksLikeLocaleCode(code));
  for (const std::u16string_view text : {u"e", u"engl", u"EN", u"pt_BRA", u"en US", u""}) {
    EXPECT_FALSE(LooksLikeLocaleCode(text));
  }
}

}  // namespace
