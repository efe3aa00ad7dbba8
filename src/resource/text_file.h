#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// One text of a resource: where its bytes lie in the entry and what they say.
struct ResourceText {
  std::size_t offset = 0;  // of its first byte
  std::size_t length = 0;  // in bytes
  std::u16string text;
};

// How a text entry is cut into units.
enum class TextLayout {
  Lines,      // each line that is not blank, '#' and '!' lines too
  // The value of each `key=value` or `key: value` line, and each other line whole; keys, the
  // separator, the blanks around the value, comments (`#`, `!`) and blank lines are not.
  KeyValues,
};

// KeyValues when at least two thirds of the lines that are neither blank nor a comment are
// `key=value` or `key: value` with a key of letters, digits, '_', '.' or '-' (a ':' before '/' or
// '\\' is part of a URL or a path), and there is at least one; Lines otherwise.
TextLayout GuessLayout(std::string_view bytes);

// The units of a text entry in `charset`. A BOM, line ends (CR LF, LF, CR), keys, the '=' and
// comments are never part of a unit, and neither is a line's trailing blank space; an empty value
// is no unit. Fails when the bytes are not valid in `charset`.
Result<std::vector<ResourceText>> SplitTextEntry(std::string_view bytes, TextLayout layout,
                                                 const std::string& charset);

// The entry with each unit's translation (nothing: the unit as it is) written in `target`. When
// `target` is `source`, every byte outside a translated unit stays as it is; otherwise the whole
// entry is converted (a BOM becomes the target's, or goes when it has none). `units` are those
// SplitTextEntry gave for `bytes`, `translations` one per unit. Fails, writing nothing, when a
// translation needs characters `target` lacks, holds a line break (a unit is on one line), or is
// empty for a unit that opens its line: that line would go blank and stop being a unit, whereas an
// empty value keeps its key.
Result<std::string> RewriteTextEntry(std::string_view bytes, std::span<const ResourceText> units,
                                     std::span<const std::optional<std::u16string>> translations,
                                     const std::string& source, const std::string& target);
