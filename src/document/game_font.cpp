/*
 * Reports which characters of a unit's translation the game's font lacks, giving nothing for the
 * descriptor, technical units, empty translations or a game with no font characters.
 */
#include "document/game_font.h"

std::u16string CharactersTheFontLacks(const Document& document, const DocumentPart& part, const TextUnit& unit) {
  if (part.kind == PartKind::Descriptor || unit.kind() == Kind::Technical || unit.translation.empty()) return {};
  const std::u16string font = document.gameFont();
  return font.empty() ? std::u16string() : MissingFromFont(font, unit.translation);
}
