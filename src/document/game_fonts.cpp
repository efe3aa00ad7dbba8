/*
 * Finds the game's bitmap fonts as they will be saved, and finds the unit that holds a font's map
 * literal. GameFonts gives FindFonts three things: the jar's entries seen with the side files, a
 * callback that returns a map literal's current translation, and, once any class part has been
 * analysed, the set of classes known to hold font maps. MapUnit and that callback both rely on
 * LiteralUnit.
 */
#include "document/game_fonts.h"

#include <algorithm>
#include <set>

#include "font/font_finder.h"

namespace {
// Searches the class parts with that entry's name and returns the first unit with that
// constant-pool string index.
std::optional<UnitPlace> LiteralUnit(const Document& document, const std::string& entry, int32_t stringIndex) {
  for (std::size_t p = 0; p < document.parts().size(); ++p) {
    const DocumentPart& part = document.parts()[p];
    if (!part.isClass() || part.name != entry) continue;
    for (std::size_t u = 0; u < part.units.size(); ++u) {
      if (part.units[u].stringIndex == stringIndex) return UnitPlace{p, u};
    }
  }
  return std::nullopt;
}
}  // namespace

std::vector<BitmapFont> GameFonts(const Document& document) {
  if (!document.game()) return {};
  const MapText grown = [&](const std::string& entry, int32_t stringIndex) -> std::optional<std::u16string> {
    const std::optional<UnitPlace> place = LiteralUnit(document, entry, stringIndex);
    const TextUnit* map = place ? document.unit(*place) : nullptr;
    // A translation counts as the grown map only when it begins with the source map; otherwise the
    // map is read as it stands.
    if (!map || !map->translation.starts_with(map->source)) return std::nullopt;
    return map->translation;
  };
  // An analysed game tells which classes hold font maps: the others are not read again.
  const bool analysed = std::any_of(document.parts().begin(), document.parts().end(),
                                    [](const DocumentPart& part) { return part.isClass() && part.analysed; });
  std::set<std::string> classes;
  for (const UnitPlace place : document.fontMapPlaces()) classes.insert(document.parts()[place.part].name);
  // Passing no set lets FindFonts read every class; an analysed game limits it to the classes
  // holding font-map units.
  return FindFonts(GameEntries(*document.game(), document.sideFiles()), grown, analysed ? &classes : nullptr);
}

std::optional<UnitPlace> MapUnit(const Document& document, const BitmapFont& font) {
  if (font.mapForm != MapForm::ClassLiteral) return std::nullopt;
  return LiteralUnit(document, font.mapEntry, font.stringIndex);
}
