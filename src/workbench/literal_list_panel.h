#pragma once

#include <QModelIndex>
#include <QWidget>
#include <cstddef>

class LiteralFilter;
class QAction;
class QCheckBox;
class QLineEdit;
class QListView;
class StringListModel;

// The filter field and its switches above the list of literals: what is chosen, what is shown,
// and the way to the next untranslated one. Ctrl+F or the mouse reach the filter, out of the Tab
// round between the list and the lower pane; Escape there clears it, Enter or Down go to the list.
class LiteralListPanel : public QWidget {
  Q_OBJECT

public:
  LiteralListPanel(StringListModel& model, QWidget* parent = nullptr);

  QListView* list() const { return view; }
  QLineEdit* filterEdit() const { return filterText; }
  QCheckBox* untranslatedOnly() const { return untranslated; }
  QCheckBox* hideTechnical() const { return technical; }
  LiteralFilter* filterModel() const { return filter; }

  // The chosen literal as the list shows it: of several chosen, the current one; invalid while
  // none is chosen.
  QModelIndex chosen() const;
  // Makes `shown`, an index of the list's model, the one literal chosen, whatever keys are held.
  void choose(const QModelIndex& shown);
  // Chooses a literal of the document, clearing the filter when it hides it.
  void chooseLiteral(std::size_t part, std::size_t position);
  // Chooses the nearest untranslated literal to translate (neither technical nor debug), in view
  // order, `step` 1 or -1; false when there is none.
  bool chooseUntranslated(int step);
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

  StringListModel& model;
  LiteralFilter* filter;
  QLineEdit* filterText;
  QCheckBox* untranslated;
  QCheckBox* technical;
  QListView* view;
};
