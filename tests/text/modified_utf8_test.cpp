/*
 * Checks the decoder and encoder for modified UTF-8. In this form a zero unit becomes two bytes
 * and each UTF-16 unit, surrogate halves included, is written on its own. Each decode row is
 * checked twice: DecodeModifiedUtf8 must give the row's units, and ModifiedUtf8ToUtf8 must give
 * the standard UTF-8 of those same units. After the decode rows come encode rows, a round trip
 * over every 16-bit unit, and a Windows-1251 round trip through the same functions.
 */
#include "text/modified_utf8.h"

#include "text/code_page.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {
// Copies every char of the view into the byte vector the decoders take, so zeros that the s suffix
// put inside a row survive.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct DecodeRow {
  const char* name;
  std::string bytes;
  // nullopt means the decoder must reject the bytes; an empty u16string is a successful decode of
  // nothing.
  std::optional<std::u16string> units;
};

// Lets gtest print a failing parameter as its row name instead of dumping raw bytes.
void PrintTo(const DecodeRow& row, std::ostream* os) { *os << row.name; }

class DecodeTest : public testing::TestWithParam<DecodeRow> {};

TEST_P(DecodeTest, Decodes) {
  const auto& row = GetParam();
  EXPECT_EQ(DecodeModifiedUtf8(Bytes(row.bytes)), row.units);
}

TEST_P(DecodeTest, GivesTheSameTextAsStandardUtf8) {
  const auto& row = GetParam();
  // A rejected row must be rejected by ModifiedUtf8ToUtf8 too. Any other row is compared with
  // Utf16ToUtf8 of its units, so SurrogateHalvesEachThreeBytes must come out as one joined
  // four-byte sequence.
  const std::optional<std::string> expected =
      row.units ? std::optional<std::string>(Utf16ToUtf8(*row.units)) : std::nullopt;
  EXPECT_EQ(ModifiedUtf8ToUtf8(Bytes(row.bytes)), expected);
}

using namespace std::string_literals;

// The lenient rows (OverlongThreeByte, the FF and continuation leads) decode rather than fail. A
// zero byte ends decoding, but a zero inside a sequence rejects the whole input. The last lambda
// names each case after its row, so row names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rows, DecodeTest,
    testing::Values(
        DecodeRow{"Empty", "", u""},
        DecodeRow{"Ascii", "Hello", u"Hello"},
        DecodeRow{"EncodedNulInTheMiddle", "\x41\xC0\x80\x42", u"A\0B"s},
        DecodeRow{"BadContinuation", "\xC3\x41", std::nullopt},
        DecodeRow{"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438"},
        DecodeRow{"EnDash", "\xE2\x80\x93", u"\u2013"},
        DecodeRow{"StopsAtZeroByte", "AB\0\xC3"s, u"AB"},
        DecodeRow{"ZeroByteCutsASequence", "\xC3\0\xA9"s, std::nullopt},
        DecodeRow{"TwoByteCutOff", "A\xC3", std::nullopt},
        DecodeRow{"ThreeByteCutOff", "\xE2\x80", std::nullopt},
        DecodeRow{"ThirdByteNotContinuation", "\xE2\x80\x41", std::nullopt},
        DecodeRow{"SurrogateHalvesEachThreeBytes", "\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"s},
        DecodeRow{"OverlongThreeByte", "\xE0\x81\x81", u"A"},
        DecodeRow{"LeadFFTakesThreeBytes", "\xFF\xBF\xBF", u"\uFFFF"},
        DecodeRow{"LeadF0TakesThreeBytes", "\xF0\x9F\x98\x80", std::nullopt},
        DecodeRow{"ContinuationAsLeadWithoutBit20", "\x81\x81", u"A"},
        DecodeRow{"ContinuationAsLeadWithBit20", "\xA1\x81\x81", u"\x1041"}),
    [](const auto& info) { return info.param.name; });

struct EncodeRow {
  const char* name;
  std::u16string units;
  std::string bytes;
};

void PrintTo(const EncodeRow& row, std::ostream* os) { *os << row.name; }

class EncodeTest : public testing::TestWithParam<EncodeRow> {};

TEST_P(EncodeTest, Encodes) {
  const auto& row = GetParam();
  EXPECT_EQ(EncodeModifiedUtf8(row.units), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EncodeTest,
    testing::Values(EncodeRow{"Empty", u"", ""},
                    EncodeRow{"NulBecomesTwoBytes", u"A\0B"s, "\x41\xC0\x80\x42"},
                    EncodeRow{"Largest1Byte", u"\x7F", "\x7F"},
                    EncodeRow{"Smallest2Byte", u"\x80", "\xC2\x80"},
                    EncodeRow{"Largest2Byte", u"\x7FF", "\xDF\xBF"},
                    EncodeRow{"Smallest3Byte", u"\x800", "\xE0\xA0\x80"},
                    EncodeRow{"Largest3Byte", u"\xFFFF", "\xEF\xBF\xBF"},
                    EncodeRow{"Cyrillic", u"\u041F\u0440\u0438", "\xD0\x9F\xD1\x80\xD0\xB8"},
                    EncodeRow{"SurrogatePairStaysSplit", u"\xD83D\xDE00"s, "\xED\xA0\xBD\xED\xB8\x80"}),
    [](const auto& info) { return info.param.name; });

// Covers all 65,536 units, lone surrogates and zero included; the encoded form may hold no zero
// byte at all.
TEST(ModifiedUtf8, EveryUnitSurvivesARoundTrip) {
  std::u16string all;
  for (uint32_t u = 0; u <= 0xFFFF; ++u) all += static_cast<char16_t>(u);
  const std::string encoded = EncodeModifiedUtf8(all);
  EXPECT_EQ(encoded.find('\0'), std::string::npos);
  EXPECT_EQ(DecodeModifiedUtf8(Bytes(encoded)), all);
}

struct CodePageRow {
  const char* name;
  std::string cp1251;
  std::string utf8;
};

void PrintTo(const CodePageRow& row, std::ostream* os) { *os << row.name; }

class CodePageTest : public testing::TestWithParam<CodePageRow> {};

// The road of a translation into a class file and of a literal out of it.
TEST_P(CodePageTest, ConvertsBothWays) {
  const auto& row = GetParam();
  // Windows-1251 bytes are decoded to units and then written as modified UTF-8.
  EXPECT_EQ(EncodeModifiedUtf8(Windows1251().decode(row.cp1251)), row.utf8);
  const auto units = DecodeModifiedUtf8(Bytes(row.utf8));
  // ASSERT rather than EXPECT, so that a rejected decode stops the test before the optional is
  // dereferenced.
  ASSERT_TRUE(units.has_value());
  EXPECT_EQ(Windows1251().encode(*units), row.cp1251);
}

// In ZeroInside the literal is split before "b" because a hex escape is greedy and would otherwise
// swallow b as one more hex digit.
INSTANTIATE_TEST_SUITE_P(Rows, CodePageTest,
                         testing::Values(CodePageRow{"Empty", "", ""},
                                         CodePageRow{"Russian", "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},
                                         CodePageRow{"EnDash", "\x96", "\xE2\x80\x93"},
                                         CodePageRow{"NumeroSign", "\xB9", "\xE2\x84\x96"},
                                         CodePageRow{"ZeroInside", "a\0b"s, "a\xC0\x80" "b"}),
                         [](const auto& info) { return info.param.name; });
}  // namespace
