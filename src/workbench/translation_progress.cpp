#include "workbench/translation_progress.h"

#include "document/document.h"
#include "document/literal_context.h"

TranslationProgress ClassProgress(const DocumentClass& part) {
  TranslationProgress progress;
  for (std::size_t i = 0; i < part.items.size(); ++i) {
    if (KindOf(part, i) == Kind::Technical) continue;
    ++progress.translatable;
    progress.translated += !part.items[i].record.translation.empty();
  }
  return progress;
}

TranslationProgress DocumentProgress(const Document& document) {
  TranslationProgress total;
  for (const DocumentClass& part : document.classes()) {
    const TranslationProgress progress = ClassProgress(part);
    total.translated += progress.translated;
    total.translatable += progress.translatable;
  }
  return total;
}
