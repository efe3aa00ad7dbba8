#pragma once

#include <cstddef>

class Document;
struct DocumentPart;

// How far the translation has got: translated literals of those to translate (text and unknown
// kinds; technical and debug ones are left as they are).
struct TranslationProgress {
  std::size_t translated = 0;
  std::size_t translatable = 0;
};

TranslationProgress ClassProgress(const DocumentPart& part);
TranslationProgress DocumentProgress(const Document& document);
