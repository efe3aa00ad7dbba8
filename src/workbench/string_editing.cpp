#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QStatusBar>
#include <QTextDocument>
#include <QUndoStack>

#include <algorithm>

#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"
#include "workbench/translation_undo.h"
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

// What the side file will give back in place of what was typed, said in the status bar.
QString ReadBackWarning(const std::vector<CharacterChange>& changes) {
  QStringList said;
  const auto tell = [&](CharacterChange::Kind kind, const QString& text) {
    if (std::any_of(changes.begin(), changes.end(), [kind](const CharacterChange& c) { return c.kind == kind; })) {
      said << text;
    }
  };
  tell(CharacterChange::Kind::NotInCodePage, QStringLiteral("characters Windows-1251 lacks will read back as ?"));
  tell(CharacterChange::Kind::ReadAsLineBreak, QStringLiteral("\u2116 will read back as a line break"));
  tell(CharacterChange::Kind::ReadAsCarriageReturn, QStringLiteral("~ will read back as a line break"));
  tell(CharacterChange::Kind::ReadAsSpace, QStringLiteral("_ at either end will read back as a space"));
  if (said.isEmpty()) return {};
  return QStringLiteral("In the Windows-1251 side file: ") + said.join(QStringLiteral("; "));
}
}  // namespace

// The chosen literal as the list shows it: of several chosen, the current one; invalid while none
// is chosen.
QModelIndex TForm1::chosenIndex() const {
  const QModelIndex current = ListBox1->currentIndex();
  if (current.isValid() && ListBox1->selectionModel()->isSelected(current)) return current;
  const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? QModelIndex() : selected.constFirst();
}

void TForm1::Choose(const QModelIndex& shown) {
  ListBox1->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
  ListBox1->scrollTo(shown);
}

// The lower pane takes typing only while a literal is chosen: text typed for no literal would be lost.
void TForm1::ListBox1Click() {
  const QModelIndex chosen = chosenIndex();
  Memo2->setEnabled(ClassLoaded && chosen.isValid());
  ShowChosenPlace();
  if (!chosen.isValid()) return;
  Memo1->setPlainText(chosen.data(StringListModel::SourceTextRole).toString());
  Memo2->setPlainText(chosen.data(StringListModel::TranslationRole).toString());
}

// Which class the chosen literal is in, and its position there: its key in the side file.
void TForm1::ShowChosenPlace() {
  ShowProgress();
  const QModelIndex chosen = chosenIndex();
  if (!ClassLoaded || !chosen.isValid()) {
    PlaceLabel->clear();
    return;
  }
  QString place = chosen.data(StringListModel::ClassNameRole).toString() + QStringLiteral(": ") +
                  QString::number(chosen.data(StringListModel::PositionRole).toULongLong());
  if (const int others = chosen.data(StringListModel::CopiesRole).toInt(); others > 0) {
    place += QStringLiteral(" · ") + AlsoIn(others);
  }
  PlaceLabel->setText(place);
}

void TForm1::ClearPanes() {
  Memo1->setPlainText(QString());
  Memo2->setPlainText(QString());
  Memo2->setEnabled(ClassLoaded && chosenIndex().isValid());
  ShowChosenPlace();
}

// With nothing chosen yet, Enter and the arrow keys choose the first literal, as in any native list.
bool TForm1::ListBox1KeyPress(int key) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (ClassLoaded && !chosenIndex().isValid() && (enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
    Choose(ListBox1->model()->index(0, 0));
    if (!enter) return true;
  }
  if (!enter) return false;
  Memo2->setFocus(Qt::OtherFocusReason);
  return true;
}

void TForm1::ListBox1DblClick() { Memo2->setFocus(Qt::OtherFocusReason); }

void TForm1::Memo2Exit() {
  if (!ClassLoaded || !chosenIndex().isValid()) return;
  StorePaneText();
  ClearPanes();
}

// What the pane shows is what a save or a close works with, even while the caret is still in it.
void TForm1::StoreTypedText() {
  if (Memo2->document()->isModified()) StorePaneText();
}

// A translation that only differs in how the pane writes line breaks is kept as it was stored,
// so that choosing an item and leaving it untouched changes nothing.
void TForm1::StorePaneText() {
  const QModelIndex chosen = chosenIndex();
  if (!ClassLoaded || !chosen.isValid()) return;
  std::u16string text = FromWidgetText(Memo2->text());
  const auto encoding = static_cast<SideFileEncoding>(chosen.data(StringListModel::SideFileEncodingRole).toInt());
  Memo2->document()->setModified(false);
  const QString warning = ReadBackWarning(PreviewReadBack(text, encoding).changes);
  if (warning.isEmpty()) {
    statusBar()->clearMessage();
  } else {
    statusBar()->showMessage(warning);
  }
  const QString stored = chosen.data(StringListModel::TranslationRole).toString();
  if (text == AsPaneGivesBack(FromWidgetText(stored))) return;
  undoStack->push(new TranslationCommand(*model, chosen.data(StringListModel::ClassIndexRole).toULongLong(),
                                         chosen.data(StringListModel::PositionRole).toULongLong(), stored,
                                         ToWidgetText(text)));
}

// A translation still being typed is stored first: it is the latest change, and the first undone.
void TForm1::UndoClick() {
  StoreTypedText();
  undoStack->undo();
  ListBox1Click();
}

void TForm1::RedoClick() {
  StoreTypedText();
  undoStack->redo();
  ListBox1Click();
}

void TForm1::MarkSaved() {
  undoStack->setClean();
  SetModified(false);
}
