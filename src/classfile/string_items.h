#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The record attached to each listed literal: where the class keeps it.
struct data {
  // Pool index of the Utf8 entry that holds the literal's text.
  int32_t index = 0;
  // Pool index of the literal's String entry: a new text is given to this entry alone.
  int32_t stringIndex = 0;
};

// One literal of the list: its exact text, as the class holds it, and the record it owns. Texts are
// UTF-16 like the class file's own and the window's: nothing is lost on the way from one to the other.
struct StringItem {
  std::u16string text;
  data record;
};

using ItemList = std::vector<StringItem>;

// A literal's new text: its String entry is pointed at a Utf8 entry holding `text`.
struct Replacement {
  std::size_t position;  // the literal's place in the class's list, to name it in a message
  int32_t stringIndex;
  std::u16string_view text;
};
