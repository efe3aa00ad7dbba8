/*
 * Counts the literals to translate in a class or in a whole document as done, to review or
 * untranslated, skipping kinds that ForTranslation rejects.
 */
#include "workbench/translation_progress.h"

#include "document/document.h"

TranslationProgress& TranslationProgress::operator+=(const TranslationProgress& other) {
  done += other.done;
  toReview += other.toReview;
  untranslated += other.untranslated;
  return *this;
}

TranslationProgress ClassProgress(const DocumentPart& part) {
  TranslationProgress progress;
  for (const TextUnit& unit : part.units) {
    if (!ForTranslation(unit.kind())) continue;
    // A literal with no translation counts as untranslated even when it is flagged for review.
    if (!unit.translated()) {
      ++progress.untranslated;
    } else if (unit.needsReview) {
      ++progress.toReview;
    } else {
      ++progress.done;
    }
  }
  return progress;
}

TranslationProgress DocumentProgress(const Document& document) {
  TranslationProgress total;
  for (const DocumentPart& part : document.parts()) total += ClassProgress(part);
  return total;
}
