#pragma once

#include <cstddef>

class Document;
struct DocumentPart;

// How far the translation has got, over the literals to translate (text and unknown kinds;
// technical and debug ones are left as they are): done, translated but to review, untranslated.
struct TranslationProgress {
  std::size_t done = 0;
  std::size_t toReview = 0;
  std::size_t untranslated = 0;

  std::size_t translated() const { return done + toReview; }
  std::size_t translatable() const { return done + toReview + untranslated; }
  TranslationProgress& operator+=(const TranslationProgress& other);
};

TranslationProgress ClassProgress(const DocumentPart& part);
TranslationProgress DocumentProgress(const Document& document);
