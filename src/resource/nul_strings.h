#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// Texts as C keeps them: bytes of text ending in a zero byte, somewhere in binary data that nothing
// tells the layout of.
//
// The text is UTF-8, ASCII being part of it. A single-byte charset past ASCII cannot be told from
// binary data by the bytes alone (any byte from 0xA0 up is a letter of some charset), and would
// have to be guessed per file, while a translation must be written the way the game decodes it;
// so only text that is well-formed UTF-8 is taken for text, and a run of Windows-1251 or Latin-1
// bytes is not listed.

// Bytes of the printable character that starts at `at`, in well-formed UTF-8 (no overlong form, no
// encoded surrogate, nothing above U+10FFFF), or 0. Printable: no control character but tab, LF and
// CR, none from U+0080 to U+009F, no U+FFFE or U+FFFF. The character goes to `point` when found.
std::size_t PrintableUtf8At(std::span<const uint8_t> bytes, std::size_t at, char32_t* point = nullptr);
// A-Z, a-z, or any character from U+00C0 up.
bool IsTextLetter(char32_t point);
// Whether a text found by its shape alone reads as words: four letters or more, letters and spaces
// seven tenths of it or more, and a word among them, four letters in a row whose case does not
// change after the first ("game", "Menu", "EXIT"; a letter past ASCII goes with either case),
// all Latin (up to U+024F) or all of other scripts.
// Letters turn up in any binary data by chance, as "wLwW" or "ogJR"; words rarely do.
bool ReadsAsWords(std::u16string_view text);
// Whether strings found with no layout around them are text rather than chance: they fill six
// tenths of the bytes or more, and a third of them read as words (a language table holds codes
// and paths among its names). Image chunk names ("IHDR", "PLTE") and sound tags read as words
// too, but a file of packed images or sounds is mostly not strings.
bool FillsTheData(std::size_t covered, std::size_t size, std::size_t strings, std::size_t words);
// Bytes of `text` in UTF-8; a lone surrogate counts its three bytes.
std::size_t Utf8Size(std::u16string_view text);
// The string's number and its first words, for the user to find it: string 3 ("Options").
std::string StringLabel(std::size_t index, std::u16string_view text);

struct NulString {
  std::size_t offset = 0;  // of the first byte of text
  std::size_t length = 0;  // bytes of text, the zero byte after them left out
  std::u16string text;

  bool operator==(const NulString&) const = default;
};

// Why every NUL string is edited in place, for the user.
inline constexpr std::string_view kNulStringsInPlace = "strings ending in a zero byte, among data whose layout is not known";

// Every run of four bytes or more of printable characters (see PrintableUtf8At) with a letter that
// a zero byte ends. A run begins after the last byte that is no character or a zero; the bytes are
// scanned once, front to back.
std::vector<NulString> FindNulStrings(std::span<const uint8_t> bytes);

// Whether the strings are worth listing (FillsTheData, their zero bytes counted).
bool LooksLikeNulStrings(std::span<const uint8_t> bytes);

// The bytes with each string's translation (nothing: as it is). Nothing shows what points at a
// string or where one may grow, so each is rewritten in its own bytes: the translation in UTF-8,
// padded with spaces to the string's length, its zero byte and every other byte where they were.
// Fails when a translation takes more bytes than its string, or would not be found again as a
// string (a control character, no letter), or `strings` are not what FindNulStrings gives for
// `bytes`. The result is read back before it is returned.
Result<std::vector<uint8_t>> RewriteNulStrings(std::span<const uint8_t> bytes, std::span<const NulString> strings,
                                               std::span<const std::optional<std::u16string>> translations);
