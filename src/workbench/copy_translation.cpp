#include <QStatusBar>

#include "workbench/main_window.h"
#include "workbench/program_language.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

// A copy the user has translated otherwise keeps its translation; a technical one is never
// touched, as the game may look it up by its text. A debug copy takes the translation: no player
// sees it, so it can do no harm, and should the kind found be wrong the text is already done.
void TForm1::TranslateCopiesClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const QModelIndex chosen = chosenIndex();
  if (!chosen.isValid()) return;
  const std::u16string translation = FromWidgetText(chosen.data(StringListModel::TranslationRole).toString());
  if (translation.empty()) {
    statusBar()->showMessage(tr("The chosen literal has no translation to give its copies"));
    return;
  }
  const auto part = static_cast<std::size_t>(chosen.data(StringListModel::ClassIndexRole).toULongLong());
  const auto position = static_cast<std::size_t>(chosen.data(StringListModel::PositionRole).toULongLong());
  std::vector<Edit> edits;
  for (const LiteralPlace& copy : model->copiesOf(part, position)) {
    const TextUnit& unit = *CurrentDocument->unit({copy.part, copy.position});
    if (unit.translated() || unit.kind() == Kind::Technical) continue;
    edits.push_back(Edit::Translation({copy.part, copy.position}, translation));
  }
  if (edits.empty()) {
    statusBar()->showMessage(tr("No untranslated copies to translate"));
    return;
  }
  const std::size_t count = edits.size();
  PushEdits(tr("Translate Copies"), std::move(edits));
  statusBar()->showMessage(count == 1 ? tr("Translated 1 copy") : tr("Translated %n copies", nullptr, PluralCount(count)));
}
