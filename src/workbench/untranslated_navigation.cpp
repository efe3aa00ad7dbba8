#include <QStatusBar>

#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"

void TForm1::FindClick() { ListPanel->focusFilter(); }

// The lower pane keeps the focus, ready for the next translation. What was typed is a step of its
// own and the confirmation another, so that Undo takes back the confirmation first.
void TForm1::CommitAndNext() {
  if (!ClassLoaded) return;
  StoreTypedText();
  ConfirmChosen();
  GoUntranslated(1);
}

void TForm1::ConfirmChosen() {
  std::vector<Edit> edits;
  for (const QModelIndex& index : ListPanel->chosenLiterals()) {
    if (!index.data(StringListModel::NeedsReviewRole).toBool()) continue;
    edits.push_back(Edit::ReviewState({static_cast<std::size_t>(index.data(StringListModel::ClassIndexRole).toULongLong()),
                                       static_cast<std::size_t>(index.data(StringListModel::PositionRole).toULongLong())},
                                      Review::Done));
  }
  PushEdits(edits.size() == 1 ? tr("Confirm Translation") : tr("Confirm Translations"),
            std::move(edits));
}

void TForm1::NextUntranslatedClick() { GoUntranslated(1); }

void TForm1::PreviousUntranslatedClick() { GoUntranslated(-1); }

void TForm1::GoUntranslated(int step) {
  if (!ClassLoaded) return;
  StoreTypedText();
  if (ListPanel->chooseToDo(step)) return;
  statusBar()->showMessage(step > 0 ? tr("No untranslated literal or translation to review below")
                                    : tr("No untranslated literal or translation to review above"));
}
