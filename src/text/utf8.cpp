/*
 * Converts between UTF-16 units and standard UTF-8, and checks bytes for well-formedness.
 * DecodeOne is the one strict decoder of a single sequence. Utf8ToUtf16 and FindInvalidUtf8 step
 * by the length it returns and stop at a zero length, and CheckUtf8 goes through FindInvalidUtf8.
 * Utf16ToUtf8 joins surrogate pairs before handing each point to AppendUtf8.
 */
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point that starts at `bytes[i]` and the number of bytes it takes; a length of zero
// when the sequence is malformed. The bounds of the second byte rule out overlong forms,
// surrogates and points above U+10FFFF, as the Unicode standard's table of well-formed sequences does.
struct Decoded {
  char32_t point;
  std::size_t length;
};

Decoded DecodeOne(std::string_view bytes, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  // Narrowing only the second byte's range is enough: after E0 it must be A0 or more, after F0 90
  // or more, after ED at most 9F and after F4 at most 8F.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0, 0};
  }
  // The length is checked before any later byte is read, and || stops before at(1) on a cut
  // sequence.
  if (bytes.size() - i < length || at(1) < low || at(1) > high) return {0, 0};
  // The lead keeps 7 minus length bits: for D0 96, 0xD0 & 0x1F gives 0x10, then (0x10 << 6) | 0x16
  // = U+0416.
  char32_t point = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((at(k) & 0xC0) != 0x80) return {0, 0};
    point = (point << 6) | (at(k) & 0x3F);
  }
  return {point, length};
}
}  // namespace

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // The pair D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600; a lone surrogate
      // goes to AppendUtf8 on its own.
      AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded decoded = DecodeOne(bytes, i);
    if (decoded.length == 0) return std::nullopt;
    // Points from U+10000 split into two units: U+1F600 gives D83D, then DE00.
    if (decoded.point < 0x10000) {
      units += static_cast<char16_t>(decoded.point);
    } else {
      units += static_cast<char16_t>(0xD800 + ((decoded.point - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((decoded.point - 0x10000) & 0x3FF));
    }
    i += decoded.length;
  }
  return units;
}

std::size_t FindInvalidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, the bulk of most texts, go eight bytes at a time.
    uint64_t block;
    if (bytes.size() - i >= sizeof block) {
      std::memcpy(&block, bytes.data() + i, sizeof block);
      // Each ASCII byte has its top bit clear, so a zero under this mask skips eight bytes; memcpy
      // reads them with no alignment requirement.
      if ((block & 0x8080808080808080ULL) == 0) {
        i += sizeof block;
        continue;
      }
    }
    const Decoded decoded = DecodeOne(bytes, i);
    if (decoded.length == 0) return i;
    i += decoded.length;
  }
  return std::string_view::npos;
}

Utf8Check CheckUtf8(std::string_view bytes) {
  if (FindInvalidUtf8(bytes) != std::string_view::npos) return Utf8Check::Invalid;
  // Once the bytes are known to be well-formed, a byte of 0x80 or more can only belong to a
  // multi-byte sequence.
  const bool multiByte =
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return multiByte ? Utf8Check::MultiByte : Utf8Check::Ascii;
}
