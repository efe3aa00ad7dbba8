/*
 * Tests the free Windows-1251 functions Cp1251ToUnit, Cp1251ToUtf16 and Utf16ToCp1251. Each byte
 * is checked against the C library's iconv table, then all 256 bytes must round-trip, and units
 * outside the code page must become ? and set the lossy flag.
 */
#include "text/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {
// Every byte value once, in order, so one round trip covers the whole code page.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// The C library's own Windows-1251 table, as an independent reference.
std::optional<char16_t> IconvUnit(unsigned char byte) {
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
  // Fails when iconv rejects the byte or writes anything but a single UTF-16 unit.
  if (result == static_cast<size_t>(-1) || sizeof out - outLeft != 2) return std::nullopt;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

TEST(Cp1251, EveryByteMatchesTheCLibraryTable) {
  ASSERT_TRUE(IconvUnit('A').has_value()) << "the CP1251 converter of the C library is missing";
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned in the code page; the C library rejects it
    const auto expected = IconvUnit(static_cast<unsigned char>(b));
    ASSERT_TRUE(expected.has_value()) << "byte " << b;
    EXPECT_EQ(Cp1251ToUnit(static_cast<unsigned char>(b)), *expected) << "byte " << b;
  }
}

TEST(Cp1251, UnassignedByteKeepsItsValue) {
  EXPECT_EQ(Cp1251ToUnit(0x98), u'\u0098');
  // Preset to true, so a false result shows that the call cleared it.
  bool lossy = true;
  EXPECT_EQ(Utf16ToCp1251(u"\u0098", &lossy), "\x98");
  EXPECT_FALSE(lossy);
}

TEST(Cp1251, AllBytesSurviveARoundTrip) {
  const std::string bytes = AllBytes();
  const std::u16string units = Cp1251ToUtf16(bytes);
  ASSERT_EQ(units.size(), 256u);
  bool lossy = true;
  EXPECT_EQ(Utf16ToCp1251(units, &lossy), bytes);
  EXPECT_FALSE(lossy);
}

TEST(Cp1251, EveryUnitEitherMapsBackOrBecomesQuestionMark) {
  // Walks all 65536 units: each must yield exactly one byte, which is ? when lossy and otherwise
  // maps back to that unit.
  for (uint32_t u = 0; u <= 0xFFFF; ++u) {
    const char16_t unit = static_cast<char16_t>(u);
    bool lossy = false;
    const std::string byte = Utf16ToCp1251(std::u16string_view(&unit, 1), &lossy);
    ASSERT_EQ(byte.size(), 1u);
    if (lossy) {
      EXPECT_EQ(byte, "?") << "unit " << u;
    } else {
      EXPECT_EQ(Cp1251ToUnit(static_cast<unsigned char>(byte[0])), unit) << "unit " << u;
    }
  }
}

TEST(Cp1251, MissingCharacterBecomesQuestionMarkAndIsReported) {
  bool lossy = false;
  EXPECT_EQ(Utf16ToCp1251(u"a\u4E2D\u041F", &lossy), "a?\xCF");
  EXPECT_TRUE(lossy);
  // U+1F600 is stored as two surrogate units, and each is replaced separately, giving two question
  // marks.
  EXPECT_EQ(Utf16ToCp1251(u"\U0001F600"), "??");
}

TEST(Cp1251, CleanConversionClearsTheFlag) {
  bool lossy = true;
  EXPECT_EQ(Utf16ToCp1251(u"\u041F\u0440\u0438 \u2116", &lossy), "\xCF\xF0\xE8 \xB9");
  EXPECT_FALSE(lossy);
}

TEST(Cp1251, EmptyText) {
  bool lossy = true;
  // Empty input yields empty output and still resets lossy to false.
  EXPECT_EQ(Utf16ToCp1251(u"", &lossy), "");
  EXPECT_FALSE(lossy);
  EXPECT_EQ(Cp1251ToUtf16(""), u"");
}
}  // namespace
