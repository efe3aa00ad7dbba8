/*
 * Sorts a literal's UTF-16 text into a TextShape by its characters alone. ShapeOf tries the tests
 * in a fixed order and returns the first that matches. A run of consecutive characters comes
 * first, then no letter at all, then East Asian script or several words. Any space or non-ASCII
 * unit left after those makes the text Plain. Only then come the tests for URL, MIME type, path,
 * dotted name and marked identifier, so they see only ASCII texts without spaces, and a sentence
 * holding a slash is Words, never Path.
 */
#include "analysis/text_shape.h"

#include <algorithm>
#include <array>

namespace {
// Long enough that no word of any language has it: "abcdefgh", "01234567", "АБВГДЕЖЗ".
constexpr std::size_t CharacterMapRun = 8;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
// Every unit outside ASCII is taken for a letter: a text in any other script is never technical
// by its shape.
bool IsLetter(char16_t c) { return IsAsciiLetter(c) || c >= 0x80; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool IsIdentifierStart(char16_t c) { return IsAsciiLetter(c) || c == u'_' || c == u'$'; }
bool IsIdentifierPart(char16_t c) { return IsIdentifierStart(c) || IsDigit(c); }

// Ideographs, kana and Hangul: no key or name of a game is written in them.
bool IsEastAsian(char16_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Two words of two letters or more, each mostly letters: "Press 5 to go on", not "Level 1".
bool HasSeveralWords(std::u16string_view text) {
  int words = 0;
  for (std::size_t start = 0; start < text.size();) {
    // The token runs to the next space; doubled spaces give empty tokens that count nothing. For
    // "Level 1", "Level" counts but "1" has no letter, so words ends at 1 and the result is false.
    const auto end = static_cast<std::size_t>(std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), IsSpace) - text.begin());
    const std::u16string_view token = text.substr(start, end - start);
    const auto letters = static_cast<std::size_t>(std::count_if(token.begin(), token.end(), IsLetter));
    // Mostly letters means more than half the token's units; "x2" fails already on needing two
    // letters.
    if (letters >= 2 && letters * 2 > token.size()) ++words;
    // When no space is left, end is the size, so start passes it and the loop ends.
    start = end + 1;
  }
  return words >= 2;
}

bool HasCharacterRun(std::u16string_view text) {
  std::size_t run = 1;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // Each unit one greater than the one before lengthens the run, so "abcdefgh" reaches 8 at its
    // last unit; an empty or one-unit text is never a run.
    run = text[i] == text[i - 1] + 1 ? run + 1 : 1;
    if (run >= CharacterMapRun) return true;
  }
  return false;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsUrl(std::u16string_view text) {
  for (const std::u16string_view scheme : {u"sms:", u"mms:", u"tel:", u"mailto:"}) {
    // A scheme with nothing after it, such as "tel:" alone, is not taken for a URL.
    if (StartsWith(text, scheme) && text.size() > scheme.size()) return true;
  }
  const std::size_t separator = text.find(u"://");
  // "://" at the very start leaves no scheme to check.
  if (separator == 0 || separator == std::u16string_view::npos) return false;
  return IsAsciiLetter(text[0]) && std::all_of(text.begin(), text.begin() + separator, [](char16_t c) {
           return IsAsciiLetter(c) || IsDigit(c) || c == u'+' || c == u'.' || c == u'-';
         });
}

bool IsMimeType(std::u16string_view text) {
  const std::size_t slash = text.find(u'/');
  if (slash == std::u16string_view::npos) return false;
  const std::u16string_view type = text.substr(0, slash);
  // Without ';' the count wraps to a huge value and substr stops at the end; for "text/plain;x"
  // the slash is at 4 and ';' at 10, giving the 5 units "plain".
  const std::u16string_view subtype = text.substr(slash + 1, text.find(u';') - slash - 1);
  constexpr std::array<std::u16string_view, 9> types{u"application", u"audio", u"font", u"image", u"message",
                                                     u"model", u"multipart", u"text", u"video"};
  constexpr std::u16string_view punctuation = u"!#$&^_.+-";
  return std::find(types.begin(), types.end(), type) != types.end() && !subtype.empty() &&
         std::all_of(subtype.begin(), subtype.end(), [&](char16_t c) {
           return IsAsciiLetter(c) || IsDigit(c) || punctuation.find(c) != std::u16string_view::npos;
         });
}

bool HasFileExtension(std::u16string_view text) {
  const std::size_t dot = text.rfind(u'.');
  // The last dot decides, so "a.b.png" gives "png"; a text that only starts with a dot, like
  // ".png", has no name before it.
  if (dot == 0 || dot == std::u16string_view::npos) return false;
  const std::u16string_view extension = text.substr(dot + 1);
  const auto sameLetters = [&](std::u16string_view lower) {
    return std::equal(extension.begin(), extension.end(), lower.begin(), lower.end(), [](char16_t c, char16_t l) {
      // Only ASCII capitals are folded before the comparison with the lowercase list, so
      // "MENU.MID" matches "mid".
      return (IsUpper(c) ? static_cast<char16_t>(c - u'A' + u'a') : c) == l;
    });
  };
  static constexpr std::array<std::u16string_view, 31> known{
      u"png", u"gif", u"jpg",  u"jpeg", u"bmp", u"mid", u"midi", u"wav", u"amr",  u"mp3", u"ogg",
      u"aac", u"mmf", u"ott",  u"3gp",  u"mp4", u"txt", u"dat",  u"bin", u"xml",  u"json", u"properties",
      u"class", u"jar", u"jad", u"ttf", u"fnt", u"m3g", u"lng",  u"res", u"map"};
  return std::any_of(known.begin(), known.end(), sameLetters);
}

bool IsIdentifier(std::u16string_view text) {
  return !text.empty() && IsIdentifierStart(text[0]) && std::all_of(text.begin(), text.end(), IsIdentifierPart);
}

bool IsDottedName(std::u16string_view text) {
  std::size_t parts = 0;
  // The bound is <= so that a trailing dot yields an empty last part, which fails IsIdentifier, as
  // does the empty part in "a..b".
  for (std::size_t start = 0; start <= text.size(); ++parts) {
    // npos from find becomes the text's end, closing the last part.
    const std::size_t dot = std::min(text.find(u'.', start), text.size());
    if (!IsIdentifier(text.substr(start, dot - start))) return false;
    start = dot + 1;
  }
  // A lone identifier has one part and is left to IsMarkedIdentifier.
  return parts >= 2;
}

// One identifier is technical only with a mark that words lack.
bool IsMarkedIdentifier(std::u16string_view text) {
  if (!IsIdentifier(text)) return false;
  const bool underscore = text.find(u'_') != std::u16string_view::npos;
  const bool digit = std::any_of(text.begin(), text.end(), IsDigit);
  bool hump = false;
  // A hump is a lowercase letter followed by a capital: "hiScore" has one, "HISCORE" and "Hiscore"
  // do not.
  for (std::size_t i = 1; i < text.size() && !hump; ++i) hump = IsLower(text[i - 1]) && IsUpper(text[i]);
  return underscore || digit || hump;
}
}  // namespace

std::string_view ShapeName(TextShape shape) {
  switch (shape) {
    // Plain and any value outside the enum fall through to the final return.
    case TextShape::Plain: break;
    case TextShape::Words: return "words";
    case TextShape::CharacterMap: return "character map";
    case TextShape::Symbols: return "symbols";
    case TextShape::Url: return "URL";
    case TextShape::MimeType: return "MIME type";
    case TextShape::Path: return "path";
    case TextShape::DottedName: return "dotted name";
    case TextShape::Identifier: return "identifier";
  }
  return "plain";
}

TextShape ShapeOf(std::u16string_view text) {
  // The run test goes first so that "0123456789" is a CharacterMap, not Symbols.
  if (HasCharacterRun(text)) return TextShape::CharacterMap;
  if (std::none_of(text.begin(), text.end(), IsLetter)) return TextShape::Symbols;
  if (std::any_of(text.begin(), text.end(), IsEastAsian) || HasSeveralWords(text)) return TextShape::Words;
  if (std::any_of(text.begin(), text.end(), [](char16_t c) { return IsSpace(c) || c >= 0x80; })) {
    return TextShape::Plain;
  }
  if (IsUrl(text)) return TextShape::Url;
  if (IsMimeType(text)) return TextShape::MimeType;
  // A slash or backslash anywhere is enough, with no extension needed.
  if (text.find_first_of(u"/\\") != std::u16string_view::npos || HasFileExtension(text)) return TextShape::Path;
  if (IsDottedName(text)) return TextShape::DottedName;
  if (IsMarkedIdentifier(text)) return TextShape::Identifier;
  return TextShape::Plain;
}
