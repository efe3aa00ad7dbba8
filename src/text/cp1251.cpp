#include "text/cp1251.h"

#include <array>
#include <cstdint>

namespace {
// 0x00-0x7F are ASCII and 0xC0-0xFF the contiguous Cyrillic letters U+0410-U+044F; only the
// middle block needs a table.
constexpr std::array<char16_t, 64> kUpperBlock = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98: unassigned, kept as is
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char16_t kFirstLetter = 0x0410;

constexpr char16_t ToUnit(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return static_cast<char16_t>(kFirstLetter + (byte - 0xC0));
  return kUpperBlock[byte - 0x80];
}

// Byte for every unit; zero where the code page has none (no unit above 0x7F maps to 0x00).
using ReverseTable = std::array<uint8_t, 0x10000>;

constexpr ReverseTable BuildReverse() {
  ReverseTable table{};
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) table[ToUnit(static_cast<unsigned char>(byte))] = static_cast<uint8_t>(byte);
  return table;
}

constexpr ReverseTable kReverse = BuildReverse();
}  // namespace

char16_t Cp1251ToUnit(unsigned char byte) { return ToUnit(byte); }

std::u16string Cp1251ToUtf16(std::string_view text) {
  std::u16string units(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) units[i] = ToUnit(static_cast<unsigned char>(text[i]));
  return units;
}

std::string Utf16ToCp1251(std::u16string_view units, bool* lossy) {
  std::string text(units.size(), '\0');
  bool missing = false;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    uint8_t byte = unit < 0x80 ? static_cast<uint8_t>(unit) : kReverse[unit];
    if (unit >= 0x80 && byte == 0) {
      byte = '?';
      missing = true;
    }
    text[i] = static_cast<char>(byte);
  }
  if (lossy) *lossy = missing;
  return text;
}
