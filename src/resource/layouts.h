#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "resource/text_file.h"

// Every way a game keeps texts in a resource, one reader and writer each, in one table. Whoever
// opens, lists, checks or saves a resource goes through the table, never through a layout by name:
// a new layout is a file of this folder and a row of the table.

enum class LayoutName : uint8_t {
  CharacterMap,  // strings of bytes, each an index into a character map of the game's code
  Lines,         // a text file, in lines or key=value pairs, in a charset
  Records,       // strings as DataInputStream.readUTF reads them, among numbers
  NulStrings,    // UTF-8 strings that a zero byte ends, among binary data
  ByteStrings,   // UTF-8 strings after a one-byte length
};

// What the code tells of a resource, which its layout reads and writes it by.
struct LayoutContext {
  std::string charset;                   // a text file's, as iconv names it
  TextLayout lines = TextLayout::Lines;  // how a text file is cut into units
  std::u16string characterMap;           // the character of each byte, for a character-map file
};

// The texts a layout finds in an entry, in order.
struct LayoutTexts {
  std::vector<std::u16string> texts;
  // One per text where the texts are rewritten where they stand, each within the bytes it has;
  // empty where they may grow. Then `inPlaceReason` tells why.
  std::vector<std::size_t> byteBudgets;
  std::string inPlaceReason;
};

// Which of a layout's texts are names, judged by their shape: any that looks like one, or only
// paths and URLs, where lines of help hold digits and signs as often.
enum class NameShapes : uint8_t { Any, PathsOnly };

struct ResourceLayout {
  LayoutName name;
  // Whether the bytes read so at all, for bytes no code is seen to read.
  bool (*detect)(std::span<const uint8_t> bytes, const LayoutContext& context);
  // The entry's texts; fails when it does not read so.
  Result<LayoutTexts> (*read)(std::span<const uint8_t> bytes, const LayoutContext& context);
  // The entry with each text's translation (nothing: as it is); a text file is written in
  // `target`. The result is checked by reading it back.
  Result<std::vector<uint8_t>> (*write)(std::span<const uint8_t> bytes, const LayoutContext& context,
                                        std::span<const std::optional<std::u16string>> translations,
                                        const std::string& target);
  // The characters of `text` the entry cannot hold, written in `target`; and what lacks them, for
  // the user ("ISO-8859-1", "the game's character map"); empty where any character fits.
  std::u16string (*missing)(std::u16string_view text, const LayoutContext& context, const std::string& target);
  std::string (*holder)(const std::string& target);
  // The bytes `text` takes where byte budgets apply.
  std::size_t (*size)(std::u16string_view text);
  NameShapes names;
};

// The table, in the order bytes no code is seen to read are tried: a character map first, as only
// a map of the game's own reads them, then text, then records, then strings of C and of one-byte
// lengths, whose shapes turn up in records too (a readUTF length's zero high byte ends the string
// before it; its low byte reads as a one-byte length).
std::span<const ResourceLayout> ResourceLayouts();
const ResourceLayout& LayoutOf(LayoutName name);
