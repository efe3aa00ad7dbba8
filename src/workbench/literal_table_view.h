#pragma once

#include <QTreeView>
#include <cstddef>
#include <set>

class LiteralTable;

// The translator's table: a row per literal, under a header row per class that spans the table
// and opens and closes (Enter, a double click, a click on its arrow, Left and Right). Headers are
// never chosen: the keys that move from row to row pass over them. Which classes are closed is
// kept by class, through filtering and regrouping, until another document is shown.
class LiteralTableView : public QTreeView {
  Q_OBJECT

public:
  explicit LiteralTableView(QWidget* parent = nullptr);

  void setTable(LiteralTable* shown);
  LiteralTable* table() const { return literals; }
  bool isHeader(const QModelIndex& index) const;
  // The first literal in view from the top, passing over headers and closed groups.
  QModelIndex firstLiteral() const;
  // Opens or closes a header.
  void toggle(const QModelIndex& header);
  // Opens the group a literal is under, so that it can be shown.
  void reveal(const QModelIndex& literal);
  // Every group open again, from the next layout on: another document is shown.
  void forgetClosedGroups();
  // Column widths as saved by QHeaderView::saveState; false when `state` cannot be used, and then
  // the widths are shared out the first time the table is laid out.
  bool restoreColumns(const QByteArray& state);

protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void applyOpenGroups();
  QModelIndex nearestLiteral(QModelIndex from, bool upward) const;

  LiteralTable* literals = nullptr;
  std::set<std::size_t> closedParts;
  bool widthsGiven = false;  // restored, or set by the user
  bool sharingWidths = false;
};
