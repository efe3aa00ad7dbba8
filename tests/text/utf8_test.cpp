/*
 * Tests four functions. One table drives both the strict reader Utf8ToUtf16 and the classifier
 * CheckUtf8; separate tables cover the writer Utf16ToUtf8 and FindInvalidUtf8, which reports where
 * the first bad sequence starts. The reader rejects overlong forms, encoded surrogates, values
 * past the largest code point, and cut or broken sequences. The writer passes unpaired surrogates
 * through as three-byte forms, so its output need not read back. A round trip over every scalar
 * value ties the writer to the reader.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
using namespace std::string_literals;

struct Utf8DecodeRow {
  const char* name;
  std::string bytes;
  std::optional<std::u16string> units;  // nothing: not well-formed
  // Ascii when no byte is multi-byte (empty and zero-containing text included), MultiByte for
  // well-formed text with a longer sequence, Invalid otherwise.
  Utf8Check check;
};

void PrintTo(const Utf8DecodeRow& row, std::ostream* os) { *os << row.name; }

class Utf8DecodeTest : public testing::TestWithParam<Utf8DecodeRow> {};

TEST_P(Utf8DecodeTest, DecodesStrictly) {
  const auto& row = GetParam();
  EXPECT_EQ(Utf8ToUtf16(row.bytes), row.units);
  // Both functions must agree: a row with units pairs with Ascii or MultiByte, a nullopt row with
  // Invalid.
  EXPECT_EQ(CheckUtf8(row.bytes), row.check);
}

constexpr Utf8Check Bad = Utf8Check::Invalid;
constexpr Utf8Check Ascii = Utf8Check::Ascii;
constexpr Utf8Check Multi = Utf8Check::MultiByte;

// LastBeforeSurrogates and FirstAfterSurrogates bracket the surrogate range the reader refuses.
// Four-byte sequences come back as surrogate pairs. The Windows1251 rows show that such text is
// rejected instead of being misread.
INSTANTIATE_TEST_SUITE_P(
    Rows, Utf8DecodeTest,
    testing::Values(
        Utf8DecodeRow{"Empty", "", u"", Ascii},
        Utf8DecodeRow{"AsciiWithNul", "a\0b"s, u"a\0b"s, Ascii},
        Utf8DecodeRow{"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438", Multi},
        Utf8DecodeRow{"NumeroSign", "\xE2\x84\x96", u"\u2116", Multi},
        Utf8DecodeRow{"ByteOrderMark", "\xEF\xBB\xBF", u"\uFEFF", Multi},
        Utf8DecodeRow{"Smallest2Byte", "\xC2\x80", u"\x80", Multi},
        Utf8DecodeRow{"Smallest3Byte", "\xE0\xA0\x80", u"\x800", Multi},
        Utf8DecodeRow{"LastBeforeSurrogates", "\xED\x9F\xBF", u"\xD7FF", Multi},
        Utf8DecodeRow{"FirstAfterSurrogates", "\xEE\x80\x80", u"\xE000", Multi},
        Utf8DecodeRow{"Largest3Byte", "\xEF\xBF\xBF", u"\xFFFF", Multi},
        Utf8DecodeRow{"Smallest4ByteBecomesAPair", "\xF0\x90\x80\x80", u"\xD800\xDC00"s, Multi},
        Utf8DecodeRow{"EmojiBecomesAPair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"s, Multi},
        Utf8DecodeRow{"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"s, Multi},
        Utf8DecodeRow{"StrayContinuation", "a\x80", std::nullopt, Bad},
        Utf8DecodeRow{"Windows1251Text", "\xCF\xF0\xE8\xE2\xE5\xF2", std::nullopt, Bad},
        Utf8DecodeRow{"Windows1251Numero", "\xB9", std::nullopt, Bad},
        Utf8DecodeRow{"OverlongNul", "\xC0\x80", std::nullopt, Bad},
        Utf8DecodeRow{"Overlong2Byte", "\xC1\xBF", std::nullopt, Bad},
        Utf8DecodeRow{"Overlong3Byte", "\xE0\x9F\xBF", std::nullopt, Bad},
        Utf8DecodeRow{"Overlong4Byte", "\xF0\x8F\xBF\xBF", std::nullopt, Bad},
        Utf8DecodeRow{"EncodedHighSurrogate", "\xED\xA0\xBD", std::nullopt, Bad},
        Utf8DecodeRow{"EncodedLowSurrogate", "\xED\xB8\x80", std::nullopt, Bad},
        Utf8DecodeRow{"AboveLargestCodePoint", "\xF4\x90\x80\x80", std::nullopt, Bad},
        Utf8DecodeRow{"LeadF5", "\xF5\x80\x80\x80", std::nullopt, Bad},
        Utf8DecodeRow{"LeadFF", "\xFF", std::nullopt, Bad},
        Utf8DecodeRow{"Cut2Byte", "a\xD0", std::nullopt, Bad},
        Utf8DecodeRow{"Cut4Byte", "\xF0\x9F\x98", std::nullopt, Bad},
        Utf8DecodeRow{"ThirdByteNotContinuation", "\xE2\x84\x41", std::nullopt, Bad},
        Utf8DecodeRow{"FourthByteNotContinuation", "\xF0\x9F\x98\x41", std::nullopt, Bad}),
    [](const auto& info) { return info.param.name; });

struct Utf8EncodeRow {
  const char* name;
  std::u16string units;
  std::string bytes;
};

void PrintTo(const Utf8EncodeRow& row, std::ostream* os) { *os << row.name; }

class Utf8EncodeTest : public testing::TestWithParam<Utf8EncodeRow> {};

TEST_P(Utf8EncodeTest, WritesStandardUtf8) {
  const auto& row = GetParam();
  EXPECT_EQ(Utf16ToUtf8(row.units), row.bytes);
}

// A high unit followed by a low one is joined into one four-byte sequence; any surrogate without
// its partner is written alone in three bytes. In TwoHighsThenLow the first high stays alone and
// the second pairs with the low.
INSTANTIATE_TEST_SUITE_P(
    Rows, Utf8EncodeTest,
    testing::Values(Utf8EncodeRow{"Empty", u"", ""},
                    Utf8EncodeRow{"Nul", u"\0"s, "\0"s},
                    Utf8EncodeRow{"Largest1Byte", u"\x7F", "\x7F"},
                    Utf8EncodeRow{"Largest2Byte", u"\x7FF", "\xDF\xBF"},
                    Utf8EncodeRow{"Cyrillic", u"\u041F\u0440\u0438", "\xD0\x9F\xD1\x80\xD0\xB8"},
                    Utf8EncodeRow{"PairJoined", u"a\xD83D\xDE00z"s, "a\xF0\x9F\x98\x80z"},
                    Utf8EncodeRow{"LowestPair", u"\xD800\xDC00"s, "\xF0\x90\x80\x80"},
                    Utf8EncodeRow{"HighestPair", u"\xDBFF\xDFFF"s, "\xF4\x8F\xBF\xBF"},
                    Utf8EncodeRow{"LoneHigh", u"\xD83Dz"s, "\xED\xA0\xBDz"},
                    Utf8EncodeRow{"HighAtEnd", u"z\xD83D"s, "z\xED\xA0\xBD"},
                    Utf8EncodeRow{"LoneLow", u"\xDE00"s, "\xED\xB8\x80"},
                    Utf8EncodeRow{"ReversedPair", u"\xDE00\xD83D"s, "\xED\xB8\x80\xED\xA0\xBD"},
                    Utf8EncodeRow{"TwoHighsThenLow", u"\xD83D\xD83D\xDE00"s, "\xED\xA0\xBD\xF0\x9F\x98\x80"}),
    [](const auto& info) { return info.param.name; });

// Both ends inclusive: 2048 values that are never scalar values.
bool IsSurrogate(char32_t point) { return point >= 0xD800 && point <= 0xDFFF; }

TEST(Utf8, EveryCodePointSurvivesARoundTrip) {
  std::u16string all;
  // 0x110000 values minus the 2048 surrogates leaves 1,112,064 code points in the string.
  for (char32_t point = 0; point <= 0x10FFFF; ++point) {
    if (IsSurrogate(point)) continue;
    if (point < 0x10000) {
      all += static_cast<char16_t>(point);
    } else {
      // For example, point 0x1F600 minus 0x10000 is 0xF600. The top ten bits (0x3D) give 0xD83D
      // and the low ten (0x200) give 0xDE00, the pair in EmojiBecomesAPair.
      all += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  const std::string encoded = Utf16ToUtf8(all);
  // MultiByte, not Ascii, because the string holds code points above 0x7F.
  EXPECT_EQ(CheckUtf8(encoded), Utf8Check::MultiByte);
  EXPECT_EQ(Utf8ToUtf16(encoded), all);
}

// A lone surrogate reaches a terminal in its three-byte form, but no file read back strictly
// accepts it: whoever writes a file escapes it first.
TEST(Utf8, LoneSurrogateIsWrittenButNotReadBack) {
  // The literal is split before "b" so the hex escape can't take b as a digit.
  const std::string written = Utf16ToUtf8(u"a\xD83D" u"b"s);
  EXPECT_EQ(written, "a\xED\xA0\xBD" "b");
  // The three-byte surrogate form the writer produced is refused by both strict readers.
  EXPECT_EQ(CheckUtf8(written), Utf8Check::Invalid);
  EXPECT_EQ(Utf8ToUtf16(written), std::nullopt);
}

struct Utf8Row {
  const char* name;
  std::string text;
  // Offset of the first byte of the first bad sequence, or npos when the whole text is valid.
  std::size_t invalidAt;
};

void PrintTo(const Utf8Row& row, std::ostream* os) { *os << row.name; }

class FindInvalidUtf8Test : public testing::TestWithParam<Utf8Row> {};

TEST_P(FindInvalidUtf8Test, FindsTheFirstBadByte) {
  EXPECT_EQ(FindInvalidUtf8(GetParam().text), GetParam().invalidAt);
}

// npos marks a row whose text must be found valid.
constexpr auto kValid = std::string_view::npos;

// Offsets point at the lead byte of the bad sequence. CutOffAtEnd gives 2, where the cut sequence
// starts, and HighSurrogate gives 3, after "ok ". The long Ascii row and Windows1251AfterABlock
// check text past eight bytes, the latter with its first bad byte right at offset 8.
INSTANTIATE_TEST_SUITE_P(
    Rows, FindInvalidUtf8Test,
    testing::Values(
        Utf8Row{"Empty", "", kValid},
        Utf8Row{"Ascii", "plain text, longer than one block of eight", kValid},
        Utf8Row{"AsciiWithNul", "a\0b"s, kValid},
        Utf8Row{"TwoThreeFourBytes", "\xD0\x96 \xE4\xB8\xAD \xF0\x9F\x98\x80", kValid},
        Utf8Row{"Boundaries", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                kValid},
        Utf8Row{"LoneContinuation", "abc\x80", 3},
        Utf8Row{"OverlongTwoBytes", "\xC0\x80", 0},
        Utf8Row{"OverlongC1", "x\xC1\xBF", 1},
        Utf8Row{"OverlongThreeBytes", "\xE0\x9F\xBF", 0},
        Utf8Row{"HighSurrogate", "ok \xED\xA0\x80", 3},
        Utf8Row{"LowSurrogate", "\xED\xBF\xBF", 0},
        Utf8Row{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0},
        Utf8Row{"AboveUnicode", "\xF4\x90\x80\x80", 0},
        Utf8Row{"LeadF5", "\xF5\x80\x80\x80", 0},
        Utf8Row{"CutOffAtEnd", "\xD0\x96\xE4\xB8", 2},
        Utf8Row{"BadThirdByte", "\xE4\xB8\x41", 0},
        Utf8Row{"Windows1251AfterABlock", "12345678\xcf\xf0\xe8", 8}),
    [](const auto& info) { return info.param.name; });
}  // namespace
