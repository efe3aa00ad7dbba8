#include "document/game_font.h"

#include <algorithm>

#include "text/utf8.h"

namespace {
bool IsLower(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x45F);
}

// Latin, Latin-1 and Cyrillic: the scripts such fonts hold.
char16_t Upper(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x44F)) {
    return static_cast<char16_t>(c - 0x20);
  }
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

bool NeedsNoGlyph(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }
}  // namespace

std::u16string MissingFromFont(std::u16string_view font, std::u16string_view translation) {
  const bool capitals = std::none_of(font.begin(), font.end(), IsLower);
  const auto has = [&](char16_t c) { return font.find(c) != std::u16string_view::npos; };
  std::u16string missing;
  for (const char16_t c : translation) {
    if (NeedsNoGlyph(c) || has(c) || (capitals && has(Upper(c)))) continue;
    if (missing.find(c) == std::u16string::npos) missing += c;
  }
  return missing;
}

std::string ListCharacters(std::u16string_view characters) {
  std::string listed;
  for (const char16_t c : characters) {
    if (!listed.empty()) listed += ", ";
    listed += Utf16ToUtf8(std::u16string_view(&c, 1));
  }
  return listed;
}

std::u16string CharactersTheFontLacks(const Document& document, const DocumentPart& part, const TextUnit& unit) {
  if (document.gameFont().empty() || part.kind == PartKind::Descriptor || unit.kind() == Kind::Technical) return {};
  return MissingFromFont(document.gameFont(), unit.translation);
}
