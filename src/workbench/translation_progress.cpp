#include "workbench/translation_progress.h"

#include "document/document.h"

TranslationProgress ClassProgress(const DocumentClass& part) {
  TranslationProgress progress;
  const std::vector<LiteralAnalysis>& literals = part.usage.literals;
  for (std::size_t i = 0; i < part.items.size(); ++i) {
    if (i < literals.size() && literals[i].kind == Kind::Technical) continue;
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
