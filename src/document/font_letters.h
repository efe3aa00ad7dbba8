#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "font/bitmap_font.h"
#include "font/font_growth.h"

// What adding letters to a font did.
struct LettersAdded {
  std::u16string added;             // the characters given glyphs, in the map's order
  std::vector<std::string> written;  // the files written in the side folder
  // A map literal's growth, as its translation: the caller applies it, to undo or save like any edit.
  std::optional<Edit> mapEdit;
};

// Adds glyphs for `options.characters` to `font`, one of GameFonts(document): the grown image (or
// font file, or packed entry) goes into the side folder under its entry's name, where a save takes
// it into the translated game; a map literal grows through the translation `mapEdit` gives.
// Nothing is written when the font cannot grow.
Result<LettersAdded> AddLetters(const Document& document, const BitmapFont& font, const GrowOptions& options);

// The characters the translations need that `font` lacks, in the order they first appear.
std::u16string LettersTheTranslationsNeed(const Document& document, const BitmapFont& font);
