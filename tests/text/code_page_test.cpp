/*
 * Tests the Windows1251 code page against the C library's iconv table, then its round trips, the
 * lossy flag of encode and empty input. It then builds a SingleByteCodePage from iconv's KOI8-R
 * upper half to show that any such table gives the same exact round trip.
 */
#include "text/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// The C library's own Windows-1251 table, as an independent reference.
std::optional<char16_t> IconvUnit(unsigned char byte) {
  // A fresh converter per byte carries no state between calls. The result is nullopt when the
  // converter is missing, iconv fails, or the output is not exactly one two-byte unit, whose bytes
  // are then joined low byte first.
  iconv_t cd = iconv_open("UTF-16LE", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in = static_cast<char>(byte);
  char out[4] = {};
  char* inPtr = &in;
  char* outPtr = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1) || sizeof out - outLeft != 2) return std::nullopt;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

TEST(Windows1251, EveryByteMatchesTheCLibraryTable) {
  // Checked first so a missing converter fails once, not at each of the 255 bytes.
  ASSERT_TRUE(IconvUnit('A').has_value()) << "the CP1251 converter of the C library is missing";
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned in the code page; the C library rejects it
    const auto expected = IconvUnit(static_cast<unsigned char>(b));
    ASSERT_TRUE(expected.has_value()) << "byte " << b;
    EXPECT_EQ(Windows1251().toUnit(static_cast<unsigned char>(b)), *expected) << "byte " << b;
  }
}

TEST(Windows1251, UnassignedByteKeepsItsValue) {
  EXPECT_EQ(Windows1251().toUnit(0x98), u'\u0098');
  // Starts true, so a false result shows that encode cleared it.
  bool lossy = true;
  EXPECT_EQ(Windows1251().encode(u"\u0098", &lossy), "\x98");
  EXPECT_FALSE(lossy);
}

TEST(Windows1251, AllBytesSurviveARoundTrip) {
  const std::string bytes = AllBytes();
  const std::u16string units = Windows1251().decode(bytes);
  ASSERT_EQ(units.size(), 256u);
  bool lossy = true;
  EXPECT_EQ(Windows1251().encode(units, &lossy), bytes);
  EXPECT_FALSE(lossy);
}

TEST(Windows1251, EveryUnitEitherMapsBackOrBecomesQuestionMark) {
  // Covers all 65536 units: each yields exactly one byte, and any unit not reported lossy must
  // decode back to itself.
  for (uint32_t u = 0; u <= 0xFFFF; ++u) {
    const char16_t unit = static_cast<char16_t>(u);
    bool lossy = false;
    const std::string byte = Windows1251().encode(std::u16string_view(&unit, 1), &lossy);
    ASSERT_EQ(byte.size(), 1u);
    if (lossy) {
      EXPECT_EQ(byte, "?") << "unit " << u;
    } else {
      EXPECT_EQ(Windows1251().toUnit(static_cast<unsigned char>(byte[0])), unit) << "unit " << u;
    }
  }
}

TEST(Windows1251, MissingCharacterBecomesQuestionMarkAndIsReported) {
  bool lossy = false;
  EXPECT_EQ(Windows1251().encode(u"a\u4E2D\u041F", &lossy), "a?\xCF");
  EXPECT_TRUE(lossy);
  // U+1F600 is two surrogate units, each encoded alone as ?.
  EXPECT_EQ(Windows1251().encode(u"\U0001F600"), "??");
}

TEST(Windows1251, CleanConversionClearsTheFlag) {
  bool lossy = true;
  EXPECT_EQ(Windows1251().encode(u"\u041F\u0440\u0438 \u2116", &lossy), "\xCF\xF0\xE8 \xB9");
  EXPECT_FALSE(lossy);
}

TEST(Windows1251, EmptyText) {
  bool lossy = true;
  EXPECT_EQ(Windows1251().encode(u"", &lossy), "");
  EXPECT_FALSE(lossy);
  EXPECT_EQ(Windows1251().decode(""), u"");
}
}  // namespace

namespace {
// KOI8-R from the C library, to show that the table drives everything.
TEST(SingleByteCodePage, AnyTableGivesAnExactRoundTrip) {
  // Holds the units of bytes 0x80 to 0xFF, indexed by the byte minus 0x80.
  SingleByteCodePage::UpperHalf upper{};
  iconv_t cd = iconv_open("UTF-16LE", "KOI8-R");
  // Probed once up front; each byte below then opens its own converter.
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "the KOI8-R converter of the C library is missing";
  iconv_close(cd);
  for (int b = 0x80; b < 0x100; ++b) {
    cd = iconv_open("UTF-16LE", "KOI8-R");
    char in = static_cast<char>(b);
    char out[4] = {};
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << b;
    iconv_close(cd);
    upper[b - 0x80] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
  }
  const auto koi8 = std::make_unique<SingleByteCodePage>(upper);
  const std::string bytes = AllBytes();
  bool lossy = true;
  // Decoding every byte and encoding the result must restore all of them and report no loss.
  EXPECT_EQ(koi8->encode(koi8->decode(bytes), &lossy), bytes);
  EXPECT_FALSE(lossy);
  EXPECT_EQ(koi8->decode("\xF0\xD2\xC9"), u"\u041F\u0440\u0438");
  // has depends only on the table: U+2500 is in this KOI8-R table and not in Windows1251, U+2116
  // the reverse. Encoding a unit missing from the table gives ? and sets lossy.
  EXPECT_TRUE(koi8->has(u'\u2500'));
  EXPECT_FALSE(Windows1251().has(u'\u2500'));
  EXPECT_FALSE(koi8->has(u'\u2116'));
  EXPECT_TRUE(Windows1251().has(u'\u2116'));
  EXPECT_EQ(koi8->encode(u"\u2116", &lossy), "?");
  EXPECT_TRUE(lossy);
}
}  // namespace
