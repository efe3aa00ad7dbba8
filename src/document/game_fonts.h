#pragma once

#include <optional>
#include <vector>

#include "document/document.h"
#include "font/bitmap_font.h"

// The fonts of a game as they will be saved: images and font files edited in the side folder,
// and a map literal grown by its translation.

// Every font of the document's game; none for a class or a folder.
std::vector<BitmapFont> GameFonts(const Document& document);
// The unit that is `font`'s map literal; nothing for a map in a resource or a literal not listed.
std::optional<UnitPlace> MapUnit(const Document& document, const BitmapFont& font);
