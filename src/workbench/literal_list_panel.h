#pragma once

#include <QModelIndex>
#include <QModelIndexList>
#include <QWidget>
#include <cstddef>

#include "workbench/literal_table_view.h"

class LiteralFilter;
class LiteralTable;
class QAction;
class QCheckBox;
class QLineEdit;
class StringListModel;

// The filter field and its switches above the translator's table: what is chosen, what is shown,
// and the way to the next literal to work on. Ctrl+F or the mouse reach the filter, out of the Tab
// round between the table and the lower pane; Escape there clears it, Enter or Down go to the table.
class LiteralListPanel : public QWidget {
  Q_OBJECT

public:
  LiteralListPanel(StringListModel& model, QWidget* parent = nullptr);

  LiteralTableView* list() const { return view; }
  LiteralTable* table() const { return rows; }
  QLineEdit* filterEdit() const { return filterText; }
  QCheckBox* untranslatedOnly() const { return untranslated; }
  QCheckBox* hideTechnical() const { return technical; }
  LiteralFilter* filterModel() const { return filter; }

  // The chosen literal as the table shows it, in its first column: of several chosen, the current
  // one; invalid while none is chosen.
  QModelIndex chosen() const;
  // Every literal chosen, in the order chosen, each in its first column.
  QModelIndexList chosenLiterals() const;
  // Makes `shown`, an index of the table, the one literal chosen, whatever keys are held.
  void choose(const QModelIndex& shown);
  // Chooses a literal of the document, clearing the filter when it hides it.
  void chooseLiteral(std::size_t part, std::size_t position);
  // Chooses the nearest literal still to work on (untranslated, or its translation to review) that
  // is to be translated (neither technical nor debug), in view order, `step` 1 or -1, opening its
  // group if closed; false when there is none.
  bool chooseToDo(int step);
  // Groups the table under a header per class, or not; the chosen literal stays chosen.
  void setGrouped(bool on);
  // Shows every literal: a new document starts unfiltered.
  void clearFilter();
  void focusFilter();

signals:
  // The filter is about to change which literals are shown: what is being typed is to be kept.
  void filterChanging();
  // Another literal is chosen, or the chosen one was clicked again.
  void chosenChanged();
  // Enter or a double click on a literal: on to its translation.
  void activated();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void applyFilter();
  bool listKeyPress(int key);
  bool filterKeyPress(int key);
  void chooseFirst();

  StringListModel& model;
  LiteralFilter* filter;
  LiteralTable* rows;
  QLineEdit* filterText;
  QCheckBox* untranslated;
  QCheckBox* technical;
  LiteralTableView* view;
};
