#include "analysis/translation_length.h"

namespace {
constexpr double MostRatio = 1.5;
constexpr std::size_t LeastSlack = 3;

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The blocks of wide characters a game's text may hold; supplementary ideographs are told apart
// by their high surrogate (planes 2 and 3).
bool IsWide(char16_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||  // Hangul leading consonants
         (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, ideographic symbols and punctuation
         (c >= 0x3041 && c <= 0x33FF) ||  // kana, bopomofo, compatibility forms
         (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs, extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // vertical forms
         (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
         (c >= 0xD840 && c <= 0xD8BF);    // high surrogates of planes 2 and 3
}
}  // namespace

// A surrogate pair is one character; a lone surrogate, however it came, counts as one too.
std::size_t TextWidth(std::u16string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1])) continue;
    width += IsWide(text[i]) ? 2 : 1;
  }
  return width;
}

double LengthRatio(std::u16string_view text, std::u16string_view translation) {
  const std::size_t width = TextWidth(text);
  if (width == 0 || translation.empty()) return 0;
  return static_cast<double>(TextWidth(translation)) / static_cast<double>(width);
}

bool TooLong(std::u16string_view text, std::u16string_view translation) {
  const std::size_t width = TextWidth(text), translated = TextWidth(translation);
  if (width == 0) return false;
  return static_cast<double>(translated) > MostRatio * static_cast<double>(width) && translated > width + LeastSlack;
}
