#include <QItemSelectionModel>
#include <QListView>
#include <QStatusBar>
#include <QTextDocument>

#include <algorithm>

#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"
#include "workbench/widget_text.h"

namespace {
// The pane gives every line break back as LF, also one that was stored as CR LF or a lone CR.
std::u16string AsPaneGivesBack(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      result += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != u'\n') {
      result += u'\n';
    }
  }
  return result;
}
}  // namespace

int TForm1::selectedRow() const {
  const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void TForm1::ListBox1Click() {
  const int row = selectedRow();
  if (row < 0) return;
  const StringItem& chosen = model->item(row);
  Memo1->setPlainText(ToWidgetText(chosen.text));
  Memo2->setPlainText(ToWidgetText(chosen.record.translation));
}

bool TForm1::ListBox1KeyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  Memo2->setFocus(Qt::OtherFocusReason);
  return true;
}

void TForm1::ListBox1DblClick() { Memo2->setFocus(Qt::OtherFocusReason); }

void TForm1::Memo2Exit() {
  if (!ClassLoaded || selectedRow() < 0) return;
  StorePaneText();
  Memo1->setPlainText(QString());
  Memo2->setPlainText(QString());
}

// A translation that only differs in how the pane writes line breaks is kept as it was stored,
// so that choosing an item and leaving it untouched changes nothing.
void TForm1::StorePaneText() {
  const int row = selectedRow();
  if (!ClassLoaded || row < 0) return;
  std::u16string text = FromWidgetText(Memo2->text());
  const std::vector<CharacterChange> changes = PreviewReadBack(text, SideEncoding).changes;
  const bool lossy = std::any_of(changes.begin(), changes.end(), [](const CharacterChange& change) {
    return change.kind == CharacterChange::Kind::NotInCodePage;
  });
  Memo2->document()->setModified(false);
  if (lossy) {
    statusBar()->showMessage(QStringLiteral("Some characters cannot be stored in the Windows-1251 side file and will read back as ?"));
  } else {
    statusBar()->clearMessage();
  }
  if (text == AsPaneGivesBack(model->item(row).record.translation)) return;
  Modified = true;
  model->setTranslation(row, std::move(text));
}
