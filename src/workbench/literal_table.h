#pragma once

#include <QAbstractProxyModel>
#include <cstddef>
#include <optional>
#include <vector>

#include "workbench/translation_progress.h"

class LiteralFilter;
class StringListModel;

// The literals the filter shows, as the translator's table lays them out: three columns (the
// text, its translation, its state), and either a header row per class or resource with its
// literals under it, or one flat run of literals. A literal's row gives every role of the list
// model in every column. The filter keeps the document's order, so the literals of one class are
// one run of its rows: a group is found by a binary search per class, never a pass over them all.
class LiteralTable : public QAbstractProxyModel {
  Q_OBJECT

public:
  enum Column { SourceColumn, TranslationColumn, StateColumn, ColumnCount };
  // True for a header row. A header gives its part's index and name as the list model's
  // ClassIndexRole and ClassNameRole do.
  static constexpr int HeaderRole = Qt::UserRole + 40;

  LiteralTable(StringListModel& units, LiteralFilter& filter, QObject* parent = nullptr);

  // Grouped under a header per class, or flat; the rows are laid out anew either way.
  void setGrouped(bool on);
  bool grouped() const { return grouping; }
  bool isHeader(const QModelIndex& index) const;
  // The table's row for the filter's row `shown`, in column 0; invalid when there is none.
  QModelIndex fromFilterRow(int shown) const;
  // The filter's row of a literal's index; -1 for a header or an invalid index.
  int filterRow(const QModelIndex& index) const;
  // The header of the part's group; invalid when ungrouped or when the filter shows none of it.
  QModelIndex headerOf(std::size_t part) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QModelIndex buddy(const QModelIndex& index) const override;
  QModelIndex mapToSource(const QModelIndex& proxy) const override;
  QModelIndex mapFromSource(const QModelIndex& source) const override;

private:
  // One class's literals that the filter shows: its rows first..first+count-1.
  struct Group {
    std::size_t part;
    int first;
    int count;
  };
  // What a persistent index stood for across a change of the filter's rows.
  struct Held {
    bool header;
    int row;  // a literal's row in the list model, or a header's part
    int column;
  };

  void regroup();
  // The first row of the filter from `low` on whose literal is at or after the list model's `row`.
  int firstShownFrom(int row, int low) const;
  int groupOfFilterRow(int shown) const;
  QVariant headerRowData(const Group& group, int role) const;
  const TranslationProgress& progressOf(std::size_t part) const;
  QString stateText(const QModelIndex& literal) const;
  void beforeLayoutChange();
  void afterLayoutChange();
  void filterRowsChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles);
  void unitsChanged(const QModelIndex& first, const QModelIndex& last);
  void beginReset();
  void endReset();

  StringListModel& units;
  LiteralFilter& filter;
  bool grouping = true;
  std::vector<Group> groups;
  std::vector<int> groupOfPart;  // each part's group, or -1
  mutable std::vector<std::optional<TranslationProgress>> progress;  // each part's, once asked for
  std::vector<std::pair<QModelIndex, Held>> held;
};
