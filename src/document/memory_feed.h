#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "document/document.h"
#include "memory/memory_entry.h"
#include "memory/translation_memory.h"

// What the translation memory learns from a document, and what it gives back.

// The translations at `places` for the memory to keep: done ones only, since one to review is a
// guess yet. Each is in the document's language, and names the game by its file name and the
// literal by its catalog context.
std::vector<MemoryEntry> EntriesToRemember(const Document& document, std::span<const UnitPlace> places);

struct Pretranslation {
  std::vector<Edit> edits;  // for Document::apply
  std::size_t exact = 0;    // the same text's translation: done
  std::size_t fuzzy = 0;    // a similar text's: to review
  std::size_t left = 0;     // literals to translate that the memory has nothing for
};

// Fills the untranslated literals to translate (neither technical nor debug) from the memory:
// each with the translation into the document's language of the same text, or, with `fuzzy`, of
// the most similar one, to review.
Pretranslation Pretranslate(const Document& document, const TranslationMemory& memory, bool fuzzy);
