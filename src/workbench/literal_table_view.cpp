#include "workbench/literal_table_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "workbench/literal_table.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"

LiteralTableView::LiteralTableView(QWidget* parent) : QTreeView(parent) {
  setUniformRowHeights(true);
  setRootIsDecorated(false);
  setIndentation(0);
  setAnimated(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several literals are chosen at once to give them a kind; the panes show the current one.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new StringItemDelegate(this));
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  // The last column follows the table's width by itself; the others the user sets.
  connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
    if (!sharingWidths && section != LiteralTable::StateColumn) widthsGiven = true;
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    closedParts.insert(index.data(StringListModel::ClassIndexRole).toULongLong());
  });
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    closedParts.erase(index.data(StringListModel::ClassIndexRole).toULongLong());
  });
}

void LiteralTableView::setTable(LiteralTable* shown) {
  literals = shown;
  setModel(shown);
  // After the view's own handlers, which forget what was open.
  connect(shown, &QAbstractItemModel::modelReset, this, &LiteralTableView::applyOpenGroups);
  connect(shown, &QAbstractItemModel::layoutChanged, this, &LiteralTableView::applyOpenGroups);
  applyOpenGroups();
}

bool LiteralTableView::isHeader(const QModelIndex& index) const { return literals && literals->isHeader(index); }

QModelIndex LiteralTableView::firstLiteral() const {
  return model() ? nearestLiteral(model()->index(0, 0), false) : QModelIndex();
}

void LiteralTableView::toggle(const QModelIndex& header) {
  const QModelIndex row = header.siblingAtColumn(0);
  setExpanded(row, !isExpanded(row));
}

void LiteralTableView::reveal(const QModelIndex& literal) {
  if (const QModelIndex header = literal.parent(); header.isValid()) expand(header);
}

void LiteralTableView::forgetClosedGroups() { closedParts.clear(); }

bool LiteralTableView::restoreColumns(const QByteArray& state) {
  widthsGiven = !state.isEmpty() && header()->restoreState(state);
  return widthsGiven;
}

void LiteralTableView::applyOpenGroups() {
  if (!literals || !literals->grouped()) return;
  for (int row = 0; row < literals->rowCount(); ++row) {
    const QModelIndex header = literals->index(row, 0);
    setExpanded(header, !closedParts.contains(header.data(StringListModel::ClassIndexRole).toULongLong()));
  }
}

QModelIndex LiteralTableView::nearestLiteral(QModelIndex from, bool upward) const {
  for (; from.isValid(); from = upward ? indexAbove(from) : indexBelow(from)) {
    if (!isHeader(from)) return from;
  }
  return {};
}

// Left and Right keep the tree's own meaning: up to the header, and closing or opening it.
QModelIndex LiteralTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex moved = QTreeView::moveCursor(action, modifiers);
  if (!isHeader(moved) || action == MoveLeft || action == MoveRight) return moved;
  const bool upward = action == MoveUp || action == MovePrevious || action == MovePageUp || action == MoveEnd;
  if (const QModelIndex literal = nearestLiteral(moved, upward); literal.isValid()) return literal;
  // Up from the first literal, or Down from the last: the choice stays.
  if (action == MoveUp || action == MoveDown || action == MovePrevious || action == MoveNext) return currentIndex();
  return nearestLiteral(moved, !upward);
}

// A header spans the table: the delegate draws it across every column at once.
void LiteralTableView::drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const {
  if (!isHeader(index)) {
    QTreeView::drawRow(painter, options, index);
    return;
  }
  QStyleOptionViewItem row = options;
  row.rect = QRect(0, options.rect.top(), viewport()->width(), options.rect.height());
  if (hasFocus() && currentIndex().isValid() && currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0)) {
    row.state |= QStyle::State_HasFocus;
  }
  itemDelegateForIndex(index)->paint(painter, row, index.siblingAtColumn(0));
}

void LiteralTableView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && isHeader(at) && event->position().x() < HeaderArrowWidth(fontMetrics())) {
    toggle(at);
    event->accept();
    return;
  }
  QTreeView::mousePressEvent(event);
}

// The text and its translation share the table's width, leaving a fifth to the state, until the
// user sets the widths.
void LiteralTableView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  if (widthsGiven) return;
  const int width = viewport()->width(), share = width * 2 / 5;
  sharingWidths = true;
  header()->resizeSection(LiteralTable::SourceColumn, share);
  header()->resizeSection(LiteralTable::TranslationColumn, share);
  // The last column stretches only as the table grows: what the others gave up is given it here.
  header()->resizeSection(LiteralTable::StateColumn, std::max(width - 2 * share, header()->minimumSectionSize()));
  sharingWidths = false;
}
