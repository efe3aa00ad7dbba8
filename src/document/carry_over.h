#pragma once

#include <cstddef>
#include <vector>

#include "document/document.h"

// Translations taken from an earlier version of a game (or another game) to this one, matched by
// their texts, since obfuscated class names and positions change from build to build.

struct CarryReport {
  std::size_t carried = 0;   // to a literal of the same text and kind whose place matches
  std::size_t toReview = 0;  // to a literal of a text that has several places, none matching
  std::size_t fresh = 0;     // untranslated literals to translate whose text had no translation
  std::size_t gone = 0;      // translations whose text no literal of the new version has
  // For Document::apply on the new version: its translations and review states.
  std::vector<Edit> edits;
};

// What `from`'s translations give `to`'s literals. A literal whose text and kind (text and unknown
// counting as one) have one translated place in `from` and one place in `to` takes it as it is;
// a text with several places takes, at each place, the translation of the place in the class
// most like its own (the most texts in common) at the same rank among that text's places there;
// a place with no such match takes the text's most common translation, to review. A translation
// that needed review still does. Literals translated in `to` are never changed.
CarryReport CarryTranslations(const Document& from, const Document& to);
