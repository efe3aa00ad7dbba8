/*
 * Moves translations between a document and the translation memory. EntriesToRemember gathers
 * finished translations, with the game's file name and the catalog context, for the memory to
 * store. Pretranslate looks up each untranslated unit that is meant for translation and returns
 * edits and counts instead of changing the document, so the caller applies them with
 * Document::apply.
 */
#include "document/memory_feed.h"

#include <filesystem>

#include "document/catalog_exchange.h"

namespace {
std::string GameName(const Document& document) {
  return std::filesystem::path(document.path()).filename().string();
}
}  // namespace

std::vector<MemoryEntry> EntriesToRemember(const Document& document, std::span<const UnitPlace> places) {
  std::vector<MemoryEntry> entries;
  const std::string game = GameName(document);
  for (const UnitPlace place : places) {
    const TextUnit* unit = document.unit(place);
    // A place that names no unit is skipped just as an unfinished one is.
    if (!unit || !unit->done()) continue;
    const DocumentPart& part = document.parts()[place.part];
    entries.push_back(
        {unit->source, unit->translation, document.language(), game, MessageContext(document, part, place.position)});
  }
  return entries;
}

Pretranslation Pretranslate(const Document& document, const TranslationMemory& memory, bool fuzzy) {
  Pretranslation result;
  const std::vector<DocumentPart>& parts = document.parts();
  for (std::size_t c = 0; c < parts.size(); ++c) {
    // Read-only parts get no edits and add nothing to any count.
    if (parts[c].readOnly()) continue;
    for (std::size_t i = 0; i < parts[c].units.size(); ++i) {
      const TextUnit& unit = parts[c].units[i];
      // Units already translated, not meant for translation, or empty are not counted in left
      // either.
      if (unit.translated() || !ForTranslation(unit.kind()) || unit.source.empty()) continue;
      const std::vector<Suggestion> found = memory.suggestions(unit.source, document.language(), 1);
      const bool exact = !found.empty() && found.front().similarity == 100;
      // Without fuzzy, a near match counts as left. With fuzzy, a suggestion of similarity 80
      // yields a Translation edit, a ReviewState Needed edit, and fuzzy += 1.
      if (!exact && (!fuzzy || found.empty())) {
        ++result.left;
        continue;
      }
      result.edits.push_back(Edit::Translation({c, i}, found.front().translation));
      if (!exact) result.edits.push_back(Edit::ReviewState({c, i}, Review::Needed));
      ++(exact ? result.exact : result.fuzzy);
    }
  }
  return result;
}
