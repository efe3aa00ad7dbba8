#pragma once

#include <string>
#include <string_view>

// One translation a user saved: which text, into what, and where it was used.
struct MemoryEntry {
  std::u16string source;
  std::u16string translation;
  // A language tag as BCP 47 writes it ("ru", "pt-BR"); the memory keeps it in that case.
  std::string language = "ru";
  // The game's file name ("Tetris.jar"), and the place in it ("a.class:3").
  std::string game;
  std::string place;
};

// `tag` in the case BCP 47 recommends: the language lower case, a region upper case, a script
// title case, "_" read as "-" ("RU-ru" → "ru-RU", "zh_hant_tw" → "zh-Hant-TW").
std::string NormalLanguageTag(std::string_view tag);
