#pragma once

#include <string>
#include <string_view>

#include "document/document.h"

// A game that draws its texts from a font in an image can draw only the characters its font map
// lists.

// The characters of `translation` that the font of `font`'s characters lacks, each once, in the
// order they first appear. Spaces and line breaks need no glyph. A font without lower-case
// letters is taken to draw texts in capitals, as games with such fonts do.
std::u16string MissingFromFont(std::u16string_view font, std::u16string_view translation);

// "Д, Ж, Я", UTF-8.
std::string ListCharacters(std::u16string_view characters);

// What the game's font lacks of the unit's translation: nothing for a game that draws with the
// phone's fonts, for its name (the phone draws it) and for a technical literal.
std::u16string CharactersTheFontLacks(const Document& document, const DocumentPart& part, const TextUnit& unit);
