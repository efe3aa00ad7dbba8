#include <QStatusBar>

#include "memory/translation_memory.h"
#include "workbench/main_window.h"
#include "workbench/widget_text.h"

TranslationMemory* TForm1::Memory() {
  if (memoryTried) return memory.get();
  memoryTried = true;
  Result<std::unique_ptr<TranslationMemory>> opened = TranslationMemory::Open(TranslationMemory::DefaultPath());
  if (!opened) {
    statusBar()->showMessage(QStringLiteral("The translation memory cannot be used: ") +
                             FromUtf8Message(opened.error().describe()));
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
  if (const Status added = kept->add(saved); !added) {
    statusBar()->showMessage(QStringLiteral("The translation memory did not take the translations saved: ") +
                             FromUtf8Message(added.error().describe()));
  }
}
