#pragma once

#include <string>
#include <string_view>

// A game that draws its texts from a font in an image can draw only the characters its font map
// lists.

// The characters of `translation` that the font of `font`'s characters lacks, each once, in the
// order they first appear. Spaces and line breaks need no glyph. A font without lower-case
// letters is taken to draw texts in capitals, as games with such fonts do.
std::u16string MissingFromFont(std::u16string_view font, std::u16string_view translation);

// "Д, Ж, Я", UTF-8.
std::string ListCharacters(std::u16string_view characters);

// The glyphs a font of `font`'s characters needs to draw `translation`: what MissingFromFont
// tells, as capitals for a font of capitals.
std::u16string GlyphsToAdd(std::u16string_view font, std::u16string_view translation);
