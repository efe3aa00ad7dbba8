/*
 * Tests reading and rewriting string tables whose characters are single bytes indexing a game's
 * character map. Build writes the expected bytes itself: a count of one or two big-endian bytes,
 * and an optional two-byte big-endian size of the string body. Then comes, per string, a length
 * byte holding its characters minus lengthBias, followed by each character's index in the map, and
 * finally any tail bytes. FindCharMapStrings must recover exactly the layout and strings from such
 * bytes, or give no layout at all. RewriteCharMapFile must produce exactly what Build makes from
 * the translated strings. CharactersMissingFromMap and rewrite errors name the characters the map
 * lacks.
 */
#include "resource/char_map_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Translations = std::vector<std::optional<std::u16string>>;

// A map as the games build theirs: each literal at its own 64 places, the byte's top two bits
// picking the literal; the places a literal leaves free decode to nothing.
std::u16string SplitMap(std::initializer_list<std::u16string_view> literals) {
  std::u16string map;
  for (std::u16string_view literal : literals) {
    // Before each literal after the first, the map is padded with kNoCharacter to the next
    // multiple of 64. The first literal has 24 characters, so Latin letters fill places 64 to 115
    // and the 64 Cyrillic letters places 128 to 191.
    if (!map.empty()) map.resize((map.size() + 63) / 64 * 64, kNoCharacter);
    map += literal;
  }
  return map;
}

const std::u16string Map = SplitMap({u"~ 0123456789:.,!?+-/'\"()", u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
                                     u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"});

// The bytes of a file in `layout`, its strings encoded through `map` by the test's own lookup.
std::vector<uint8_t> Build(const CharMapLayout& layout, const std::vector<std::u16string>& strings,
                           const std::vector<uint8_t>& tail = {}, std::u16string_view map = Map) {
  std::vector<uint8_t> body;
  for (const std::u16string& text : strings) {
    body.push_back(static_cast<uint8_t>(text.size() - layout.lengthBias));
    // Each character becomes its index found by this test, so expected bytes do not depend on the
    // code under test.
    for (char16_t c : text) body.push_back(static_cast<uint8_t>(map.find(c)));
  }
  std::vector<uint8_t> bytes;
  // With a two-byte count the high byte comes first: 300 strings give 0x01 then 0x2C.
  if (layout.countWidth == 2) bytes.push_back(static_cast<uint8_t>(strings.size() >> 8));
  bytes.push_back(static_cast<uint8_t>(strings.size()));
  // The size counts only the string body, not the tail, high byte first.
  if (layout.sizeField) {
    bytes.push_back(static_cast<uint8_t>(body.size() >> 8));
    bytes.push_back(static_cast<uint8_t>(body.size()));
  }
  bytes.insert(bytes.end(), body.begin(), body.end());
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// Arguments follow CharMapLayout's aggregate order: count width, size field, length bias, then
// count.
CharMapLayout Layout(std::size_t countWidth, bool sizeField, std::size_t bias, std::size_t count) {
  return {countWidth, sizeField, bias, count};
}

struct RoundTripCase {
  const char* name;
  CharMapLayout layout;
  std::vector<uint8_t> tail;  // only after a size field
};

class CharMapRoundTrip : public testing::TestWithParam<RoundTripCase> {};

const std::vector<std::u16string> Menu = {u"New game", u"Help", u"Top scores", u"Ok", u"Exit~5-Fire"};

TEST_P(CharMapRoundTrip, ReadsEveryStringAndRewritesWithTheSizeMoved) {
  const RoundTripCase& c = GetParam();
  const std::vector<uint8_t> bytes = Build(c.layout, Menu, c.tail);
  const CharMapFile file = FindCharMapStrings(bytes, Map);
  ASSERT_TRUE(file.layout);
  EXPECT_EQ(*file.layout, c.layout);
  ASSERT_EQ(file.strings.size(), Menu.size());
  // Strings start right after the count and, when present, the two size bytes. Each then takes its
  // length byte plus one byte per character.
  std::size_t at = c.layout.countWidth + (c.layout.sizeField ? 2 : 0);
  for (std::size_t i = 0; i < Menu.size(); ++i) {
    // The expected entry is {offset of the length byte, number of characters, text}.
    EXPECT_EQ(file.strings[i], (CharMapString{at, Menu[i].size(), Menu[i]})) << i;
    at += 1 + Menu[i].size();
  }
  // stringsEnd falls after the last string and before any tail.
  EXPECT_EQ(file.stringsEnd, at);

  // Longer, shorter, Cyrillic, one left as it is.
  const Translations translations = {u"Новая игра", u"?", std::nullopt, u"Да", u"Выход~5-Огонь"};
  const Result<std::vector<uint8_t>> rewritten = RewriteCharMapFile(bytes, file, translations, Map);
  ASSERT_TRUE(rewritten) << rewritten.error().message;
  // Expected bytes come from Build with the new texts, so the size field must follow the new body
  // and the tail must move after it.
  EXPECT_EQ(*rewritten, Build(c.layout, {u"Новая игра", u"?", u"Top scores", u"Да", u"Выход~5-Огонь"}, c.tail));
}

// Tail bytes that belong to no string, which a rewrite must carry over unchanged.
const std::vector<uint8_t> LanguageCodes = {0x00, 0x02, 'e', 'n', 0x00, 0x02, 'r', 'u'};

// Rows cover one- and two-byte counts, with and without a size field, and length bytes both as
// they are and as one less. A tail appears only after a size field.
INSTANTIATE_TEST_SUITE_P(Layouts, CharMapRoundTrip,
                         testing::Values(RoundTripCase{"ByteCountSizeLengthLessOne", Layout(1, true, 1, 5), {}},
                                         RoundTripCase{"ByteCountSizeLength", Layout(1, true, 0, 5), {}},
                                         RoundTripCase{"ShortCountSize", Layout(2, true, 1, 5), {}},
                                         RoundTripCase{"SizeThenLanguageCodes", Layout(1, true, 1, 5), LanguageCodes},
                                         RoundTripCase{"SizeLengthThenCodes", Layout(1, true, 0, 5), LanguageCodes},
                                         RoundTripCase{"CountOnly", Layout(1, false, 1, 5), {}},
                                         RoundTripCase{"CountOnlyLength", Layout(1, false, 0, 5), {}},
                                         RoundTripCase{"ShortCountOnly", Layout(2, false, 0, 5), {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharMapText, UntouchedFileComesBackByteForByte) {
  const std::vector<uint8_t> bytes = Build(Layout(1, true, 1, 5), Menu, LanguageCodes);
  const CharMapFile file = FindCharMapStrings(bytes, Map);
  // With every translation absent, the output must equal the input byte for byte.
  const Result<std::vector<uint8_t>> rewritten = RewriteCharMapFile(bytes, file, Translations(Menu.size()), Map);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(*rewritten, bytes);
}

TEST(CharMapText, AMapOfJoinedLiteralsAtAnOffsetReadsToo) {
  // A game that indexes "ABC..." + " .!" with `byte - 3`: places 0-2 decode to nothing.
  const std::u16string map = std::u16string(3, kNoCharacter) + u"ABCDEFGHIJKLMNOPQRSTUVWXYZ .!";
  // Build encodes through the offset map, so 'A' is written as byte 3.
  const std::vector<uint8_t> bytes = Build(Layout(1, true, 0, 2), {u"GAME OVER!", u"PAUSE."}, {}, map);
  const CharMapFile file = FindCharMapStrings(bytes, map);
  ASSERT_EQ(file.strings.size(), 2u);
  EXPECT_EQ(file.strings[0].text, u"GAME OVER!");
  EXPECT_EQ(file.strings[1].text, u"PAUSE.");
  EXPECT_FALSE(FindCharMapStrings(bytes, map.substr(3)).layout) << "read without the offset, bytes fall past the map";
}

struct NotATableCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

class CharMapNotATable : public testing::TestWithParam<NotATableCase> {};

TEST_P(CharMapNotATable, GivesNoStrings) {
  const CharMapFile file = FindCharMapStrings(GetParam().bytes, Map);
  EXPECT_FALSE(file.layout);
  EXPECT_TRUE(file.strings.empty());
}

// at() throws on an index past the end instead of writing there.
std::vector<uint8_t> Changed(std::vector<uint8_t> bytes, std::size_t at, uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Good holds the count 2, the size 0x00 0x0A, then length 3 with "Help" and length 3 with "Exit".
// So index 0 is the count, index 2 the size's low byte and index 5 the byte for 'e'.
const std::vector<uint8_t> Good = Build(Layout(1, true, 1, 2), {u"Help", u"Exit"});

// The rows must all be refused. These include a count of 4 or 1 for two strings, a size of 32
// against 10 body bytes, and a character byte of 240 past the map's 192 places. A cut last string,
// empty or absent strings, and plain text are refused too.
INSTANTIATE_TEST_SUITE_P(
    Files, CharMapNotATable,
    testing::Values(NotATableCase{"Empty", {}}, NotATableCase{"HeaderOnly", {0x01, 0x00}},
                    NotATableCase{"OnlyEmptyStrings", {0x02, 0x00, 0x00}},
                    NotATableCase{"NoStrings", {0x00, 0x00, 0x00}},
                    // 0x20 lies between the first literal's end and the second's start.
                    NotATableCase{"ByteOutsideTheMap", Changed(Good, 5, 0x20)},
                    NotATableCase{"ByteBeyondTheMap", Changed(Good, 5, 0xF0)},
                    NotATableCase{"SizePastTheEnd", Changed(Good, 2, 0x20)},
                    NotATableCase{"LastStringCut", Cut(Good, Good.size() - 1)},
                    NotATableCase{"MoreStringsCounted", Changed(Good, 0, 4)},
                    NotATableCase{"FewerStringsCounted", Changed(Good, 0, 1)},
                    // Read with length bytes as they are and as one less alike: which would a rewrite write?
                    NotATableCase{"TwoLayoutsRead", {0x02, 0x02, 0x40, 0x40, 0x03, 0x01, 0x41, 0x42}},
                    NotATableCase{"Text", {'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each missing character appears once, in first-seen order, and ';' is missing too because no
// literal holds it. kNoCharacter counts as missing even though it fills the map's gaps.
TEST(CharMapText, MissingCharactersAreNamedOnceInOrder) {
  EXPECT_EQ(CharactersMissingFromMap(u"Новая игра", Map), u"");
  EXPECT_EQ(CharactersMissingFromMap(u"Ёлка; ёжик; Ёлка", Map), u"Ё;ё");
  EXPECT_EQ(CharactersMissingFromMap(std::u16string(1, kNoCharacter), Map), std::u16string(1, kNoCharacter));
  // A byte cannot index past 255.
  const std::u16string far = std::u16string(256, u'A') + u"Z";
  EXPECT_EQ(CharactersMissingFromMap(u"AZ", far), u"Z");
}

TEST(CharMapText, RewriteNamesTheCharactersTheMapLacks) {
  const std::vector<uint8_t> bytes = Build(Layout(1, true, 1, 2), {u"Help", u"Exit"});
  const CharMapFile file = FindCharMapStrings(bytes, Map);
  const Result<std::vector<uint8_t>> rewritten = RewriteCharMapFile(bytes, file, Translations{u"Ёж", u"Їжак і Ёж"}, Map);
  ASSERT_FALSE(rewritten);
  // Missing characters are gathered across all translations, each named once: Ё from the first,
  // then Ї and і from the second, while ж is in the map.
  EXPECT_EQ(rewritten.error().message, "the game's character map has no Ё, Ї, і");
}

struct LengthCase {
  std::size_t bias;
  std::size_t characters;
  bool fits;
};

class CharMapLength : public testing::TestWithParam<LengthCase> {};

TEST_P(CharMapLength, AStringMustFitItsLengthByte) {
  const LengthCase& c = GetParam();
  const CharMapLayout layout = Layout(1, true, c.bias, 2);
  const std::vector<uint8_t> bytes = Build(layout, {u"Help", u"Exit"});
  const CharMapFile file = FindCharMapStrings(bytes, Map);
  ASSERT_TRUE(file.layout);
  const std::u16string text(c.characters, u'a');
  const Result<std::vector<uint8_t>> rewritten = RewriteCharMapFile(bytes, file, Translations{text, std::nullopt}, Map);
  // Success must match the row, and a refusal must mention the length byte.
  EXPECT_EQ(rewritten.ok(), c.fits);
  if (c.fits) {
    EXPECT_EQ(*rewritten, Build(layout, {text, u"Exit"}));
  } else {
    EXPECT_NE(rewritten.error().message.find("length byte"), std::string::npos) << rewritten.error().message;
  }
}

// With bias 1 the length byte holds characters minus one, so 256 characters fit as 255, 257 do
// not, and 0 would need -1. With bias 0, anything from 0 to 255 fits.
INSTANTIATE_TEST_SUITE_P(Lengths, CharMapLength,
                         testing::Values(LengthCase{1, 256, true}, LengthCase{1, 257, false}, LengthCase{1, 0, false},
                                         LengthCase{0, 255, true}, LengthCase{0, 256, false}, LengthCase{0, 0, true}));

TEST(CharMapText, StringsPastTheSizeFieldAreRefused) {
  // 300 strings need the two-byte count.
  const CharMapLayout layout = Layout(2, true, 1, 300);
  const std::vector<std::u16string> strings(300, u"ab");
  const std::vector<uint8_t> bytes = Build(layout, strings);
  const CharMapFile file = FindCharMapStrings(bytes, Map);
  ASSERT_EQ(file.strings.size(), 300u);
  // 300 strings of 219 bytes each reach 65,700: past what two bytes count.
  const Translations longer(300, std::u16string(218, u'z'));
  const Result<std::vector<uint8_t>> rewritten = RewriteCharMapFile(bytes, file, longer, Map);
  ASSERT_FALSE(rewritten);
  EXPECT_NE(rewritten.error().message.find("size field"), std::string::npos) << rewritten.error().message;
  // Without a size field nothing counts the bytes.
  const CharMapLayout countOnly = Layout(2, false, 1, 300);
  const std::vector<uint8_t> unsized = Build(countOnly, strings);
  const Result<std::vector<uint8_t>> grown = RewriteCharMapFile(unsized, FindCharMapStrings(unsized, Map), longer, Map);
  ASSERT_TRUE(grown) << grown.error().message;
  // 2 count bytes plus 300 strings, each of one length byte and 218 characters.
  EXPECT_EQ(grown->size(), 2 + 300 * 219u);
}

TEST(CharMapText, TranslationsMustMatchTheStrings) {
  const std::vector<uint8_t> bytes = Build(Layout(1, true, 1, 2), {u"Help", u"Exit"});
  const CharMapFile file = FindCharMapStrings(bytes, Map);
  // Fewer translations than strings is refused, and so is a file in which no layout was found.
  EXPECT_FALSE(RewriteCharMapFile(bytes, file, Translations{u"Help"}, Map));
  EXPECT_FALSE(RewriteCharMapFile(bytes, CharMapFile{}, Translations{}, Map));
}

}  // namespace
