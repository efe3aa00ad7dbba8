#include <QStatusBar>

#include "document/memory_feed.h"
#include "memory/translation_memory.h"
#include "workbench/main_window.h"
#include "workbench/translation_editor.h"
#include "workbench/widget_text.h"

namespace {
// "Ctrl+1  92%  Назад ⏎ в меню  (Game.jar, a.class:3) ×2": a line break shown, not taken; where
// it was used, when the memory knows, and how many times, when more than once.
QString SuggestionLine(std::size_t index, const Suggestion& suggestion) {
  QString translation = QString::fromStdU16String(suggestion.translation);
  translation.replace(QStringLiteral("\r\n"), QStringLiteral(" ⏎ ")).replace(u'\n', QStringLiteral(" ⏎ "));
  QStringList origin;
  for (const std::string* part : {&suggestion.game, &suggestion.place})
    if (!part->empty()) origin << QString::fromStdString(*part);
  QString line = QStringLiteral("Ctrl+%1  %2%  %3").arg(index + 1).arg(suggestion.similarity).arg(translation);
  if (!origin.isEmpty()) line += QStringLiteral("  (%1)").arg(origin.join(QStringLiteral(", ")));
  if (suggestion.uses > 1) line += QStringLiteral(" ×%1").arg(suggestion.uses);
  return line;
}
}  // namespace

TranslationMemory* TForm1::Memory() {
  if (memoryTried) return memory.get();
  memoryTried = true;
  Result<std::unique_ptr<TranslationMemory>> opened = TranslationMemory::Open(TranslationMemory::DefaultPath());
  if (!opened) {
    statusBar()->showMessage(tr("The translation memory cannot be used: %1").arg(FromUtf8Message(opened.error().describe())));
    return nullptr;
  }
  memory = std::move(*opened);
  return memory.get();
}

// The save has succeeded whatever becomes of this: a memory that fails is told, and the
// translations are safe in their side files.
void TForm1::Remember(const std::vector<MemoryEntry>& saved) {
  if (saved.empty()) return;
  TranslationMemory* kept = Memory();
  if (!kept) return;
  if (const Result<MemoryAdded> added = kept->add(saved); !added) {
    statusBar()->showMessage(
        tr("The translation memory did not take the translations saved: %1").arg(FromUtf8Message(added.error().describe())));
  }
}

void TForm1::ShowSuggestions(UnitPlace place, bool editable) {
  shownSuggestions.clear();
  const TextUnit* unit = CurrentDocument->unit(place);
  if (unit && editable && ForTranslation(unit->kind()) && !unit->source.empty()) {
    if (TranslationMemory* kept = Memory()) shownSuggestions = kept->suggestions(unit->source, CurrentDocument->language());
  }
  QStringList lines;
  for (std::size_t i = 0; i < shownSuggestions.size(); ++i) lines << SuggestionLine(i, shownSuggestions[i]);
  Panel1->showSuggestions(lines);
}

void TForm1::UseSuggestion(std::size_t index) {
  const std::optional<UnitPlace> place = Panel1->shownPlace();
  if (!ClassLoaded || !place || index >= shownSuggestions.size()) return;
  // Kept apart: telling what was typed may show the literal again, with its suggestions anew.
  const Suggestion taken = shownSuggestions[index];
  StoreTypedText();
  const Review review = taken.similarity < 100 ? Review::Needed : Review::Done;
  PushEdits(tr("Use Suggestion"),
            {Edit::Translation(*place, taken.translation), Edit::ReviewState(*place, review)});
}
