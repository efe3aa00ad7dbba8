#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The record attached to each listed literal.
struct data {
  // Pool index of the Utf8 entry that holds the literal's text.
  int32_t index = 0;
  // Windows-1251 text; empty while the literal is untranslated.
  std::string translation;
  // Pool index of the literal's String entry: a translation is given to this entry alone.
  int32_t stringIndex = 0;
};

// One literal of the list: its text (Windows-1251) and the record it owns.
struct StringItem {
  std::string text;
  data record;
};

using ItemList = std::vector<StringItem>;
