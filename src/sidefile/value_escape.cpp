/*
 * Converts translations to and from their one-line stored form under two schemes. The classic pair
 * swaps carriage returns, line feeds and one end space each way, unit for unit, so stored and
 * typed text keep the same length. The backslash pair expands characters into escape sequences and
 * parses them back; EscapeValue and UnescapeValue only dispatch on the scheme.
 */
#include "sidefile/value_escape.h"

namespace {
constexpr char16_t kClassicCr = u'~';
constexpr char16_t kClassicLf = u'\u2116';
constexpr char16_t kClassicSpace = u'_';

// Only the first and last unit are touched, so "  a " becomes "_ a_"; in a one-unit string front
// and back are the same unit, which is replaced once.
void ReplaceEnds(std::u16string& value, char16_t from, char16_t to) {
  if (!value.empty() && value.front() == from) value.front() = to;
  if (!value.empty() && value.back() == from) value.back() = to;
}

std::u16string EscapeClassic(std::u16string_view translation) {
  std::u16string stored(translation);
  for (char16_t& c : stored) {
    if (c == u'\r') c = kClassicCr;
    else if (c == u'\n') c = kClassicLf;
  }
  ReplaceEnds(stored, u' ', kClassicSpace);
  return stored;
}

std::u16string UnescapeClassic(std::u16string_view stored) {
  std::u16string translation(stored);
  ReplaceEnds(translation, kClassicSpace, u' ');
  for (char16_t& c : translation) {
    if (c == kClassicCr) c = u'\r';
    else if (c == kClassicLf) c = u'\n';
  }
  return translation;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A high unit counts as paired only with a low unit right after it, and a low one only with a high
// unit right before it.
bool IsLoneSurrogate(std::u16string_view text, std::size_t i) {
  if (IsHighSurrogate(text[i])) return i + 1 == text.size() || !IsLowSurrogate(text[i + 1]);
  if (IsLowSurrogate(text[i])) return i == 0 || !IsHighSurrogate(text[i - 1]);
  return false;
}

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The unit of the four hex digits at `text[at]`, or -1.
long HexUnit(std::u16string_view text, std::size_t at) {
  // The caller passes a position no greater than the size, so this cannot wrap; long lets -1 stay
  // distinct from every unit 0x0000 to 0xFFFF.
  if (text.size() - at < 4) return -1;
  long unit = 0;
  for (std::size_t k = at; k < at + 4; ++k) {
    const int digit = HexValue(text[k]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

std::u16string EscapeBackslash(std::u16string_view translation) {
  std::u16string stored;
  stored.reserve(translation.size() + 2);
  for (std::size_t i = 0; i < translation.size(); ++i) {
    const char16_t c = translation[i];
    const bool atEnd = i == 0 || i + 1 == translation.size();
    if (c == u'\\') stored += u"\\\\";
    else if (c == u'\r') stored += u"\\r";
    else if (c == u'\n') stored += u"\\n";
    else if (c == u'\t') stored += u"\\t";
    else if (c == u' ' && atEnd) stored += u"\\s";
    else if (IsLoneSurrogate(translation, i)) {
      stored += u"\\u";
      for (int shift = 12; shift >= 0; shift -= 4) stored += kHexDigits[(c >> shift) & 0xF];
    } else {
      stored += c;
    }
  }
  return stored;
}

std::u16string UnescapeBackslash(std::u16string_view stored) {
  std::u16string translation;
  translation.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char16_t c = stored[i];
    const char16_t next = i + 1 < stored.size() ? stored[i + 1] : u'\0';
    if (c != u'\\') {
      translation += c;
      continue;
    }
    switch (next) {
      case u'\\': translation += u'\\'; break;
      case u'r': translation += u'\r'; break;
      case u'n': translation += u'\n'; break;
      case u't': translation += u'\t'; break;
      case u's': translation += u' '; break;
      case u'u':
        if (const long unit = HexUnit(stored, i + 2); unit >= 0) {
          translation += static_cast<char16_t>(unit);
          i += 4;
          break;
        }
        // Without four hex digits the backslash is kept and the loop continues, so the 'u' and
        // what follows are read as plain text.
        [[fallthrough]];
      default:  // not an escape: the backslash stands for itself
        translation += c;
        continue;
    }
    ++i;
  }
  return translation;
}
}  // namespace

std::u16string EscapeValue(std::u16string_view translation, ValueEscapes escapes) {
  return escapes == ValueEscapes::Classic ? EscapeClassic(translation) : EscapeBackslash(translation);
}

std::u16string UnescapeValue(std::u16string_view stored, ValueEscapes escapes) {
  return escapes == ValueEscapes::Classic ? UnescapeClassic(stored) : UnescapeBackslash(stored);
}
