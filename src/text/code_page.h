#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A code page of one byte per character whose lower half is ASCII, given by the units of its
// upper 128 bytes. Every byte has a unit of its own (an unassigned byte maps to the unit of the
// same value), so bytes survive a round trip exactly.
class SingleByteCodePage {
public:
  using UpperHalf = std::array<char16_t, 128>;

  constexpr explicit SingleByteCodePage(const UpperHalf& upper) : upper(upper) {
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) reverse[upper[byte - 0x80]] = static_cast<uint8_t>(byte);
  }

  char16_t toUnit(unsigned char byte) const { return byte < 0x80 ? byte : upper[byte - 0x80]; }
  // Whether some byte stands for the unit.
  bool has(char16_t unit) const { return unit < 0x80 || reverse[unit] != 0; }

  std::u16string decode(std::string_view bytes) const;
  // Units the code page lacks become '?'; `lossy`, when given, tells whether any did.
  std::string encode(std::u16string_view units, bool* lossy = nullptr) const;

private:
  UpperHalf upper;
  // The byte of every unit; zero where the code page has none (no unit above 0x7F maps to 0x00).
  std::array<uint8_t, 0x10000> reverse{};
};

// Windows-1251, the code page of the tool's users and of its side files. Its unassigned 0x98 maps
// to U+0098.
const SingleByteCodePage& Windows1251();
