#include <QStatusBar>
#include <QUndoStack>

#include "document/literal_context.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_undo.h"
#include "workbench/widget_text.h"

// A copy the user has translated otherwise keeps its translation; a technical one is never
// touched, as the game may look it up by its text.
void TForm1::TranslateCopiesClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const QModelIndex chosen = chosenIndex();
  if (!chosen.isValid()) return;
  const std::u16string translation = FromWidgetText(chosen.data(StringListModel::TranslationRole).toString());
  if (translation.empty()) {
    statusBar()->showMessage(QStringLiteral("The chosen literal has no translation to give its copies"));
    return;
  }
  const auto part = static_cast<std::size_t>(chosen.data(StringListModel::ClassIndexRole).toULongLong());
  const auto position = static_cast<std::size_t>(chosen.data(StringListModel::PositionRole).toULongLong());
  std::vector<LiteralTranslation> before, after;
  for (const LiteralPlace& copy : model->copiesOf(part, position)) {
    const DocumentClass& copyClass = CurrentDocument->classes()[copy.part];
    if (!copyClass.items[copy.position].record.translation.empty()) continue;
    if (KindOf(copyClass, copy.position) == Kind::Technical) continue;
    before.push_back({copy.part, copy.position, {}});
    after.push_back({copy.part, copy.position, translation});
  }
  if (after.empty()) {
    statusBar()->showMessage(QStringLiteral("No untranslated copies to translate"));
    return;
  }
  const std::size_t count = after.size();
  undoStack->push(new TranslationCommand(*model, QStringLiteral("Translate Copies"), std::move(before), std::move(after)));
  statusBar()->showMessage(count == 1 ? QStringLiteral("Translated 1 copy") : QStringLiteral("Translated %1 copies").arg(count));
}
