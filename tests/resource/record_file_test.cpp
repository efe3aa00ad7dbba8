#include "resource/record_file.h"

#include "text/modified_utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Translations = std::vector<std::optional<std::u16string>>;
using namespace std::string_literals;

// Bytes as DataOutputStream writes them, with little-endian numbers too for the tables.
struct Writer {
  std::vector<uint8_t> bytes;

  Writer& number(uint64_t value, std::size_t width, bool bigEndian = true) {
    for (std::size_t i = 0; i < width; ++i) {
      bytes.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian ? width - 1 - i : i))));
    }
    return *this;
  }
  Writer& utf(std::u16string_view text) {
    const std::string encoded = EncodeModifiedUtf8(text);
    number(encoded.size(), 2);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    return *this;
  }
  Writer& raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
};

// Reads as DataInputStream does, from a given place.
struct Reader {
  std::span<const uint8_t> bytes;
  std::size_t at = 0;

  uint64_t number(std::size_t width, bool bigEndian = true) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + (bigEndian ? i : width - 1 - i)];
    at += width;
    return value;
  }
  std::u16string utf() {
    const std::size_t length = number(2);
    at += length;
    return DecodeModifiedUtf8(bytes.subspan(at - length, length)).value();
  }
};

// A record as a game keeps its items: an int id, a name, a short, a description.
struct Item {
  uint32_t id;
  std::u16string name;
  uint16_t value;
  std::u16string description;

  bool operator==(const Item&) const = default;
};

const std::vector<Item> kItems = {
    {1, u"Sword", 120, u"A plain iron blade"},
    {2, u"Меч", 340, u"Острый клинок"},
    {3, u"Shield", 75, u"Oak and iron"},
};

void WriteItem(Writer& out, const Item& item) {
  out.number(item.id, 4).utf(item.name).number(item.value, 2).utf(item.description);
}

Item ReadItem(Reader in) {
  Item item{};
  item.id = static_cast<uint32_t>(in.number(4));
  item.name = in.utf();
  item.value = static_cast<uint16_t>(in.number(2));
  item.description = in.utf();
  return item;
}

std::size_t TableEnd(const OffsetTable& layout) { return layout.countWidth + layout.count * layout.offsetWidth; }

std::vector<uint8_t> TabledFile(const OffsetTable& layout, const std::vector<Item>& items) {
  Writer records;
  std::vector<std::size_t> starts;
  for (const Item& item : items) {
    starts.push_back(records.bytes.size());
    WriteItem(records, item);
  }
  Writer out;
  out.number(items.size(), layout.countWidth, layout.bigEndian);
  const std::size_t base = layout.fromTableEnd ? 0 : layout.countWidth + items.size() * layout.offsetWidth;
  for (const std::size_t start : starts) out.number(base + start, layout.offsetWidth, layout.bigEndian);
  out.bytes.insert(out.bytes.end(), records.bytes.begin(), records.bytes.end());
  return out.bytes;
}

std::vector<Item> ReadTabledFile(std::span<const uint8_t> bytes, const OffsetTable& layout) {
  Reader in{bytes, 0};
  // Without a count, the first offset is the table's size.
  const std::size_t count = layout.countWidth == 0 ? Reader{bytes, 0}.number(layout.offsetWidth, layout.bigEndian) / layout.offsetWidth
                                                   : in.number(layout.countWidth, layout.bigEndian);
  std::vector<Item> items(count);
  const std::size_t base = layout.fromTableEnd ? layout.countWidth + items.size() * layout.offsetWidth : 0;
  for (Item& item : items) item = ReadItem({bytes, base + in.number(layout.offsetWidth, layout.bigEndian)});
  return items;
}

std::vector<std::u16string> Texts(const RecordFile& file) {
  std::vector<std::u16string> texts;
  for (const RecordString& string : file.strings) texts.push_back(string.text);
  return texts;
}

std::vector<std::u16string> Texts(const std::vector<Item>& items) {
  std::vector<std::u16string> texts;
  for (const Item& item : items) {
    texts.push_back(item.name);
    texts.push_back(item.description);
  }
  return texts;
}

struct LayoutRow {
  const char* name;
  OffsetTable layout;
};

void PrintTo(const LayoutRow& row, std::ostream* os) { *os << row.name; }

class TableLayoutTest : public testing::TestWithParam<LayoutRow> {};

TEST_P(TableLayoutTest, FindsTheTableAndEveryString) {
  const OffsetTable layout = GetParam().layout;
  const std::vector<uint8_t> bytes = TabledFile(layout, kItems);
  const RecordFile file = FindRecordStrings(bytes);

  EXPECT_FALSE(file.inPlace);
  EXPECT_EQ(file.inPlaceReason, "");
  ASSERT_TRUE(file.table);
  EXPECT_EQ(*file.table, (OffsetTable{layout.countWidth, layout.offsetWidth, layout.bigEndian, layout.fromTableEnd, 3}));
  EXPECT_EQ(Texts(file), Texts(kItems));
  // The first record's name follows the table and the record's id.
  ASSERT_FALSE(file.strings.empty());
  EXPECT_EQ(file.strings[0].offset, TableEnd(*file.table) + 4);
  EXPECT_EQ(file.strings[0].length, 5u);
}

TEST_P(TableLayoutTest, RewriteMovesEachRecordsOffset) {
  const OffsetTable layout = GetParam().layout;
  const std::vector<uint8_t> bytes = TabledFile(layout, kItems);
  const RecordFile file = FindRecordStrings(bytes);
  ASSERT_EQ(file.strings.size(), 6u);

  // The first name grows, the second description shrinks, the last name grows by one character.
  const Translations translations = {u"Длинный меч героя", std::nullopt, std::nullopt, u"Fine", u"Shields", std::nullopt};
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, translations);
  ASSERT_TRUE(rewritten) << rewritten.error().describe();

  std::vector<Item> expected = kItems;
  expected[0].name = u"Длинный меч героя";
  expected[1].description = u"Fine";
  expected[2].name = u"Shields";
  EXPECT_EQ(ReadTabledFile(*rewritten, layout), expected);
  EXPECT_EQ(*rewritten, TabledFile(layout, expected));
}

TEST_P(TableLayoutTest, NoTranslationChangesNoByte) {
  const std::vector<uint8_t> bytes = TabledFile(GetParam().layout, kItems);
  const RecordFile file = FindRecordStrings(bytes);
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, Translations(file.strings.size()));
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  EXPECT_EQ(*rewritten, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TableLayoutTest,
    testing::Values(LayoutRow{"ShortCountIntOffsets", {2, 4, true, false, 0}},
                    LayoutRow{"IntCount", {4, 4, true, false, 0}},
                    LayoutRow{"ShortOffsets", {2, 2, true, false, 0}},
                    LayoutRow{"LittleEndian", {2, 4, false, false, 0}},
                    LayoutRow{"FromTableEnd", {2, 4, true, true, 0}},
                    LayoutRow{"IntCountShortLittleEndianFromTableEnd", {4, 2, false, true, 0}},
                    LayoutRow{"ByteCountByteOffsets", {1, 1, true, false, 0}},
                    LayoutRow{"ByteCountByteOffsetsFromTableEnd", {1, 1, true, true, 0}},
                    LayoutRow{"ByteCountShortLittleEndian", {1, 2, false, false, 0}},
                    LayoutRow{"NoCountByteOffsets", {0, 1, true, false, 0}},
                    LayoutRow{"NoCountShortOffsets", {0, 2, true, false, 0}},
                    LayoutRow{"NoCountIntLittleEndian", {0, 4, false, false, 0}}),
    [](const auto& info) { return info.param.name; });

// Front to back: a count of items, then each item's kind, name, price and description.
std::vector<uint8_t> ShopFile(const std::vector<std::u16string>& texts) {
  Writer out;
  out.number(texts.size() / 2, 2);
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
    out.number(i / 2 + 1, 1).utf(texts[i]).number(1500 * (i + 1), 4).utf(texts[i + 1]);
  }
  return out.bytes;
}

const std::vector<std::u16string> kShop = {u"Potion", u"Heals a little", u"Elixir", u"Heals all"};

TEST(RecordFileTest, FileReadFrontToBackIsRewritable) {
  const std::vector<uint8_t> bytes = ShopFile(kShop);
  const RecordFile file = FindRecordStrings(bytes);
  EXPECT_FALSE(file.inPlace);
  EXPECT_FALSE(file.table);
  EXPECT_EQ(Texts(file), kShop);

  const Result<std::vector<uint8_t>> rewritten =
      RewriteRecordFile(bytes, file, Translations{u"Зелье лечения", u"Лечит", std::nullopt, u"Всё"});
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  EXPECT_EQ(*rewritten, ShopFile({u"Зелье лечения", u"Лечит", u"Elixir", u"Всё"}));
}

struct InPlaceRow {
  const char* name;
  std::vector<uint8_t> bytes;
  std::size_t strings;
};

void PrintTo(const InPlaceRow& row, std::ostream* os) { *os << row.name; }

// The items with a table of their offsets after them, as some games keep it.
std::vector<uint8_t> IndexAtTheEnd() {
  Writer out;
  std::vector<std::size_t> starts;
  for (const Item& item : kItems) {
    starts.push_back(out.bytes.size());
    WriteItem(out, item);
  }
  for (const std::size_t start : starts) out.number(start, 4);
  return out.number(starts.size(), 2).bytes;
}

// A table whose second offset points into the first record's description.
std::vector<uint8_t> OffsetIntoAString() {
  std::vector<uint8_t> bytes = TabledFile({2, 4, true, false, 0}, kItems);
  bytes[9] -= 3;
  return bytes;
}

std::vector<uint8_t> LengthInHeader() {
  const std::vector<uint8_t> shop = ShopFile(kShop);
  Writer out;
  out.number(shop.size() + 4, 4);
  out.bytes.insert(out.bytes.end(), shop.begin(), shop.end());
  return out.bytes;
}

// Reads as a table of short offsets from the table's end (records at 6 and 16) and as one of int
// offsets from the start (records at 10 and 16): the two would move different bytes.
std::vector<uint8_t> TwoTablesFit() {
  return Writer{}.number(2, 2).number(10, 4).number(16, 4).utf(u"Abcd").utf(u"World").bytes;
}

// Two single-byte offsets, of the records at 2 and 9, and the records: a two-byte count before a
// chain of strings to a reader who does not know better.
std::vector<uint8_t> TwoByteOffsets() { return Writer{}.number(2, 1).number(9, 1).utf(u"Hello").utf(u"World").bytes; }

// A chain of strings after the file's length, and after the offset of its second string.
std::vector<uint8_t> LengthBeforeChain() { return Writer{}.number(16, 2).utf(u"Hello").utf(u"World").bytes; }
std::vector<uint8_t> OffsetBeforeChain() { return Writer{}.number(9, 2).utf(u"Hello").utf(u"World").bytes; }

class InPlaceTest : public testing::TestWithParam<InPlaceRow> {};

TEST_P(InPlaceTest, ListsTheStringsToEditInPlace) {
  const InPlaceRow& row = GetParam();
  const RecordFile file = FindRecordStrings(row.bytes);
  EXPECT_TRUE(file.inPlace);
  EXPECT_EQ(file.inPlaceReason, "offsets of this file not recognised");
  EXPECT_FALSE(file.table);
  ASSERT_EQ(file.strings.size(), row.strings);
  for (std::size_t i = 0; i < file.strings.size(); ++i) EXPECT_EQ(RecordByteBudget(file, i), file.strings[i].length) << i;

  const Result<std::vector<uint8_t>> same = RewriteRecordFile(row.bytes, file, Translations(file.strings.size()));
  ASSERT_TRUE(same) << same.error().describe();
  EXPECT_EQ(*same, row.bytes);
}

TEST_P(InPlaceTest, ShorterTranslationIsPaddedAndNothingMoves) {
  const InPlaceRow& row = GetParam();
  const RecordFile file = FindRecordStrings(row.bytes);
  ASSERT_FALSE(file.strings.empty());
  // Two characters in three bytes, in the first string and the last.
  Translations translations(file.strings.size());
  translations.front() = u"Äx";
  translations.back() = u"Äx";
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(row.bytes, file, translations);
  ASSERT_TRUE(rewritten) << rewritten.error().describe();

  std::vector<uint8_t> expected = row.bytes;
  for (const RecordString* string : {&file.strings.front(), &file.strings.back()}) {
    const std::string padded = "\xC3\x84x" + std::string(string->length - 3, ' ');
    std::copy(padded.begin(), padded.end(), expected.begin() + static_cast<std::ptrdiff_t>(string->offset + 2));
  }
  EXPECT_EQ(*rewritten, expected);
  EXPECT_EQ(FindRecordStrings(*rewritten).strings.front().text, u"Äx" + std::u16string(file.strings.front().length - 3, u' '));
}

TEST_P(InPlaceTest, TranslationOneByteTooLongIsRefused) {
  const InPlaceRow& row = GetParam();
  const RecordFile file = FindRecordStrings(row.bytes);
  ASSERT_FALSE(file.strings.empty());
  const RecordString& last = file.strings.back();
  Translations translations(file.strings.size());
  translations.back() = std::u16string(last.length + 1, u'x');
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(row.bytes, file, translations);
  ASSERT_FALSE(rewritten);
  EXPECT_NE(rewritten.error().message.find("string " + std::to_string(file.strings.size()) + " ("), std::string::npos)
      << rewritten.error().message;
  EXPECT_NE(rewritten.error().message.find("takes " + std::to_string(last.length + 1) + " bytes, and only " +
                                           std::to_string(last.length) + " fit in place"),
            std::string::npos)
      << rewritten.error().message;
}

INSTANTIATE_TEST_SUITE_P(Rows, InPlaceTest,
                         testing::Values(InPlaceRow{"IndexAtTheEnd", IndexAtTheEnd(), 6},
                                         InPlaceRow{"OffsetIntoAString", OffsetIntoAString(), 6},
                                         InPlaceRow{"LengthInHeader", LengthInHeader(), 4},
                                         InPlaceRow{"TwoTablesFit", TwoTablesFit(), 2},
                                         InPlaceRow{"TwoByteOffsets", TwoByteOffsets(), 2},
                                         InPlaceRow{"LengthBeforeChain", LengthBeforeChain(), 2},
                                         InPlaceRow{"OffsetBeforeChain", OffsetBeforeChain(), 2}),
                         [](const auto& info) { return info.param.name; });

TEST(RecordFileTest, InPlaceRefusalNamesTheStringAndTheFigures) {
  // Read front to back but for the int that points at the third string.
  const std::vector<uint8_t> bytes =
      Writer{}.number(20, 4).utf(u"New game").utf(u"Load").utf(u"Options").utf(u"Exit").bytes;
  const RecordFile file = FindRecordStrings(bytes);
  ASSERT_TRUE(file.inPlace);
  ASSERT_EQ(Texts(file), (std::vector<std::u16string>{u"New game", u"Load", u"Options", u"Exit"}));
  const Result<std::vector<uint8_t>> rewritten =
      RewriteRecordFile(bytes, file, Translations{std::nullopt, std::nullopt, u"Optionen-Menü", std::nullopt});
  ASSERT_FALSE(rewritten);
  EXPECT_EQ(rewritten.error().message,
            "The strings of this record file cannot be rewritten: the translation of string 3 (\"Options\") takes 14 "
            "bytes, and only 7 fit in place.");
}

TEST(RecordFileTest, NoBudgetWhereStringsMove) {
  const std::vector<uint8_t> bytes = ShopFile(kShop);
  const RecordFile file = FindRecordStrings(bytes);
  ASSERT_FALSE(file.inPlace);
  ASSERT_EQ(file.strings.size(), 4u);
  for (std::size_t i = 0; i < file.strings.size(); ++i) EXPECT_EQ(RecordByteBudget(file, i), 0u) << i;
}

TEST(RecordFileTest, ModifiedUtf8SizeIsTheEncodedSize) {
  const std::u16string texts[] = {u"", u"Options", u"\0"s, u"é", u"Меч", u"\x7F\x80\x7FF\x800€", u"\xD83D\xDE00"s};
  const std::size_t sizes[] = {0, 7, 2, 2, 6, 1 + 2 + 2 + 3 + 3, 6};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(ModifiedUtf8Size(texts[i]), sizes[i]) << i;
    EXPECT_EQ(ModifiedUtf8Size(texts[i]), EncodeModifiedUtf8(texts[i]).size()) << i;
  }
}

// A table whose last offset marks the file's end rather than a record.
TEST(RecordFileTest, LastOffsetAtTheEndMarksTheEnd) {
  Writer records;
  WriteItem(records, kItems[0]);
  const std::size_t second = records.bytes.size();
  WriteItem(records, kItems[2]);
  const auto file = [&](const Writer& body, std::size_t secondStart) {
    const std::size_t tableSize = 3 * 2;
    return Writer{}.number(tableSize, 2).number(tableSize + secondStart, 2).number(tableSize + body.bytes.size(), 2).bytes;
  };
  std::vector<uint8_t> bytes = file(records, second);
  bytes.insert(bytes.end(), records.bytes.begin(), records.bytes.end());
  const RecordFile found = FindRecordStrings(bytes);
  ASSERT_TRUE(found.table);
  EXPECT_EQ(*found.table, (OffsetTable{0, 2, true, false, 3}));
  ASSERT_EQ(found.strings.size(), 4u);

  const Result<std::vector<uint8_t>> rewritten =
      RewriteRecordFile(bytes, found, Translations{u"Longsword of dawn", std::nullopt, std::nullopt, std::nullopt});
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  Item longer = kItems[0];
  longer.name = u"Longsword of dawn";
  Writer moved;
  WriteItem(moved, longer);
  const std::size_t movedSecond = moved.bytes.size();
  WriteItem(moved, kItems[2]);
  std::vector<uint8_t> expected = file(moved, movedSecond);
  expected.insert(expected.end(), moved.bytes.begin(), moved.bytes.end());
  EXPECT_EQ(*rewritten, expected);
}

struct NoTableRow {
  const char* name;
  std::vector<uint8_t> bytes;
};

void PrintTo(const NoTableRow& row, std::ostream* os) { *os << row.name; }

class NoTableTest : public testing::TestWithParam<NoTableRow> {};

TEST_P(NoTableTest, FindsNoTable) { EXPECT_FALSE(FindRecordStrings(GetParam().bytes).table); }

// Offsets 3, 4 and 11 fit and split no string, but the record at 3 holds none.
std::vector<uint8_t> RecordWithoutAString() {
  return Writer{}.number(3, 1).number(4, 1).number(11, 1).number(0xFF, 1).utf(u"Hello").utf(u"World").bytes;
}

INSTANTIATE_TEST_SUITE_P(Rows, NoTableTest,
                         testing::Values(NoTableRow{"RecordWithoutAString", RecordWithoutAString()},
                                         NoTableRow{"TwoByteOffsets", TwoByteOffsets()},
                                         NoTableRow{"Shop", ShopFile(kShop)}),
                         [](const auto& info) { return info.param.name; });

// Random bytes with strings here and there: tables of a few records must not be read into them.
TEST(RecordFileTest, NoTableInRandomBytesAroundStrings) {
  std::mt19937 random(20261214);
  const std::u16string words[] = {u"Sword", u"Start", u"Меч", u"Go on", u"Level up!"};
  for (int round = 0; round < 20000; ++round) {
    Writer out;
    const std::size_t size = 4 + random() % 250;
    while (out.bytes.size() < size) {
      if (random() % 6 == 0) {
        out.utf(words[random() % std::size(words)]);
      } else {
        out.number(random() % 256, 1);
      }
    }
    // Small numbers up front, as counts and offsets are.
    for (std::size_t i = 0; i < 3; ++i) out.bytes[i] = static_cast<uint8_t>(random() % (round % 2 == 0 ? 8 : 64));
    const RecordFile file = FindRecordStrings(out.bytes);
    ASSERT_FALSE(file.table) << "round " << round << ": " << file.table->countWidth << "/" << file.table->offsetWidth;
  }
}

// A language's texts as a game keeps them: a byte of their count, the language's code (listed,
// short as it is, since the chain proves it a string), then the texts to the file's end.
std::vector<uint8_t> LanguageFile(const std::vector<std::u16string>& texts) {
  Writer out;
  out.number(texts.size() + 1, 1).utf(u"en");
  for (const std::u16string& text : texts) out.utf(text);
  return out.bytes;
}

std::vector<std::u16string> EnglishTexts() {
  // The first text ends at 67, where the count, read as a little-endian short with the "en"'s
  // length, points: without the chain the file would look as though it held an offset.
  std::vector<std::u16string> texts{u"Welcome! Use the arrow keys to walk, and fire to jump ahead."};
  for (int i = 1; i < 66; ++i) texts.push_back(u"Text number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  return texts;
}

TEST(RecordFileTest, CountThenChainedStringsMove) {
  const std::vector<std::u16string> texts = EnglishTexts();
  const std::vector<uint8_t> bytes = LanguageFile(texts);
  ASSERT_EQ(bytes[0], 0x43);
  ASSERT_EQ(5 + 2 + texts[0].size(), 0x43u);

  const RecordFile file = FindRecordStrings(bytes);
  EXPECT_FALSE(file.inPlace) << file.inPlaceReason;
  EXPECT_FALSE(file.table);
  std::vector<std::u16string> listed{u"en"};
  listed.insert(listed.end(), texts.begin(), texts.end());
  EXPECT_EQ(Texts(file), listed);
  ASSERT_EQ(file.strings.size(), 67u);
  EXPECT_EQ(file.strings[1].offset, 5u);

  std::vector<std::u16string> translated = texts;
  translated[1] = u"Текст номер один";
  translated[65] = u"Z";
  Translations translations(listed.size());
  translations[2] = translated[1];
  translations[66] = translated[65];
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, translations);
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  EXPECT_EQ(*rewritten, LanguageFile(translated));
}

struct Language {
  std::u16string name;
  std::u16string code;
  std::u16string path;
};

// The count of languages, in one byte or two, then each language's name, code and file.
std::vector<uint8_t> LanguageTable(std::size_t countWidth, const std::vector<Language>& languages) {
  Writer out;
  out.number(languages.size(), countWidth);
  for (const Language& language : languages) out.utf(language.name).utf(language.code).utf(language.path);
  return out.bytes;
}

const std::vector<Language> kLanguages = {{u"English", u"en", u"/res/english.bin"}, {u"Cestina", u"cs", u"/res/cestina.bin"}};

class LanguageTableTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LanguageTableTest, TranslatedNameMovesTheRest) {
  const std::vector<uint8_t> bytes = LanguageTable(GetParam(), kLanguages);
  const RecordFile file = FindRecordStrings(bytes);
  EXPECT_FALSE(file.inPlace) << file.inPlaceReason;
  EXPECT_EQ(Texts(file), (std::vector<std::u16string>{u"English", u"en", u"/res/english.bin", u"Cestina", u"cs",
                                                       u"/res/cestina.bin"}));

  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(
      bytes, file, Translations{u"Angličtina", std::nullopt, std::nullopt, u"Čeština", std::nullopt, std::nullopt});
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  std::vector<Language> translated = kLanguages;
  translated[0].name = u"Angličtina";
  translated[1].name = u"Čeština";
  EXPECT_EQ(*rewritten, LanguageTable(GetParam(), translated));
}

INSTANTIATE_TEST_SUITE_P(CountWidths, LanguageTableTest, testing::Values(1, 2));

struct ScanRow {
  const char* name;
  std::string bytes;
  std::vector<RecordString> strings;
};

void PrintTo(const ScanRow& row, std::ostream* os) { *os << row.name; }

class ScanTest : public testing::TestWithParam<ScanRow> {};

TEST_P(ScanTest, FindsOnlyStrings) {
  const ScanRow& row = GetParam();
  EXPECT_EQ(FindRecordStrings(std::vector<uint8_t>(row.bytes.begin(), row.bytes.end())).strings, row.strings);
}

// Ids, counters and stats as a game keeps them, none of them text.
std::string Numbers() {
  Writer out;
  for (uint32_t i = 0; i < 200; ++i) out.number(i, 4).number(i * 7, 2).number(i, 1).number(100000 + i * 977, 4);
  return {out.bytes.begin(), out.bytes.end()};
}

std::string LongStringAfter(char byte) { return std::string(1, byte) + "\x03\x41" + std::string(0x341, 'a'); }

INSTANTIATE_TEST_SUITE_P(
    Rows, ScanTest,
    testing::Values(
        ScanRow{"DigitAfterSmallNumber", "\0\x01\x35"s, {}},
        ScanRow{"OneLetter", "\0\x01\x41"s, {}},
        ScanRow{"DigitsOnly", "\0\x03\x31\x32\x33"s, {}},
        ScanRow{"ControlCharacter", "\0\x03\x61\x01\x62"s, {}},
        ScanRow{"OverlongForm", "\0\x04\x61\xE0\x81\x81"s, {}},
        ScanRow{"EncodedZero", "\0\x04\x61\x62\xC0\x80"s, {}},
        ScanRow{"LoneHighSurrogate", "\0\x04\x61\xED\xA0\x80"s, {}},
        ScanRow{"LoneLowSurrogate", "\0\x04\x61\xED\xB0\x80"s, {}},
        ScanRow{"NonCharacter", "\0\x04\x61\xEF\xBF\xBF"s, {}},
        ScanRow{"C1Control", "\0\x03\x61\xC2\x85"s, {}},
        ScanRow{"LengthPastTheEnd", "\0\x09\x61\x62\x63"s, {}},
        ScanRow{"Numbers", Numbers(), {}},
        ScanRow{"TwoLetters", "\0\x02Hi"s, {}},
        ScanRow{"OneAccentedLetter", "\0\x02\xC3\xA9"s, {}},
        ScanRow{"ThreeLetters", "\0\x03Hey"s, {{0, 3, u"Hey"}}},
        ScanRow{"TwoCyrillicLetters", "\0\x04\xD0\x94\xD0\xB0"s, {{0, 4, u"Да"}}},
        ScanRow{"SurrogatePair", "\0\x06\xED\xA0\xBD\xED\xB8\x80"s, {{0, 6, u"\xD83D\xDE00"s}}},
        ScanRow{"TabsAndLineBreaks", "\0\x05\x61\t\x62\r\n"s, {{0, 5, u"a\tb\r\n"}}},
        ScanRow{"StringAfterInt", "\0\0\0\x01\0\x05Sword"s, {{4, 5, u"Sword"}}},
        ScanRow{"StringBeforeStrayContinuation", "\0\x03Hey\x80"s, {{0, 3, u"Hey"}}},
        // The byte before a long string's length with the length's first byte would read as a
        // short string of the length's second byte and the text's first bytes.
        ScanRow{"LongStringAfterZeroByte", LongStringAfter('\0'), {{1, 0x341, std::u16string(0x341, u'a')}}},
        ScanRow{"LongStringAfterSmallByte", LongStringAfter('\x01'), {{1, 0x341, std::u16string(0x341, u'a')}}}),
    [](const auto& info) { return info.param.name; });

struct RefusalRow {
  const char* name;
  std::vector<uint8_t> bytes;
  Translations translations;
  std::string why;
  std::vector<uint8_t> analysed;  // the bytes the strings were found in, when others than `bytes`
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

class RefusalTest : public testing::TestWithParam<RefusalRow> {};

TEST_P(RefusalTest, RefusesWithTheReason) {
  const RefusalRow& row = GetParam();
  const RecordFile file = FindRecordStrings(row.analysed.empty() ? row.bytes : row.analysed);
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(row.bytes, file, row.translations);
  ASSERT_FALSE(rewritten);
  EXPECT_TRUE(rewritten.error().message.starts_with("The strings of this record file cannot be rewritten: "))
      << rewritten.error().message;
  EXPECT_NE(rewritten.error().message.find(row.why), std::string::npos) << rewritten.error().message;
}

Translations TranslateFirst(std::u16string text, std::size_t strings) {
  Translations translations(strings);
  translations[0] = std::move(text);
  return translations;
}

// Two records behind 2-byte offsets, the second just below where such an offset ends.
std::vector<uint8_t> ShortOffsetsNearTheLimit() {
  return Writer{}.number(2, 2).number(6, 2).number(65008, 2).utf(std::u16string(65000, u'a')).utf(u"Hello").bytes;
}

// Read front to back, but shortening the first string by one makes it read as a table of short
// offsets from the table's end (records at 6 and 18).
std::vector<uint8_t> TableInWaiting() { return Writer{}.number(2, 2).number(0, 2).number(12, 2).utf(u"Hello world").utf(u"Second").bytes; }

const std::vector<uint8_t> kTabled = TabledFile({2, 4, true, false, 0}, kItems);

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusalTest,
    testing::Values(
        RefusalRow{"LongerInPlace", LengthInHeader(), TranslateFirst(u"Potion of healing", 4),
                   "string 1 (\"Potion\") takes 17 bytes, and only 6 fit in place", {}},
        RefusalRow{"SpacesOnlyInPlace", LengthInHeader(), TranslateFirst(u"", 4), "would not be found again as a string", {}},
        RefusalRow{"FewerTranslationsThanStrings", kTabled, Translations(5), "5 translations were given for 6 strings", {}},
        RefusalRow{"StringsOfAnotherFile", ShopFile(kShop), Translations(6), "not those of the file", kTabled},
        RefusalRow{"TranslationTooLong", kTabled, TranslateFirst(std::u16string(65536, u'x'), 6),
                   "takes 65536 bytes, and a string holds 65,535 at most", {}},
        RefusalRow{"TooLongOnlyEncoded", kTabled, TranslateFirst(std::u16string(40000, u'ж'), 6), "takes 80000", {}},
        RefusalRow{"EmptyTranslation", kTabled, TranslateFirst(u"", 6), "would not be found again as a string", {}},
        RefusalRow{"OneAsciiCharacter", kTabled, TranslateFirst(u"X", 6), "would not be found again as a string", {}},
        RefusalRow{"ControlCharacter", kTabled, TranslateFirst(u"a\x01z", 6), "string 1 (\"Sword\")", {}},
        RefusalRow{"LongStringNamedByItsStart", ShortOffsetsNearTheLimit(), TranslateFirst(u"X", 2),
                   "string 1 (\"" + std::string(40, 'a') + "\u2026\")", {}},
        RefusalRow{"ShortOffsetOverflows", ShortOffsetsNearTheLimit(), TranslateFirst(std::u16string(65535, u'b'), 2),
                   "the offset of record 2 would become 65543, more than its 2 bytes hold", {}},
        RefusalRow{"ReadsBackOtherwise", TableInWaiting(), TranslateFirst(u"Hello worl", 2), "did not read back", {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
