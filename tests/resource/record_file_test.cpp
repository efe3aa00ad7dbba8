#include "resource/record_file.h"

#include "text/modified_utf8.h"

#include <gtest/gtest.h>

#include <optional>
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
  std::vector<Item> items(in.number(layout.countWidth, layout.bigEndian));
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

  EXPECT_EQ(file.readOnlyReason, "");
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
                    LayoutRow{"IntCountShortLittleEndianFromTableEnd", {4, 2, false, true, 0}}),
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
  EXPECT_EQ(file.readOnlyReason, "");
  EXPECT_FALSE(file.table);
  EXPECT_EQ(Texts(file), kShop);

  const Result<std::vector<uint8_t>> rewritten =
      RewriteRecordFile(bytes, file, Translations{u"Зелье лечения", u"Лечит", std::nullopt, u"Всё"});
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  EXPECT_EQ(*rewritten, ShopFile({u"Зелье лечения", u"Лечит", u"Elixir", u"Всё"}));
}

struct UnrecognisedRow {
  const char* name;
  std::vector<uint8_t> bytes;
  std::size_t strings;
};

void PrintTo(const UnrecognisedRow& row, std::ostream* os) { *os << row.name; }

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
// offsets from the start (records at 10 and 23): the two would move different bytes.
std::vector<uint8_t> TwoTablesFit() {
  return Writer{}.number(2, 2).number(10, 4).number(23, 4).number(0x123456789ABC, 6).utf(u"Hello").utf(u"World").bytes;
}

class UnrecognisedTest : public testing::TestWithParam<UnrecognisedRow> {};

TEST_P(UnrecognisedTest, ListsTheStringsReadOnly) {
  const UnrecognisedRow& row = GetParam();
  const RecordFile file = FindRecordStrings(row.bytes);
  EXPECT_EQ(file.readOnlyReason, "offsets of this file not recognised");
  EXPECT_FALSE(file.table);
  EXPECT_EQ(file.strings.size(), row.strings);

  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(row.bytes, file, Translations(file.strings.size()));
  ASSERT_FALSE(rewritten);
  EXPECT_EQ(rewritten.error().message,
            "The strings of this record file cannot be rewritten: offsets of this file not recognised.");
}

INSTANTIATE_TEST_SUITE_P(Rows, UnrecognisedTest,
                         testing::Values(UnrecognisedRow{"IndexAtTheEnd", IndexAtTheEnd(), 6},
                                         UnrecognisedRow{"OffsetIntoAString", OffsetIntoAString(), 6},
                                         UnrecognisedRow{"LengthInHeader", LengthInHeader(), 4},
                                         UnrecognisedRow{"TwoTablesFit", TwoTablesFit(), 2}),
                         [](const auto& info) { return info.param.name; });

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
        RefusalRow{"ReadOnlyFile", LengthInHeader(), Translations(4), "offsets of this file not recognised", {}},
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
