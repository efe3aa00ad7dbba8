#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The record attached to each listed literal.
struct data {
  // Pool index of the Utf8 entry that holds the literal's text.
  int32_t index = 0;
  // The exact text typed, in any script; empty while the literal is untranslated.
  std::u16string translation;
  // Pool index of the literal's String entry: a translation is given to this entry alone.
  int32_t stringIndex = 0;
};

// One literal of the list: its exact text, as the class holds it, and the record it owns. Texts are
// UTF-16 like the class file's own and the window's: nothing is lost on the way from one to the other.
struct StringItem {
  std::u16string text;
  data record;
};

using ItemList = std::vector<StringItem>;
