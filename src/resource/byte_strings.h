#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// Texts of a one-byte length and that many bytes of UTF-8 (ASCII among it), as a game reads them
// with read() into a byte array of the length it reads first. Characters are those of
// PrintableUtf8At (resource/nul_strings.h).

struct ByteString {
  std::size_t offset = 0;  // of the length byte
  std::size_t length = 0;  // bytes after it
  std::u16string text;

  bool operator==(const ByteString&) const = default;
};

struct ByteStringFile {
  std::vector<ByteString> strings;
  // Whether, after a count of strings in `countWidth` bytes (0, 1 or 2), strings follow one
  // another to the file's end: then they may move, and any translation of 1 to 255 bytes fits.
  bool chained = false;
  std::size_t countWidth = 0;
  // Otherwise each is rewritten in its own bytes, for the reason told here.
  bool inPlace = false;
  std::string inPlaceReason;
};

// The strings of the bytes and how they can be rewritten. Never fails: bytes it does not
// understand give no strings.
//
// A chain: after a count of 0, 1 or 2 bytes that equals the number of strings (two bytes in
// either order), strings of 1 to 255 bytes of printable characters follow one another up to the
// file's end, one of them at least three bytes long with a letter. Those with a letter are listed,
// however short: the chain proves them strings. No string in a chain is empty, so the zero high
// byte of a readUTF length breaks any chain. When more than one count width chains so, they would
// move different bytes, and the strings are taken as found apart.
//
// Apart: a length byte and that many bytes of printable characters with a letter, three bytes or
// more, the bytes scanned once front to back, going on after each. A length byte right after a
// zero byte is the low half of a readUTF length and is passed over, as is one whose string a
// string starting inside it would reach past: that one is likelier, its length being part of the
// text before.
ByteStringFile FindByteStrings(std::span<const uint8_t> bytes);

// Whether the strings are worth listing: a chain, or strings that fill the data (FillsTheData,
// their lengths counted).
bool LooksLikeByteStrings(std::span<const uint8_t> bytes);

// The most bytes the translation of string `string` may take where the strings are rewritten in
// place, else 0.
std::size_t ByteStringBudget(const ByteStringFile& file, std::size_t string);

// The bytes with each string's translation in UTF-8 (nothing: as it is). In a chain a string takes
// its translation's length and the rest moves; the count is left, the number of strings being
// the same. Apart, a translation is padded with spaces to its string's length and nothing moves.
// Fails on a translation too long for its place or for a length byte, one that would not be found
// again as a string (empty, a control character, no letter; three bytes or more apart), and a
// `file` other than FindByteStrings gives for `bytes`. The result is read back before it is
// returned: the strings at the planned places with their translations, every other byte as it was.
Result<std::vector<uint8_t>> RewriteByteStrings(std::span<const uint8_t> bytes, const ByteStringFile& file,
                                                std::span<const std::optional<std::u16string>> translations);
