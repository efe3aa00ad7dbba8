#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// The texts of a game's descriptors, its manifest and its JAD, that a phone shows: MIDlet-Name,
// MIDlet-Description and the label (first field) of each MIDlet-<n>. Both are UTF-8 lines of
// `Name: value`; a manifest continues a line longer than 72 bytes on lines that begin with a space.

enum class DescriptorFormat { Manifest, Jad };

struct DescriptorText {
  std::string attribute;  // "MIDlet-Name", "MIDlet-Description", "MIDlet-1"
  std::u16string text;    // the value, or a MIDlet-<n>'s label
};

// The descriptor's texts, in the order of its lines; an empty one is not listed. A manifest's texts
// are those of its main section, which ends at its first empty line. An attribute given again is
// a text at its first line only: the lines after it are kept as they are. Fails when it is not
// valid UTF-8.
Result<std::vector<DescriptorText>> ReadDescriptorTexts(std::string_view bytes, DescriptorFormat format);

// The descriptor with the texts of `translations` (attribute -> new text; a MIDlet-<n>'s replaces
// only its label) in UTF-8; a manifest's changed lines are wrapped at 72 bytes, never inside a
// character. Every line not changed stays byte for byte with its own line end, and so do the
// attribute's name and the blanks after its colon. Fails, writing nothing, on a translation with a
// line break, a label with a comma (it would shift the fields after it), or an attribute that is
// not one of the descriptor's MIDlet-Name, MIDlet-Description or MIDlet-<n> lines (one with an
// empty text may be given one).
Result<std::string> RewriteDescriptor(std::string_view bytes, DescriptorFormat format,
                                      const std::map<std::string, std::u16string>& translations);

// The text attributes the descriptor gives more than once, each named once, in the order of their lines.
std::vector<std::string> RepeatedTextAttributes(std::string_view bytes, DescriptorFormat format);
