#pragma once

#include <string>

#include "document/document.h"
#include "font/font_coverage.h"

// What the game's font lacks of the unit's translation: nothing for a game that draws with the
// phone's fonts, for its name (the phone draws it) and for a technical literal other than a
// font's map, whose translation is the map grown.
std::u16string CharactersTheFontLacks(const Document& document, const DocumentPart& part, const TextUnit& unit);
