#include "workbench/translation_progress.h"

#include "document/document.h"

TranslationProgress ClassProgress(const DocumentPart& part) {
  TranslationProgress progress;
  for (const TextUnit& unit : part.units) {
    if (!ForTranslation(unit.kind())) continue;
    ++progress.translatable;
    progress.translated += unit.translated();
  }
  return progress;
}

TranslationProgress DocumentProgress(const Document& document) {
  TranslationProgress total;
  for (const DocumentPart& part : document.parts()) {
    const TranslationProgress progress = ClassProgress(part);
    total.translated += progress.translated;
    total.translatable += progress.translatable;
  }
  return total;
}
