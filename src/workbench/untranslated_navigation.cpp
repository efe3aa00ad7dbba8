#include <QListView>
#include <QStatusBar>

#include "analysis/kind.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
bool WantsTranslation(const QModelIndex& index) {
  return !index.data(StringListModel::TranslatedRole).toBool() &&
         index.data(StringListModel::KindRole).toInt() != static_cast<int>(Kind::Technical);
}
}  // namespace

// The lower pane keeps the focus, ready for the next translation.
void TForm1::CommitAndNext() {
  StorePaneText();
  GoUntranslated(1);
}

void TForm1::NextUntranslatedClick() { GoUntranslated(1); }

void TForm1::PreviousUntranslatedClick() { GoUntranslated(-1); }

void TForm1::GoUntranslated(int step) {
  if (!ClassLoaded) return;
  StoreTypedText();
  const QAbstractItemModel* shown = ListBox1->model();
  const QModelIndex chosen = chosenIndex();
  int row = chosen.isValid() ? chosen.row() : (step > 0 ? -1 : shown->rowCount());
  for (row += step; row >= 0 && row < shown->rowCount(); row += step) {
    const QModelIndex candidate = shown->index(row, 0);
    if (!WantsTranslation(candidate)) continue;
    Choose(candidate);
    return;
  }
  statusBar()->showMessage(QStringLiteral("No untranslated literal %1").arg(step > 0 ? QStringLiteral("below") : QStringLiteral("above")));
}
