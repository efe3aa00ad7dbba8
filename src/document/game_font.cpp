#include "document/game_font.h"

std::u16string CharactersTheFontLacks(const Document& document, const DocumentPart& part, const TextUnit& unit) {
  if (document.gameFont().empty() || part.kind == PartKind::Descriptor || unit.kind() == Kind::Technical) return {};
  return MissingFromFont(document.gameFont(), unit.translation);
}
