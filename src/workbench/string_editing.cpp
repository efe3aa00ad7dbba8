#include <QLabel>
#include <QStatusBar>
#include <QUndoStack>

#include "sidefile/side_file_format.h"
#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_editor.h"
#include "workbench/translation_pane.h"
#include "workbench/translation_undo.h"
#include "workbench/widget_text.h"

QModelIndex TForm1::chosenIndex() const { return ListPanel->chosen(); }

void TForm1::ListBox1Click() {
  ShowChosenPlace();
  const QModelIndex chosen = chosenIndex();
  if (!ClassLoaded || !chosen.isValid()) {
    Panel1->showNothing();
    return;
  }
  const UnitPlace place{static_cast<std::size_t>(chosen.data(StringListModel::ClassIndexRole).toULongLong()),
                        static_cast<std::size_t>(chosen.data(StringListModel::PositionRole).toULongLong())};
  const bool editable = chosen.data(StringListModel::ReadOnlyReasonRole).toString().isEmpty();
  Panel1->showUnit(place, chosen.data(StringListModel::SourceTextRole).toString(),
                   chosen.data(StringListModel::TranslationRole).toString(), editable);
  ShowSuggestions(place, editable);
  ShowFontPreview();
  if (const QString lacking = chosen.data(StringListModel::FontLacksRole).toString(); !lacking.isEmpty()) {
    statusBar()->showMessage(FontWarning(lacking));
  }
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
  if (const QString reason = chosen.data(StringListModel::ReadOnlyReasonRole).toString(); !reason.isEmpty()) {
    place += QStringLiteral(" · ") + tr("read-only: %1").arg(reason);
  }
  if (const QString budget = chosen.data(StringListModel::ByteBudgetRole).toString(); !budget.isEmpty()) {
    place += QStringLiteral(" · ") + tr("in place: %1").arg(budget);
  }
  const UnitPlace at{static_cast<std::size_t>(chosen.data(StringListModel::ClassIndexRole).toULongLong()),
                     static_cast<std::size_t>(chosen.data(StringListModel::PositionRole).toULongLong())};
  PlaceLabel->setText(place + LanguagesOfPlace(at));
}

void TForm1::ListBox1DblClick() {
  if (chosenIndex().isValid()) Memo2->setFocus(Qt::OtherFocusReason);
}

// Whatever changed the chosen literal (an undo, its copies, an import), the panes show it now.
void TForm1::ItemsChanged(const QModelIndex& first, const QModelIndex& last) {
  ShowProgress();
  const std::optional<UnitPlace> shown = Panel1->shownPlace();
  if (!shown) return;
  const QModelIndex at = model->indexOf(shown->part, shown->position);
  if (at.row() >= first.row() && at.row() <= last.row()) ListBox1Click();
}

void TForm1::StoreTypedText() { Panel1->flush(); }

// The side file gives back what went into the game: one that cannot hold the translation in
// Windows-1251 is saved in UTF-8, which the user should know of. What was said of an earlier
// translation is no longer so of this one.
void TForm1::TranslationEdited(UnitPlace place, const QString& text) {
  if (!CurrentDocument || !CurrentDocument->unit(place)) return;
  const std::u16string translation = FromWidgetText(text);
  PushEdits(tr("Translation"), {Edit::Translation(place, translation)});
  const DocumentPart& part = CurrentDocument->parts()[place.part];
  if (part.sideFile && part.sideFileEncoding == SideFileEncoding::Windows1251 &&
      !PreviewReadBack(translation, SideFileEncoding::Windows1251).changes.empty()) {
    statusBar()->showMessage(tr("Windows-1251 cannot hold this translation as typed: the side file of %1 "
                                "will be saved in UTF-8")
                                 .arg(QString::fromStdString(part.name)));
  } else if (const QString lacking = model->indexOf(place.part, place.position).data(StringListModel::FontLacksRole).toString();
             !lacking.isEmpty()) {
    statusBar()->showMessage(FontWarning(lacking));
  } else {
    statusBar()->clearMessage();
  }
}

void TForm1::PushEdits(const QString& name, std::vector<Edit> edits) {
  if (edits.empty()) return;
  undoStack->push(new EditCommand(*model, name, std::move(edits)));
}

// A translation still being typed is stored first: it is the latest change, and the first undone.
// A font's map undone or redone changes what the game's font draws.
void TForm1::UndoClick() {
  StoreTypedText();
  const bool fontMap = undoStack->undoText() == tr("Add Letters");
  undoStack->undo();
  if (fontMap) LoadGameFonts();
}

void TForm1::RedoClick() {
  StoreTypedText();
  const bool fontMap = undoStack->redoText() == tr("Add Letters");
  undoStack->redo();
  if (fontMap) LoadGameFonts();
}

void TForm1::MarkSaved() {
  undoStack->setClean();
  ShowModified();
}
