/*
 * Tests finding, detecting and rewriting strings stored as a length byte followed by that many
 * UTF-8 bytes inside binary data. FindByteStrings reports each string with the offset of its
 * length byte, its byte length and its text. It also reports whether the strings form a chain,
 * possibly after a 1- or 2-byte count of them. RewriteByteStrings takes the bytes, the file found
 * in them and one optional translation per string. Chained strings may grow or shrink and the
 * bytes after them move, while strings found apart are rewritten in place within their old length.
 * Refusal messages are checked word for word, and the ByteStrings layout must give byte budgets
 * only to strings found apart.
 */
#include "resource/byte_strings.h"

#include "resource/layouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Named too, as the tests of the folder are built as one unit.
namespace {
namespace byte_strings_cases {

using namespace std::string_literals;
using Translations = std::vector<std::optional<std::u16string>>;

// Copies every char of the view, zero bytes included. Rows holding zero bytes use the s suffix,
// because a plain literal would end the std::string at its first zero.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Keeps only the decoded texts, in order, so comparisons ignore offsets and lengths.
std::vector<std::u16string> Texts(const ByteStringFile& file) {
  std::vector<std::u16string> texts;
  for (const ByteString& string : file.strings) texts.push_back(string.text);
  return texts;
}

// Each expected string is written as {offset of its length byte, byte length, text}, so "\x08New
// game" at the start of the bytes gives {0, 8, u"New game"}.
struct FindCase {
  const char* name;
  std::string bytes;
  bool chained;
  // 0 when no count precedes the chain, else the count's width in bytes, 1 or 2.
  std::size_t countWidth;
  std::vector<ByteString> strings;
};

class ByteFindTest : public testing::TestWithParam<FindCase> {};

TEST_P(ByteFindTest, FindsTheStringsAndHowTheyMove) {
  const ByteStringFile file = FindByteStrings(Bytes(GetParam().bytes));
  EXPECT_EQ(file.strings, GetParam().strings);
  EXPECT_EQ(file.chained, GetParam().chained);
  EXPECT_EQ(file.countWidth, GetParam().countWidth);
  // A file is edited in place exactly when it is not chained yet has strings, and only then does
  // it carry a reason.
  EXPECT_EQ(file.inPlace, !file.chained && !file.strings.empty());
  EXPECT_EQ(file.inPlaceReason.empty(), !file.inPlace);
}

// Each row's name becomes its test name. Offsets step by 1 + length per string: in Chain,
// "Options" starts at 0 + 1 + 8 = 9 and "Exit" at 9 + 1 + 7 = 17. A count equal to the number of
// strings is accepted as one byte, or as two bytes in either byte order. A count of 5 before two
// strings leaves them apart. A length running past the end stops the chain. A string apart needs
// more than two letters and no control byte.
INSTANTIATE_TEST_SUITE_P(
    Rows, ByteFindTest,
    testing::Values(
        FindCase{"Chain", "\x08New game\x07Options\x04" "Exit", true, 0, {{0, 8, u"New game"}, {9, 7, u"Options"}, {17, 4, u"Exit"}}},
        // Chained, a string of two letters is listed too.
        FindCase{"ChainAfterOneByteCount", "\x03\x08New game\x07Options\x02OK", true, 1,
                 {{1, 8, u"New game"}, {10, 7, u"Options"}, {18, 2, u"OK"}}},
        FindCase{"ChainAfterTwoByteCount", "\x00\x02\x08New game\x07Options"s, true, 2, {{2, 8, u"New game"}, {11, 7, u"Options"}}},
        FindCase{"ChainAfterLittleEndianCount", "\x02\x00\x08New game\x07Options"s, true, 2, {{2, 8, u"New game"}, {11, 7, u"Options"}}},
        // Digits move along but are not listed.
        FindCase{"ChainWithDigits", "\x08New game\x02" "12\x04" "Exit", true, 0, {{0, 8, u"New game"}, {12, 4, u"Exit"}}},
        FindCase{"Utf8Chain", "\x01\x0c\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", true, 1, {{1, 12, u"Привет"}}},
        // A count that is not the number of strings: found apart.
        FindCase{"CountOfAnotherNumber", "\x05\x08New game\x07Options", false, 0, {{1, 8, u"New game"}, {10, 7, u"Options"}}},
        FindCase{"ApartAmongNumbers", "\xca\xfe\x12\x01\x07Options\x01\x00\x00\x2a"s, false, 0, {{4, 7, u"Options"}}},
        // readUTF's u2 lengths: the zero high byte is no empty string, and its low byte no length.
        FindCase{"ReadUtfFile", "\x00\x05Hello\x00\x05World"s, false, 0, {}},
        FindCase{"ReadUtfRecord", "\x00\x00\x00\x01\x00\x0bHello there\x00\x2a"s, false, 0, {}},
        FindCase{"ChainCutShort", "\x08New game\x07Opt", false, 0, {{0, 8, u"New game"}}},
        FindCase{"TwoBytesApartAreTooFew", "\x01\x02OK\x01", false, 0, {}},
        FindCase{"ControlInside", "\x05Hel\x01o\x09", false, 0, {}},
        FindCase{"Text", "Welcome to the game", false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DetectCase {
  const char* name;
  std::string bytes;
  bool detected;
};

class ByteDetectTest : public testing::TestWithParam<DetectCase> {};

TEST_P(ByteDetectTest, ListsOnlyStringsWorthListing) { EXPECT_EQ(LooksLikeByteStrings(Bytes(GetParam().bytes)), GetParam().detected); }

// LooksLikeByteStrings answers for the whole file. A chain, or a long sentence among binary bytes,
// counts. A three-letter string among 40 filler bytes, two-byte readUTF lengths and empty input do
// not.
INSTANTIATE_TEST_SUITE_P(
    Rows, ByteDetectTest,
    testing::Values(DetectCase{"Chain", "\x02\x03" "abc\x02" "de", true},
                    DetectCase{"WordsApart", "\xca\xfe\x12\x01\x11Where is the key?\x01\x00\x00\x2a\x7f\x7f\x7f"s, true},
                    DetectCase{"CodeInMuchBinary", "\xca\xfe\x12\x01\x03x9Z"s + std::string(40, '\x7f'), false},
                    DetectCase{"ReadUtfFile", "\x00\x05Hello\x00\x05World"s, false},
                    DetectCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Thirty-two fixed seeds of 4096 bytes each keep the run repeatable, and a failing seed is
// streamed into the message. Each mt19937 output is cut to its low byte.
TEST(ByteStringsTest, RandomBinaryIsNotTakenForText) {
  for (unsigned seed = 1; seed <= 32; ++seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(4096);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    EXPECT_FALSE(LooksLikeByteStrings(bytes)) << seed;
  }
}

struct ChainCase {
  const char* name;
  // A nullopt leaves that string as it is.
  Translations translations;  // of "New game", "Options", "OK"
  std::string written;        // after the count
};

class ByteChainRewriteTest : public testing::TestWithParam<ChainCase> {};

// Strings take their translation's length, the rest moves after them and the count stays.
TEST_P(ByteChainRewriteTest, MovesTheStrings) {
  // A count of 3 before three chained strings, so the output must keep that count byte and still
  // read as a chain.
  const std::vector<uint8_t> bytes = Bytes("\x03\x08New game\x07Options\x02OK");
  const ByteStringFile file = FindByteStrings(bytes);
  const Result<std::vector<uint8_t>> out = RewriteByteStrings(bytes, file, GetParam().translations);
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(*out, Bytes("\x03" + GetParam().written));
  // Reading the output again must give the old texts, with each given translation put in its
  // place, which proves every new length byte matches its text.
  const ByteStringFile again = FindByteStrings(*out);
  EXPECT_TRUE(again.chained);
  std::vector<std::u16string> expected = Texts(file);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (GetParam().translations[i]) expected[i] = *GetParam().translations[i];
  }
  EXPECT_EQ(Texts(again), expected);
}

// "Новая игра" has nine letters of two bytes each and a space, 9 × 2 + 1 = 19 bytes, written as
// the length 0x13. 255 letters fill the largest length byte, 0xff.
INSTANTIATE_TEST_SUITE_P(
    Rows, ByteChainRewriteTest,
    testing::Values(
        ChainCase{"Nothing", {std::nullopt, std::nullopt, std::nullopt}, "\x08New game\x07Options\x02OK"},
        ChainCase{"LongerFirst", {u"Nouvelle partie", std::nullopt, u"Oui"}, "\x0fNouvelle partie\x07Options\x03Oui"},
        ChainCase{"ShorterMiddle", {std::nullopt, u"Opt", std::nullopt}, "\x08New game\x03Opt\x02OK"},
        ChainCase{"OneLetter", {std::nullopt, std::nullopt, u"J"}, "\x08New game\x07Options\x01J"},
        ChainCase{"Cyrillic", {u"Новая игра", std::nullopt, std::nullopt},
                  "\x13\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xb0\xd1\x8f \xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0\x07Options\x02OK"},
        ChainCase{"LongestThatFits", {std::u16string(255, u'a'), std::nullopt, std::nullopt},
                  "\xff" + std::string(255, 'a') + "\x07Options\x02OK"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::string bytes;
  std::u16string translation;  // of the first string
  std::string message;
};

class ByteRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(ByteRefusalTest, RefusesWithTheFigures) {
  const std::vector<uint8_t> bytes = Bytes(GetParam().bytes);
  const ByteStringFile file = FindByteStrings(bytes);
  // One slot per found string, all left untranslated but the first.
  Translations translations(file.strings.size());
  translations[0] = GetParam().translation;
  const Result<std::vector<uint8_t>> out = RewriteByteStrings(bytes, file, translations);
  ASSERT_FALSE(out);
  // The row's reason must appear between a fixed opening and a closing period.
  EXPECT_EQ(out.error().message, "The strings of this file cannot be rewritten: " + GetParam().message + ".");
}

// Two chained strings with no count before them.
const std::string kChain = "\x08New game\x07Options";
// "Options" is found apart at offset 4 among non-text bytes, so its 7 bytes are its whole budget.
const std::string kApart = "\xca\xfe\x12\x01\x07Options\x01\x00\x00\x2a"s;
// Template whose % is filled by About with the string's current text.
const std::string kNotFound =
    "the translation of string 1 (\"%\") would not be found again as a string: it needs a letter and no control characters";

// Replaces only the first %. A message without one makes find return npos, and replace then throws
// std::out_of_range.
std::string About(std::string message, std::string_view text) { return message.replace(message.find('%'), 1, text); }

// A chained string may take up to 255 bytes, but a string apart only its old 7, so "Optionen"
// fails by one byte. An empty translation, a control character or digits alone are refused,
// because reading the output would not find that string again.
INSTANTIATE_TEST_SUITE_P(
    Rows, ByteRefusalTest,
    testing::Values(
        RefusalCase{"ChainPastALengthByte", kChain, std::u16string(256, u'a'),
                    "the translation of string 1 (\"New game\") takes 256 bytes, and only 255 fit a length byte"},
        RefusalCase{"ChainEmpty", kChain, u"", About(kNotFound, "New game")},
        RefusalCase{"ChainControl", kChain, u"New\x01", About(kNotFound, "New game")},
        RefusalCase{"ApartTooLong", kApart, u"Einstellungen",
                    "the translation of string 1 (\"Options\") takes 13 bytes, and only 7 fit in place"},
        RefusalCase{"ApartOneByteTooLong", kApart, u"Optionen",
                    "the translation of string 1 (\"Options\") takes 8 bytes, and only 7 fit in place"},
        RefusalCase{"ApartNoLetter", kApart, u"42", About(kNotFound, "Options")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ByteStringsTest, ApartIsPaddedInPlace) {
  const std::vector<uint8_t> bytes = Bytes(kApart);
  const ByteStringFile file = FindByteStrings(bytes);
  ASSERT_TRUE(file.inPlace);
  EXPECT_EQ(ByteStringBudget(file, 0), 7u);
  // "Opção" takes 7 UTF-8 bytes, since ç and ã take two each. That is exactly the budget, so the
  // length byte stays 7.
  const Result<std::vector<uint8_t>> out = RewriteByteStrings(bytes, file, Translations{u"Opção"});
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(*out, Bytes("\xca\xfe\x12\x01\x07Op\xc3\xa7\xc3\xa3o\x01\x00\x00\x2a"s));
  // "Opcje" takes 5 bytes, so two spaces fill the rest and the length byte still says 7. Reading
  // back then gives the text with those spaces.
  const Result<std::vector<uint8_t>> shorter = RewriteByteStrings(bytes, file, Translations{u"Opcje"});
  ASSERT_TRUE(shorter) << shorter.error().message;
  EXPECT_EQ(*shorter, Bytes("\xca\xfe\x12\x01\x07Opcje  \x01\x00\x00\x2a"s));
  EXPECT_EQ(Texts(FindByteStrings(*shorter)), std::vector<std::u16string>{u"Opcje  "});
}

TEST(ByteStringsTest, RefusesStringsOfAnotherFile) {
  const std::vector<uint8_t> bytes = Bytes(kChain);
  // The second string here is one byte shorter, so these strings do not match kChain's bytes and
  // the rewrite must refuse.
  const ByteStringFile other = FindByteStrings(Bytes("\x08New game\x06Option"));
  const Result<std::vector<uint8_t>> out = RewriteByteStrings(bytes, other, Translations(other.strings.size()));
  ASSERT_FALSE(out);
  EXPECT_NE(out.error().message.find("not those of the file"), std::string::npos);
}

TEST(ByteStringsTest, LayoutBudgetsOnlyStringsApart) {
  const ResourceLayout& layout = LayoutOf(LayoutName::ByteStrings);
  // Chained strings yield their texts but no byte budgets and no reason, while strings apart get
  // one budget each.
  const Result<LayoutTexts> chained = layout.read(Bytes(kChain), {});
  ASSERT_TRUE(chained);
  EXPECT_EQ(chained->texts, (std::vector<std::u16string>{u"New game", u"Options"}));
  EXPECT_TRUE(chained->byteBudgets.empty());
  EXPECT_TRUE(chained->inPlaceReason.empty());
  const Result<LayoutTexts> apart = layout.read(Bytes(kApart), {});
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->byteBudgets, std::vector<std::size_t>{7});
  EXPECT_FALSE(apart->inPlaceReason.empty());
  // size counts UTF-8 bytes: five Cyrillic letters of two bytes each give 10.
  EXPECT_EQ(layout.size(u"Опции"), 10u);
}

}  // namespace byte_strings_cases
}  // namespace
