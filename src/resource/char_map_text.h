#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// Text files a game keeps as one byte per character, each byte an index into a character map the
// game builds from literals of its code: strings of a length byte and that many indexes, behind a
// string count and, most often, the size in bytes of the strings.

// A place of a map that stands for no character: a byte the game cannot decode.
inline constexpr char16_t kNoCharacter = u'\uFFFF';

// How the strings are laid out. Numbers are big-endian, as DataInputStream reads them.
struct CharMapLayout {
  std::size_t countWidth = 1;  // bytes of the string count at the front: 1 or 2
  bool sizeField = true;       // a u2 after the count: the bytes of the strings, which end there
  // A length byte holds a string's characters less this: 1 when the game reads `byte + 1`, so a
  // string has from 1 to 256 characters; 0 when it reads the byte as it is, 0 to 255.
  std::size_t lengthBias = 0;
  std::size_t count = 0;

  bool operator==(const CharMapLayout&) const = default;
};

struct CharMapString {
  std::size_t offset = 0;  // of the length byte
  std::size_t length = 0;  // bytes of characters after it
  std::u16string text;

  bool operator==(const CharMapString&) const = default;
};

struct CharMapFile {
  std::vector<CharMapString> strings;
  // Nothing when the bytes do not read as such a file.
  std::optional<CharMapLayout> layout;
  // Where the strings end. With a size field, bytes may follow (a language list's codes and paths)
  // and are kept as they are; without one the strings run to the file's end.
  std::size_t stringsEnd = 0;
};

// The strings of such a file read through `map` (byte -> character; kNoCharacter, or a place past
// the map's end, for a byte the game cannot decode).
//
// A layout reads when its count is at least one; its size field, if any, fits the file; exactly
// `count` strings chain from the header to where the strings end (the size field's end, else the
// file's end); every byte of every string is a character of the map; and some string is not empty.
// Layouts with a size field are tried first, as their extra number makes a chance reading far less
// likely; when two layouts of the same kind read, the file is not taken for one, as a rewrite could
// not know which the game uses.
CharMapFile FindCharMapStrings(std::span<const uint8_t> bytes, std::u16string_view map);

// The characters of `text` that `map` lacks, each once, in the order they first appear.
std::u16string CharactersMissingFromMap(std::u16string_view text, std::u16string_view map);

// The file with each string's translation (nothing: as it is) encoded through `map`, the size field
// moved to match. `file` is what FindCharMapStrings gave for `bytes` and `map`, `translations` one
// per string. A character the map lacks fails naming each one ("the game's character map has no
// Ж, Щ"); so does a string its length byte cannot hold, or strings past the size field's reach.
// A character at several places of the map is written as the first. The result is read back before
// it is returned: the same layout, the strings as written, the bytes after them as they were.
Result<std::vector<uint8_t>> RewriteCharMapFile(std::span<const uint8_t> bytes, const CharMapFile& file,
                                                std::span<const std::optional<std::u16string>> translations,
                                                std::u16string_view map);
