/*
 * Tests the zero-terminated string layout: finding UTF-8 strings that end in a zero byte, deciding
 * whether a file consists of them, and rewriting them in place. FindNulStrings gives each string's
 * offset, byte length and text. LooksLikeNulStrings and ReadsAsWords keep binary data and codes
 * from being taken for text. RewriteNulStrings takes one optional translation per found string,
 * keeps every offset, pads shorter translations with spaces, and refuses longer ones with the
 * figures. The last test drives the same behaviour through the NulStrings layout row.
 */
#include "resource/nul_strings.h"

#include "resource/layouts.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Named too, as the tests of the folder are built as one unit.
namespace {
namespace nul_strings_cases {

using namespace std::string_literals;
using Translations = std::vector<std::optional<std::u16string>>;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A fixed seed gives the same bytes on every run, so detection results are repeatable.
std::vector<uint8_t> RandomBytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

struct FindCase {
  const char* name;
  std::string bytes;
  std::vector<NulString> strings;
};

class NulFindTest : public testing::TestWithParam<FindCase> {};

TEST_P(NulFindTest, FindsExactlyTheStrings) { EXPECT_EQ(FindNulStrings(Bytes(GetParam().bytes)), GetParam().strings); }

// In Blob each string plus its zero byte takes length + 1, giving offsets 0, 9 and 17. An invalid,
// overlong or surrogate sequence or a control character other than tab or newline ends a run. A
// string needs at least four bytes, a letter and a zero byte after it, so "Hey" and "lo!" are too
// short.
INSTANTIATE_TEST_SUITE_P(
    Rows, NulFindTest,
    testing::Values(
        FindCase{"Blob", "New game\0Options\0Exit\0"s, {{0, 8, u"New game"}, {9, 7, u"Options"}, {17, 4, u"Exit"}}},
        FindCase{"AfterBinary", "\x01\x02Hello\0\xff"s, {{2, 5, u"Hello"}}},
        FindCase{"InvalidByteCutsTheRun", "ab\xffHello\0"s, {{3, 5, u"Hello"}}},
        FindCase{"OverlongFormIsNoCharacter", "\xc0\xaf" "abcd\0"s, {{2, 4, u"abcd"}}},
        FindCase{"Utf8", "\x07\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\0"s, {{1, 12, u"Привет"}}},
        FindCase{"LineBreaksAndTabsKept", "One\ttwo\nthree\0"s, {{0, 13, u"One\ttwo\nthree"}}},
        FindCase{"ThreeBytesAreTooFew", "\x01Hey\0"s, {}},
        FindCase{"NoLetter", "1234.56\0"s, {}},
        FindCase{"NoZeroAfter", "Hello world"s, {}},
        FindCase{"ControlCharacterCuts", "Hel\x01lo!\0"s, {}},
        FindCase{"Windows1251IsNotUtf8", "\xcf\xf0\xe8\xe2\xe5\xf2\0"s, {}},
        FindCase{"EncodedSurrogate", "\xed\xa0\x80\0"s, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DetectCase {
  const char* name;
  std::vector<uint8_t> bytes;
  bool detected;
};

class NulDetectTest : public testing::TestWithParam<DetectCase> {};

TEST_P(NulDetectTest, ListsOnlyStringsWorthListing) { EXPECT_EQ(LooksLikeNulStrings(GetParam().bytes), GetParam().detected); }

std::vector<uint8_t> AmongRandom(std::string_view text, std::size_t size) {
  std::vector<uint8_t> bytes = RandomBytes(7, size);
  // Copies text into the middle of seed-7 noise; text must fit in the second half of size.
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(size / 2));
  return bytes;
}

// A few stray bytes before mostly text still count. One sentence in 4096 random bytes, short
// codes, image chunk names, text without a zero byte, and empty input do not.
INSTANTIATE_TEST_SUITE_P(
    Rows, NulDetectTest,
    testing::Values(DetectCase{"Blob", Bytes("New game\0Options\0Exit\0"s), true},
                    DetectCase{"MostlyTextAmongSomeBinary", Bytes("\x01\x02Where is the key?\0Behind the door\0"s), true},
                    // Chance: a string in much binary data, codes without a word, a packed image's chunks.
                    DetectCase{"OneSentenceAmongMuchBinary", AmongRandom("\0Where is the key?\0"s, 4096), false},
                    DetectCase{"CodesCoveringTheBytes", Bytes("\x01" "a1_2\0b3_4\0"s), false},
                    DetectCase{"ImageChunkNames", AmongRandom("\0\0\0\rIHDR\0\0\0\x01PLTE\0"s, 512), false},
                    DetectCase{"CodeAmongBinary", AmongRandom("\0x9_Z2\0"s, 4096), false},
                    DetectCase{"TextWithoutZero", Bytes("Welcome to the game\n"), false},
                    DetectCase{"Empty", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NulStringsTest, RandomBinaryIsNotTakenForText) {
  // Thirty-two different 4096-byte random inputs, none of which may pass.
  for (unsigned seed = 1; seed <= 32; ++seed) EXPECT_FALSE(LooksLikeNulStrings(RandomBytes(seed, 4096))) << seed;
}

TEST(NulStringsTest, WordsAreToldFromLettersByChance) {
  // Plain, capitalised, all-caps and camel-case words pass, in any script. Odd case mixes such as
  // MEnu, digits, punctuation, underscores and a lone letter fail.
  const std::vector<std::pair<std::u16string, bool>> cases = {
      {u"game", true},         {u"New game", true},  {u"EXIT", true},   {u"iPhone", true},
      {u"Новая игра", true},   {u"Ok, go!", false},  {u"wLwW5k`", false}, {u"ogJR", false},
      {u"MEnu", false},        {u"a1b2c3d4", false}, {u"abc d", false}, {u"x_y_z_w_", false},
      {u"café", true},         {u"rLt\u05A6a_i", false},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(ReadsAsWords(text), words) << Utf16ToUtf8(text);
}

struct RewriteCase {
  const char* name;
  std::u16string translation;  // of "Options"
  // written replaces exactly the 7 bytes that held "Options".
  std::string written;         // its 7 bytes, then
};

class NulRewriteTest : public testing::TestWithParam<RewriteCase> {};

// Only the string's bytes change: the translation, then spaces to the zero byte.
TEST_P(NulRewriteTest, PadsInPlace) {
  // "Options" starts at offset 11 (2 + 8 + 1). The bytes before and after the strings must survive
  // unchanged.
  const std::vector<uint8_t> bytes = Bytes("\x02\x00New game\0Options\0\x2a\x00"s);
  const std::vector<NulString> strings = FindNulStrings(bytes);
  ASSERT_EQ(strings.size(), 2u);
  const Result<std::vector<uint8_t>> out = RewriteNulStrings(bytes, strings, Translations{std::nullopt, GetParam().translation});
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(*out, Bytes("\x02\x00New game\0"s + GetParam().written + "\0\x2a\x00"s));
  const std::vector<NulString> again = FindNulStrings(*out);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].offset, strings[1].offset);
  // Padding spaces may follow the translation in the re-found text, so only the translation's
  // length is compared.
  EXPECT_EQ(again[1].text.substr(0, GetParam().translation.size()), GetParam().translation);
}

// Opção has 5 letters but 7 UTF-8 bytes, which exactly fills the room; Opcje needs two spaces.
INSTANTIATE_TEST_SUITE_P(Rows, NulRewriteTest,
                         testing::Values(RewriteCase{"SameSize", u"Ajustes", "Ajustes"},
                                         RewriteCase{"Shorter", u"Opcje", "Opcje  "},
                                         RewriteCase{"TwoByteCharacters", u"Opção", "Op\xc3\xa7\xc3\xa3o"},
                                         RewriteCase{"OneByte", u"X", "X      "}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::u16string translation;  // of "Options"
  std::string message;
};

class NulRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(NulRefusalTest, RefusesWithTheFigures) {
  const std::vector<uint8_t> bytes = Bytes("New game\0Options\0"s);
  const Result<std::vector<uint8_t>> out =
      RewriteNulStrings(bytes, FindNulStrings(bytes), Translations{std::nullopt, GetParam().translation});
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().message, "The strings of this file cannot be rewritten: " + GetParam().message + ".");
}

// Strings are numbered from 1. Byte counts are UTF-8, so Опции's 5 letters take 10. A translation
// that could not be found again as a string is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, NulRefusalTest,
    testing::Values(
        RefusalCase{"TooLong", u"Einstellungen",
                    "the translation of string 2 (\"Options\") takes 13 bytes, and only 7 fit in place"},
        RefusalCase{"OneByteTooLong", u"Optionen",
                    "the translation of string 2 (\"Options\") takes 8 bytes, and only 7 fit in place"},
        RefusalCase{"CyrillicTakesTwoBytesEach", u"Опции",
                    "the translation of string 2 (\"Options\") takes 10 bytes, and only 7 fit in place"},
        RefusalCase{"NoLetter", u"123",
                    "the translation of string 2 (\"Options\") would not be found again as a string: it needs a "
                    "letter and no control characters"},
        RefusalCase{"ZeroByteInside", u"Op\0ts"s,
                    "the translation of string 2 (\"Options\") would not be found again as a string: it needs a "
                    "letter and no control characters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NulStringsTest, RefusesStringsOfAnotherFile) {
  const std::vector<uint8_t> bytes = Bytes("New game\0Options\0"s);
  const std::vector<NulString> other = FindNulStrings(Bytes("New game\0Option\0"s));
  // All translations are nullopt, so the refusal comes from the strings not matching these bytes,
  // since Option is one byte shorter.
  const Result<std::vector<uint8_t>> out = RewriteNulStrings(bytes, other, Translations(other.size()));
  ASSERT_FALSE(out);
  EXPECT_NE(out.error().message.find("not those of the file"), std::string::npos);
}

TEST(NulStringsTest, LayoutGivesEveryStringItsBytesAsBudget) {
  const ResourceLayout& layout = LayoutOf(LayoutName::NulStrings);
  // Each string's budget is its own byte count: 8 for "New game" and 8 for the four two-byte
  // letters.
  const std::vector<uint8_t> bytes = Bytes("New game\0\xd0\x9c\xd0\xb5\xd0\xbd\xd1\x8e\0"s);
  const Result<LayoutTexts> texts = layout.read(bytes, {});
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->texts, (std::vector<std::u16string>{u"New game", u"Меню"}));
  EXPECT_EQ(texts->byteBudgets, (std::vector<std::size_t>{8, 8}));
  EXPECT_EQ(texts->inPlaceReason, kNulStringsInPlace);
  // size counts UTF-8 bytes, so a plus a four-byte character is 5.
  EXPECT_EQ(layout.size(u"Меню"), 8u);
  EXPECT_EQ(layout.size(u"a\U0001F600"), 5u);
  // missing names each character the file cannot keep once, in first-seen order, so the repeated
  // \x01 appears only once.
  EXPECT_EQ(layout.missing(u"a\x01" u"b\x85\x01", {}, "UTF-8"), u"\x01\x85");
  const Result<std::vector<uint8_t>> out = layout.write(bytes, {}, Translations{u"Новая", std::nullopt}, "UTF-8");
  ASSERT_FALSE(out);  // ten bytes for eight
}

}  // namespace nul_strings_cases
}  // namespace
