#include "resource/record_file.h"

#include "support/data_bytes.h"
#include "text/modified_utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Found by argument-dependent lookup, where the table's type stands.
void PrintTo(const OffsetTable& table, std::ostream* os) {
  *os << "{count " << table.countWidth << ", offset " << table.offsetWidth << (table.bigEndian ? ", big" : ", little")
      << (table.fromTableEnd ? ", from table end" : ", from start") << (table.withLengths ? ", lengths" : "") << ", "
      << table.count << " at " << table.at << "}";
}

namespace {

using Translations = std::vector<std::optional<std::u16string>>;
using namespace std::string_literals;

using Writer = DataBytes;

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

// Ids of a high byte that no small offset or count has: with zeros there, the table's last bytes
// and the first id's would read as a table one byte longer, of records one byte into each.
const std::vector<Item> kItems = {
    {0xC0FFEE01, u"Sword", 120, u"A plain iron blade"},
    {0xC0FFEE02, u"Меч", 340, u"Острый клинок"},
    {0xC0FFEE03, u"Shield", 75, u"Oak and iron"},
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

std::size_t EntryWidth(const OffsetTable& layout) { return layout.offsetWidth * (layout.withLengths ? 2 : 1); }

// A table of the sections' offsets (and lengths) in `layout`, then the sections; offsets count from
// the table's own start, which is the file's start unless the whole is a section of another file.
std::vector<uint8_t> TableOf(const OffsetTable& layout, const std::vector<std::vector<uint8_t>>& sections) {
  const std::size_t tableSize = layout.countWidth + sections.size() * EntryWidth(layout);
  Writer out;
  // Without a count, the first offset (from the start) tells the table's size.
  out.number(sections.size(), layout.countWidth, layout.bigEndian);
  std::size_t start = layout.fromTableEnd ? 0 : tableSize;
  for (const std::vector<uint8_t>& section : sections) {
    out.number(start, layout.offsetWidth, layout.bigEndian);
    if (layout.withLengths) out.number(section.size(), layout.offsetWidth, layout.bigEndian);
    start += section.size();
  }
  for (const std::vector<uint8_t>& section : sections) out.bytes.insert(out.bytes.end(), section.begin(), section.end());
  return out.bytes;
}

// The sections as a game finds them: through the table at `at`, offsets from there or the table's
// end, each section up to its length, the next offset or the end of `bytes`.
std::vector<std::span<const uint8_t>> SectionsOf(std::span<const uint8_t> bytes, const OffsetTable& layout, std::size_t at = 0) {
  Reader in{bytes, at};
  // Without a count, the first offset is the table's size.
  const std::size_t count = layout.countWidth == 0 ? Reader{bytes, at}.number(layout.offsetWidth, layout.bigEndian) / EntryWidth(layout)
                                                   : in.number(layout.countWidth, layout.bigEndian);
  const std::size_t base = at + (layout.fromTableEnd ? layout.countWidth + count * EntryWidth(layout) : 0);
  std::vector<std::size_t> starts, lengths;
  for (std::size_t i = 0; i < count; ++i) {
    starts.push_back(base + in.number(layout.offsetWidth, layout.bigEndian));
    if (layout.withLengths) lengths.push_back(in.number(layout.offsetWidth, layout.bigEndian));
  }
  std::vector<std::span<const uint8_t>> sections;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = layout.withLengths ? starts[i] + lengths[i] : i + 1 < count ? starts[i + 1] : bytes.size();
    sections.push_back(bytes.subspan(starts[i], end - starts[i]));
  }
  return sections;
}

std::vector<uint8_t> ItemBytes(const Item& item) {
  Writer out;
  WriteItem(out, item);
  return out.bytes;
}

std::vector<uint8_t> TabledFile(const OffsetTable& layout, const std::vector<Item>& items) {
  std::vector<std::vector<uint8_t>> records;
  for (const Item& item : items) records.push_back(ItemBytes(item));
  return TableOf(layout, records);
}

std::vector<Item> ReadTabledFile(std::span<const uint8_t> bytes, const OffsetTable& layout) {
  std::vector<Item> items;
  for (const std::span<const uint8_t> record : SectionsOf(bytes, layout)) items.push_back(ReadItem({record, 0}));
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

std::string FormName(const OffsetTable& layout) {
  return "Count" + std::to_string(layout.countWidth) + "Offset" + std::to_string(layout.offsetWidth) +
         (layout.bigEndian ? "Big" : "Little") + (layout.fromTableEnd ? "FromTableEnd" : "FromStart") +
         (layout.withLengths ? "WithLengths" : "");
}

// Every form a table takes, but the little-endian twin of single bytes, which reads as the other.
std::vector<OffsetTable> EveryForm() {
  std::vector<OffsetTable> forms;
  for (const std::size_t countWidth : {0, 1, 2, 4}) {
    for (const std::size_t offsetWidth : {1, 2, 4}) {
      for (const bool bigEndian : {true, false}) {
        for (const bool fromTableEnd : {false, true}) {
          for (const bool withLengths : {false, true}) {
            if ((!bigEndian && countWidth <= 1 && offsetWidth == 1) || (countWidth == 0 && fromTableEnd)) continue;
            forms.push_back({countWidth, offsetWidth, bigEndian, fromTableEnd, 0, withLengths, 0});
          }
        }
      }
    }
  }
  return forms;
}

class TableLayoutTest : public testing::TestWithParam<OffsetTable> {};

TEST_P(TableLayoutTest, FindsTheTableAndEveryString) {
  const OffsetTable layout = GetParam();
  const std::vector<uint8_t> bytes = TabledFile(layout, kItems);
  const RecordFile file = FindRecordStrings(bytes);

  EXPECT_FALSE(file.inPlace);
  EXPECT_EQ(file.inPlaceReason, "");
  OffsetTable expected = layout;
  expected.count = 3;
  EXPECT_EQ(file.tables, std::vector<OffsetTable>{expected});
  EXPECT_EQ(Texts(file), Texts(kItems));
  // The first record's name follows the table and the record's id.
  ASSERT_FALSE(file.strings.empty());
  EXPECT_EQ(file.strings[0].offset, layout.countWidth + 3 * EntryWidth(layout) + 4);
  EXPECT_EQ(file.strings[0].length, 5u);
}

TEST_P(TableLayoutTest, RewriteMovesEachRecordsOffset) {
  const OffsetTable layout = GetParam();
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
  const std::vector<uint8_t> bytes = TabledFile(GetParam(), kItems);
  const RecordFile file = FindRecordStrings(bytes);
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, Translations(file.strings.size()));
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  EXPECT_EQ(*rewritten, bytes);
}

INSTANTIATE_TEST_SUITE_P(Forms, TableLayoutTest, testing::ValuesIn(EveryForm()),
                         [](const auto& info) { return FormName(info.param); });

// A data file as games keep one: level numbers, the menus (a short count, then the texts), the help
// (a short id, then its text), and a sound's numbers, located by a table at the front.
const std::vector<std::u16string> kMenus = {u"MAIN MENU", u"New game", u"Continue"};
const std::u16string kHelp = u"PRESS 5 TO SKIP";

std::vector<uint8_t> LevelNumbers() {
  Writer out;
  for (uint32_t i = 0; i < 12; ++i) out.number(i * 37 % 11 + 1, 1).number(i * 1000, 2);
  return out.bytes;
}

std::vector<uint8_t> MenuSection(const std::vector<std::u16string>& menus) {
  Writer out;
  out.number(menus.size(), 2);
  for (const std::u16string& menu : menus) out.utf(menu);
  return out.bytes;
}

std::vector<uint8_t> HelpSection(const std::u16string& help) { return Writer{}.number(7, 2).utf(help).bytes; }

std::vector<uint8_t> SectionedFile(const OffsetTable& layout, const std::vector<std::u16string>& menus, const std::u16string& help) {
  return TableOf(layout, {LevelNumbers(), MenuSection(menus), HelpSection(help), Writer{}.number(0x01020304, 4).bytes});
}

struct SectionRow {
  OffsetTable layout;
  bool moves;  // else the sections of numbers leave too little evidence of a table
};

void PrintTo(const SectionRow& row, std::ostream* os) { *os << FormName(row.layout); }

class SectionTableTest : public testing::TestWithParam<SectionRow> {};

TEST_P(SectionTableTest, TranslationsMoveTheLaterSectionsAndTheTableFollows) {
  const SectionRow& row = GetParam();
  const std::vector<uint8_t> bytes = SectionedFile(row.layout, kMenus, kHelp);
  const RecordFile file = FindRecordStrings(bytes);
  std::vector<std::u16string> texts = kMenus;
  texts.push_back(kHelp);
  EXPECT_EQ(Texts(file), texts);
  if (!row.moves) {
    EXPECT_TRUE(file.tables.empty()) << testing::PrintToString(file.tables);
    return;
  }
  ASSERT_EQ(file.tables.size(), 1u);
  EXPECT_EQ(file.tables[0].count, 4u);
  EXPECT_EQ(file.tables[0].withLengths, row.layout.withLengths);

  // The menu's title grows, its last item shrinks, the help grows.
  const Translations translations = {u"ГЛАВНОЕ МЕНЮ", std::nullopt, u"Ещё", u"НАЖМИТЕ 5, ЧТОБЫ ПРОПУСТИТЬ"};
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, translations);
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  EXPECT_EQ(*rewritten, SectionedFile(row.layout, {u"ГЛАВНОЕ МЕНЮ", u"New game", u"Ещё"}, u"НАЖМИТЕ 5, ЧТОБЫ ПРОПУСТИТЬ"));
  // Read the game's way: through the table, each section at its offset.
  const std::vector<std::span<const uint8_t>> sections = SectionsOf(*rewritten, row.layout);
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_TRUE(std::ranges::equal(sections[0], LevelNumbers()));
  Reader menus{sections[1], 0};
  ASSERT_EQ(menus.number(2), 3u);
  EXPECT_EQ(menus.utf(), u"ГЛАВНОЕ МЕНЮ");
  EXPECT_EQ(menus.utf(), u"New game");
  EXPECT_EQ(menus.utf(), u"Ещё");
  Reader help{sections[2], 0};
  EXPECT_EQ(help.number(2), 7u);
  EXPECT_EQ(help.utf(), u"НАЖМИТЕ 5, ЧТОБЫ ПРОПУСТИТЬ");
  EXPECT_EQ((Reader{sections[3], 0}.number(4)), 0x01020304u);
}

std::vector<SectionRow> SectionRows() {
  std::vector<SectionRow> rows;
  for (OffsetTable form : EveryForm()) {
    // The level's numbers take 36 bytes, the rest some 70: single-byte offsets reach them all.
    const bool fewerBytes = form.countWidth == 0 || form.offsetWidth == 1;
    rows.push_back({form, form.withLengths || !fewerBytes});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Forms, SectionTableTest, testing::ValuesIn(SectionRows()),
                         [](const auto& info) { return FormName(info.param.layout); });

// The help as pages: a table at the section's start locates each page, counted from the section's
// start or from that table's end.
std::vector<uint8_t> PagedFile(const OffsetTable& inner, const std::vector<std::u16string>& pages) {
  std::vector<std::vector<uint8_t>> records;
  for (const std::u16string& page : pages) records.push_back(Writer{}.number(records.size() + 1, 1).utf(page).bytes);
  return TableOf({2, 4, true, false, 0, false, 0}, {LevelNumbers(), TableOf(inner, records), LevelNumbers()});
}

std::vector<uint8_t> InnerTablesTie() {
  const std::vector<uint8_t> inner = TableOf({2, 4, true, false, 0, false, 0}, {LevelNumbers(), Writer{}.utf(u"Fire with 5").bytes});
  return TableOf({2, 4, true, false, 0, false, 0}, {LevelNumbers(), inner, Writer{}.utf(u"The end").bytes});
}

class InnerTableTest : public testing::TestWithParam<OffsetTable> {};

TEST_P(InnerTableTest, OffsetsFromTheSectionFollowTheirPages) {
  const OffsetTable inner = GetParam();
  const std::vector<std::u16string> pages = {u"Move with 4 and 6", u"Fire with 5", u"Pause with *"};
  const std::vector<uint8_t> bytes = PagedFile(inner, pages);
  const RecordFile file = FindRecordStrings(bytes);
  ASSERT_FALSE(file.inPlace) << file.inPlaceReason;
  EXPECT_EQ(Texts(file), pages);
  OffsetTable expectedInner = inner;
  expectedInner.count = 3;
  expectedInner.at = 2 + 3 * 4 + LevelNumbers().size();
  EXPECT_EQ(file.tables, (std::vector<OffsetTable>{{2, 4, true, false, 3, false, 0}, expectedInner}));

  const std::vector<std::u16string> translated = {u"Ходите клавишами 4 и 6", u"Огонь: 5", u"Пауза: *"};
  const Result<std::vector<uint8_t>> rewritten =
      RewriteRecordFile(bytes, file, Translations(translated.begin(), translated.end()));
  ASSERT_TRUE(rewritten) << rewritten.error().describe();
  EXPECT_EQ(*rewritten, PagedFile(inner, translated));
  const std::vector<std::span<const uint8_t>> sections = SectionsOf(*rewritten, {2, 4, true, false, 0, false, 0});
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_TRUE(std::ranges::equal(sections[2], LevelNumbers()));
  const std::size_t helpAt = static_cast<std::size_t>(sections[1].data() - rewritten->data());
  const std::vector<std::span<const uint8_t>> read = SectionsOf(std::span(*rewritten).first(helpAt + sections[1].size()), inner, helpAt);
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    Reader page{read[i], 0};
    EXPECT_EQ(page.number(1), i + 1);
    EXPECT_EQ(page.utf(), translated[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, InnerTableTest,
                         testing::Values(OffsetTable{1, 2, true, false, 0, false, 0}, OffsetTable{2, 2, false, true, 0, false, 0},
                                         OffsetTable{2, 4, true, false, 0, true, 0}, OffsetTable{0, 2, true, false, 0, false, 0}),
                         [](const auto& info) { return FormName(info.param); });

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
  EXPECT_TRUE(file.tables.empty());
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

// A section starting with a table of two sections, numbers and a page, of int offsets from its
// start; it reads as well as one of short offsets from its end, of sections at 0 and 10 past it.
std::vector<uint8_t> InnerTablesTie();

class InPlaceTest : public testing::TestWithParam<InPlaceRow> {};

TEST_P(InPlaceTest, ListsTheStringsToEditInPlace) {
  const InPlaceRow& row = GetParam();
  const RecordFile file = FindRecordStrings(row.bytes);
  EXPECT_TRUE(file.inPlace);
  EXPECT_EQ(file.inPlaceReason, "offsets of this file not recognised");
  EXPECT_TRUE(file.tables.empty());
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
                                         InPlaceRow{"OffsetBeforeChain", OffsetBeforeChain(), 2},
                                         InPlaceRow{"InnerTablesTie", InnerTablesTie(), 2}),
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
  EXPECT_EQ(found.tables, (std::vector<OffsetTable>{OffsetTable{0, 2, true, false, 3}}));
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

TEST_P(NoTableTest, FindsNoTable) { EXPECT_TRUE(FindRecordStrings(GetParam().bytes).tables.empty()); }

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
    ASSERT_TRUE(file.tables.empty()) << "round " << round << ": " << testing::PrintToString(file.tables) << testing::PrintToString(out.bytes);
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
  EXPECT_TRUE(file.tables.empty());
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

// The items behind a byte count and single-byte offsets with lengths.
std::vector<uint8_t> SectionsOfBytes() { return TabledFile({1, 1, true, false, 0, true, 0}, kItems); }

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
        RefusalRow{"SectionLengthOverflows", SectionsOfBytes(), TranslateFirst(std::u16string(250, u'x'), 6),
                   "the length of section 1 would become 278, more than its 1 bytes hold", {}},
        RefusalRow{"ReadsBackOtherwise", TableInWaiting(), TranslateFirst(u"Hello worl", 2), "did not read back", {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
