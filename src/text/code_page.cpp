/*
 * Builds the Windows-1251 code page at compile time and converts between its bytes and UTF-16
 * units. Decoding maps each byte to exactly one unit and never fails; encoding writes exactly one
 * byte per unit, so positions match in both directions.
 */
#include "text/code_page.h"

namespace {
// 0x80-0xBF; 0xC0-0xFF are the contiguous Cyrillic letters U+0410-U+044F.
constexpr std::array<char16_t, 64> kWindows1251Middle = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98: unassigned, kept as is
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr SingleByteCodePage::UpperHalf Windows1251Upper() {
  SingleByteCodePage::UpperHalf upper{};
  for (std::size_t i = 0; i < kWindows1251Middle.size(); ++i) upper[i] = kWindows1251Middle[i];
  for (std::size_t i = kWindows1251Middle.size(); i < upper.size(); ++i) {
    // The last 64 entries follow the letters in order: byte 0xC0 (index 64) gives U+0410 and 0xFF
    // (index 127) gives U+044F.
    upper[i] = static_cast<char16_t>(0x0410 + (i - kWindows1251Middle.size()));
  }
  return upper;
}

constexpr SingleByteCodePage kWindows1251(Windows1251Upper());
}  // namespace

const SingleByteCodePage& Windows1251() { return kWindows1251; }

std::u16string SingleByteCodePage::decode(std::string_view bytes) const {
  std::u16string units(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) units[i] = toUnit(static_cast<unsigned char>(bytes[i]));
  return units;
}

std::string SingleByteCodePage::encode(std::u16string_view units, bool* lossy) const {
  std::string bytes(units.size(), '\0');
  bool missing = false;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    uint8_t byte = unit < 0x80 ? static_cast<uint8_t>(unit) : reverse[unit];
    // ASCII units pass straight through; any other unit whose reverse entry is zero, a surrogate
    // half among them, is written as '?'. lossy is written only when a pointer is passed.
    if (unit >= 0x80 && byte == 0) {
      byte = '?';
      missing = true;
    }
    bytes[i] = static_cast<char>(byte);
  }
  if (lossy) *lossy = missing;
  return bytes;
}
