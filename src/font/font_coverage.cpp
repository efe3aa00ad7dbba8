#include "font/font_coverage.h"

#include <algorithm>

#include "text/utf8.h"

namespace {
// Within [first, last], case pairs that sit side by side, the capital at an even or an odd code.
char16_t PairedUpper(char16_t c, char16_t first, char16_t last, bool capitalEven) {
  if (c < first || c > last || (c % 2 == 0) == capitalEven) return c;
  return static_cast<char16_t>(c - 1);
}

// The capital of a small letter of the alphabets that game fonts hold and that games are
// translated into: Latin with its accented letters, Greek and Cyrillic. Any other character is
// its own capital.
char16_t Upper(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17E) {
    if (c == 0x138 || c == 0x149) return c;  // no capital
    const bool capitalEven = c < 0x139 || (c >= 0x14A && c <= 0x177);
    return PairedUpper(c, 0x100, 0x17E, capitalEven);
  }
  if (c == 0x3C2) return 0x3A3;  // the final sigma
  if (c >= 0x3B1 && c <= 0x3CB) return static_cast<char16_t>(c - 0x20);
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  if (c >= 0x460 && c <= 0x4BF) return c == 0x482 || (c >= 0x483 && c <= 0x489) ? c : PairedUpper(c, 0x460, 0x4BF, true);
  if (c >= 0x4C1 && c <= 0x4CE) return PairedUpper(c, 0x4C1, 0x4CE, false);
  if (c == 0x4CF) return 0x4C0;
  return PairedUpper(c, 0x4D0, 0x52F, true);
}

bool IsLower(char16_t c) { return Upper(c) != c; }

bool NeedsNoGlyph(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }
}  // namespace

std::u16string MissingFromFont(std::u16string_view font, std::u16string_view translation) {
  const bool capitals = std::none_of(font.begin(), font.end(), IsLower);
  const auto has = [&](char16_t c) { return font.find(c) != std::u16string_view::npos; };
  std::u16string missing;
  for (const char16_t c : translation) {
    if (NeedsNoGlyph(c) || has(c) || (capitals && has(Upper(c)))) continue;
    if (missing.find(c) == std::u16string::npos) missing += c;
  }
  return missing;
}

std::string ListCharacters(std::u16string_view characters) {
  std::string listed;
  for (const char16_t c : characters) {
    if (!listed.empty()) listed += ", ";
    listed += Utf16ToUtf8(std::u16string_view(&c, 1));
  }
  return listed;
}

std::u16string GlyphsToAdd(std::u16string_view font, std::u16string_view translation) {
  const std::u16string missing = MissingFromFont(font, translation);
  if (std::any_of(font.begin(), font.end(), IsLower)) return missing;
  std::u16string capitals;
  for (const char16_t c : missing) {
    if (capitals.find(Upper(c)) == std::u16string::npos) capitals += Upper(c);
  }
  return capitals;
}
