#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DecodedClass;

// A place of a map no byte decodes to: U+FFFF, as resource/char_map_text.h's kNoCharacter.
inline constexpr char16_t kNoMappedCharacter = u'\uFFFF';

// Text a game keeps as bytes, each decoded by `charAt` on a string made of its literals.
struct CharacterMap {
  // By byte value (0-255, trailing places the game cannot reach left off): the character the game
  // makes of it, kNoMappedCharacter where it makes none or would fail.
  std::u16string characters;
  // The String entries of the literals the map is made of, in the order the map holds them.
  std::vector<int32_t> stringIndexes;
  // The method that decodes the bytes.
  std::string method;
  std::string descriptor;

  bool operator==(const CharacterMap&) const = default;
};

// The character maps the class's code decodes bytes through: a `charAt` on a literal, on literals
// joined by StringBuffer/StringBuilder appends or String.concat, or on an element of a String array
// of literals, whose index is worked out from a byte read from an array or a stream. The map is the
// game's own arithmetic on the byte (masks, shifts, offsets, a signed byte's sign) carried out for
// each of the 256 values.
//
// One form is taken apart from that arithmetic: an array element chosen by comparisons rather than
// by a shift, where the class also holds a table of where each literal starts when they are joined
// (0, then the running sums of their lengths) that a byte shifted right by 6 indexes. Such a game
// rebases each byte of its files by that table, so a file's byte is a literal's number times 64
// plus the place in it; the map says so.
//
// Fields and locals are followed by the last value written to them, and a field written two
// different values is not followed; a value the walk cannot tell makes no map. Maps come once each,
// in the order of the methods.
std::vector<CharacterMap> FindCharacterMaps(const DecodedClass& view);
