/*
 * Finds zero-ended UTF-8 strings among binary data by their shape, judges whether they fill the
 * data as text does, and rewrites them in place. FindNulStrings scans runs of printable UTF-8 and
 * keeps those that end at a zero byte, are long enough and hold a letter. LooksLikeNulStrings and
 * record detection both judge their strings with ReadsAsWords and FillsTheData. RewriteNulStrings
 * checks that the given strings are the file's and writes each translation, padded with spaces,
 * into the same bytes. It then scans the result again and refuses it unless every string and every
 * other byte is as planned.
 */
#include "resource/nul_strings.h"

#include <algorithm>

#include "text/utf8.h"

namespace {

// Runs shorter than this are not taken as strings, so "ab" before a zero byte is skipped.
constexpr std::size_t kNulShortest = 4;

bool IsUtf8Continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Tab, LF and CR are the only controls allowed; C1 controls and U+FFFE and U+FFFF are refused as
// well.
bool IsPrintablePoint(char32_t point) {
  if (point < 0x20) return point == U'\t' || point == U'\n' || point == U'\r';
  return !(point >= 0x7F && point < 0xA0) && point != 0xFFFE && point != 0xFFFF;
}

Error NulRefusal(const std::string& why) { return Error{"The strings of this file cannot be rewritten: " + why + ".", {}}; }

// A failed conversion gives an empty text.
std::u16string NulDecode(std::span<const uint8_t> bytes) {
  return Utf8ToUtf16({reinterpret_cast<const char*>(bytes.data()), bytes.size()}).value_or(std::u16string());
}

// Whether the bytes are printable characters with a letter, as a string is found.
bool NulIsText(std::string_view text) {
  // Applies the per-character test FindNulStrings uses. A padded translation fills the original's
  // length, so the length and the zero byte also keep it findable.
  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  bool letter = false;
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t point = 0;
    const std::size_t size = PrintableUtf8At(bytes, at, &point);
    if (size == 0) return false;
    letter = letter || IsTextLetter(point);
    at += size;
  }
  return letter;
}

// Why the new bytes do not hold `planned` and every other byte as before, or empty.
std::string NulReadBack(std::span<const uint8_t> before, std::span<const uint8_t> after, std::span<const NulString> planned) {
  // An in-place rewrite keeps the size.
  if (after.size() != before.size()) return "its size changed";
  const std::vector<NulString> again = FindNulStrings(after);
  if (again.size() != planned.size()) {
    return std::to_string(again.size()) + " strings are found in place of " + std::to_string(planned.size());
  }
  std::size_t from = 0;
  // Checks the bytes between strings, from each string's end (its zero byte included) to the next
  // string's offset; the pass with i == planned.size() covers the tail up to the file's end.
  for (std::size_t i = 0; i <= planned.size(); ++i) {
    const std::size_t to = i < planned.size() ? planned[i].offset : before.size();
    if (!std::equal(before.begin() + static_cast<std::ptrdiff_t>(from), before.begin() + static_cast<std::ptrdiff_t>(to),
                    after.begin() + static_cast<std::ptrdiff_t>(from))) {
      return "the bytes before offset " + std::to_string(to) + " changed";
    }
    if (i == planned.size()) break;
    // Offset, length and text must all match what was planned.
    if (again[i] != planned[i]) return StringLabel(i, planned[i].text) + " is not found as written";
    from = planned[i].offset + planned[i].length;
  }
  return {};
}

}  // namespace

// Returns the byte size of the well-formed printable UTF-8 character at `at`, storing its value
// when `point` is given, or 0. Example: C3 A9 gives size 2 and value (0x03 << 6) | 0x29 = U+00E9.
std::size_t PrintableUtf8At(std::span<const uint8_t> bytes, std::size_t at, char32_t* point) {
  if (at >= bytes.size()) return 0;
  const uint8_t lead = bytes[at];
  std::size_t size = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    size = 1;
    value = lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    size = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    size = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    size = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // A character cut off by the end of the bytes is refused.
  if (bytes.size() - at < size) return 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (!IsUtf8Continuation(bytes[at + i])) return 0;
    value = (value << 6) | (bytes[at + i] & 0x3F);
  }
  // Overlong three- and four-byte forms, surrogates, values past U+10FFFF and unprintable points
  // are refused. The lead ranges above already exclude C0, C1 and F5 upward.
  const bool overlong = (size == 3 && value < 0x800) || (size == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000) || !IsPrintablePoint(value)) return 0;
  if (point != nullptr) *point = value;
  return size;
}

// Any point from U+00C0 up counts, so letters of every script beyond basic Latin pass, along with
// the signs in that range.
bool IsTextLetter(char32_t point) { return (point >= U'A' && point <= U'Z') || (point >= U'a' && point <= U'z') || point >= 0xC0; }

// Example: 10 strings, 4 of which read as words, covering 600 of 1000 bytes pass, since 12 >= 10
// and 6000 >= 6000. Without any word, nothing passes.
bool FillsTheData(std::size_t covered, std::size_t size, std::size_t strings, std::size_t words) {
  return words > 0 && 3 * words >= strings && 10 * covered >= 6 * size;
}

bool ReadsAsWords(std::u16string_view text) {
  const auto letters = std::count_if(text.begin(), text.end(), [](char16_t c) { return IsTextLetter(c); });
  const auto spaces = std::count(text.begin(), text.end(), u' ');
  // Letters and spaces must make at least 70% of the units: "a1b2c3d4" has 4 letters in 8 units
  // and fails.
  if (letters < 4 || 10 * (letters + spaces) < 7 * static_cast<std::ptrdiff_t>(text.size())) return false;
  enum class Case : uint8_t { Any, Lower, Upper };
  const auto caseOf = [](char16_t c) { return c >= u'a' && c <= u'z' ? Case::Lower : c >= u'A' && c <= u'Z' ? Case::Upper : Case::Any; };
  // Latin letters and those of other scripts make no word together: random bytes mix them.
  const auto isLatin = [](char16_t c) { return c < 0x250; };
  // `word` counts letters of the current word, and the text passes once one word reaches four
  // letters, as "Hello" does.
  std::size_t word = 0;
  bool latin = false;
  Case rest = Case::Any;  // of the word's letters after its first
  for (const char16_t c : text) {
    if (!IsTextLetter(c)) {
      word = 0;
      continue;
    }
    const Case own = caseOf(c);
    // A switch between Latin and other letters restarts the word at this letter.
    if (word > 0 && isLatin(c) != latin) {
      word = 0;
    } else if (word >= 2 && own != Case::Any && rest != Case::Any && own != rest) {
      word = 2;  // a new word starts at the letter before the change, as "Phone" in "iPhone"
      rest = own;
      continue;
    }
    if (word == 0) {
      latin = isLatin(c);
      rest = Case::Any;
    } else if (rest == Case::Any) {
      rest = own;
    }
    if (++word >= 4) return true;
  }
  return false;
}

// Counts the UTF-8 bytes of UTF-16 text: "é€" takes 2 + 3 = 5, a surrogate pair takes 4 and a lone
// surrogate 3.
std::size_t Utf8Size(std::u16string_view text) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : pair ? 4 : 3;
    if (pair) ++i;
  }
  return size;
}

std::string StringLabel(std::size_t index, std::u16string_view text) {
  constexpr std::size_t kShown = 40;
  std::string more;
  if (text.size() > kShown) {
    // The cut ends one unit early when the 40th unit is a high surrogate, so a pair is not split;
    // strings are numbered from 1.
    text = text.substr(0, text[kShown - 1] >= 0xD800 && text[kShown - 1] < 0xDC00 ? kShown - 1 : kShown);
    more = "\u2026";
  }
  return "string " + std::to_string(index + 1) + " (\"" + Utf16ToUtf8(text) + more + "\")";
}

std::vector<NulString> FindNulStrings(std::span<const uint8_t> bytes) {
  std::vector<NulString> strings;
  std::size_t start = 0;
  bool letter = false;
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t point = 0;
    // A zero byte ends a run, and so does any byte that does not start a printable character.
    const std::size_t size = bytes[at] == 0 ? 0 : PrintableUtf8At(bytes, at, &point);
    if (size == 0) {
      // Only a run ended by a zero byte, at least four bytes long and holding a letter, becomes a
      // string; its length leaves out the zero.
      if (bytes[at] == 0 && letter && at - start >= kNulShortest) {
        strings.push_back({start, at - start, NulDecode(bytes.subspan(start, at - start))});
      }
      // The run restarts after the byte that ended it, even when that byte stands inside a broken
      // character.
      start = ++at;
      letter = false;
      continue;
    }
    letter = letter || IsTextLetter(point);
    at += size;
  }
  return strings;
}

bool LooksLikeNulStrings(std::span<const uint8_t> bytes) {
  std::size_t covered = 0, strings = 0, words = 0;
  for (const NulString& string : FindNulStrings(bytes)) {
    // Plus one for each string's zero byte.
    covered += string.length + 1;
    ++strings;
    words += ReadsAsWords(string.text) ? 1 : 0;
  }
  return FillsTheData(covered, bytes.size(), strings, words);
}

Result<std::vector<uint8_t>> RewriteNulStrings(std::span<const uint8_t> bytes, std::span<const NulString> strings,
                                               std::span<const std::optional<std::u16string>> translations) {
  if (translations.size() != strings.size()) {
    return NulRefusal(std::to_string(translations.size()) + " translations were given for " +
                      std::to_string(strings.size()) + " strings");
  }
  const std::vector<NulString> found = FindNulStrings(bytes);
  // Strings compare by offset, length and text, so those given must be exactly what the bytes give
  // now.
  if (!std::equal(found.begin(), found.end(), strings.begin(), strings.end())) {
    return NulRefusal("the strings given are not those of the file");
  }
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  std::vector<NulString> planned(strings.begin(), strings.end());
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (!translations[i]) continue;
    const NulString& string = strings[i];
    std::string text = Utf16ToUtf8(*translations[i]);
    // A translation may take at most the original's bytes.
    if (text.size() > string.length) {
      return NulRefusal("the translation of " + StringLabel(i, string.text) + " takes " + std::to_string(text.size()) +
                        " bytes, and only " + std::to_string(string.length) + " fit in place");
    }
    // The game reads the spaces too, but its zero byte and whatever follows stay where they were.
    text.append(string.length - text.size(), ' ');
    // The padding keeps the original's length, which is at least kNulShortest, so this test is
    // what decides whether the text is found again.
    if (!NulIsText(text)) {
      return NulRefusal("the translation of " + StringLabel(i, string.text) +
                        " would not be found again as a string: it needs a letter and no control characters");
    }
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(string.offset));
    // Utf8Size of the translation gives its bytes before padding: a 10-byte slot holding "Hé",
    // which takes 3 bytes, gets 7 spaces.
    planned[i].text = *translations[i] + std::u16string(string.length - Utf8Size(*translations[i]), u' ');
  }
  // Nothing is returned unless a fresh scan of `out` finds exactly the planned strings, with all
  // other bytes untouched.
  if (std::string why = NulReadBack(bytes, out, planned); !why.empty()) {
    return NulRefusal("the rewritten file did not read back as written: " + why);
  }
  return out;
}
