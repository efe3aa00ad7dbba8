#include <QStatusBar>

#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"

void TForm1::FindClick() { ListPanel->focusFilter(); }

// The lower pane keeps the focus, ready for the next translation.
void TForm1::CommitAndNext() { GoUntranslated(1); }

void TForm1::NextUntranslatedClick() { GoUntranslated(1); }

void TForm1::PreviousUntranslatedClick() { GoUntranslated(-1); }

void TForm1::GoUntranslated(int step) {
  if (!ClassLoaded) return;
  StoreTypedText();
  if (ListPanel->chooseUntranslated(step)) return;
  statusBar()->showMessage(QStringLiteral("No untranslated literal %1").arg(step > 0 ? QStringLiteral("below") : QStringLiteral("above")));
}
