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

// `tag` as its canonical BCP 47 tag ("RU-ru" → "ru-RU", "rus" → "ru", "iw" → "he"), or as it
// is when it is none.
std::string NormalLanguageTag(std::string_view tag);
