/*
 * Maps the filter's flat run of rows into the table's tree. Ungrouped, the filter's row n is the
 * table's top-level row n. Grouped, regroup cuts the filter's rows into one run per part, and each
 * run becomes a header row with its literals as children. An index's internal id says which kind
 * of row it is: TopLevel for a top-level row, or the group's index plus one for a literal. Every
 * change of the filter's rows resets the table or lays it out anew, and either one calls regroup.
 * Header rows count progress per part, cached until the list model changes that part's units.
 */
#include "workbench/literal_table.h"

#include <algorithm>

#include "document/document.h"
#include "workbench/literal_filter.h"
#include "workbench/string_list_model.h"

namespace {
// The internal id of a top-level row; a literal under a header holds its group's index plus one.
constexpr quintptr TopLevel = 0;
}  // namespace

LiteralTable::LiteralTable(StringListModel& units, LiteralFilter& filter, QObject* parent)
    : QAbstractProxyModel(parent), units(units), filter(filter) {
  // Only the base class's setSourceModel is called here, and the filter's row, layout and data
  // signals are connected by hand below.
  QAbstractProxyModel::setSourceModel(&filter);
  connect(&filter, &QAbstractItemModel::modelAboutToBeReset, this, &LiteralTable::beginReset);
  connect(&filter, &QAbstractItemModel::modelReset, this, &LiteralTable::endReset);
  connect(&filter, &QAbstractItemModel::layoutAboutToBeChanged, this, &LiteralTable::beforeLayoutChange);
  connect(&filter, &QAbstractItemModel::layoutChanged, this, &LiteralTable::afterLayoutChange);
  // The list model only ever resets; rows the filter adds or takes away lay the table out anew.
  for (const auto aboutTo : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved}) {
    // Each aboutTo signal opens a reset that the matching done signal closes through endReset,
    // which regroups in between.
    connect(&filter, aboutTo, this, &LiteralTable::beginReset);
  }
  for (const auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(&filter, done, this, &LiteralTable::endReset);
  }
  connect(&filter, &QAbstractItemModel::dataChanged, this, &LiteralTable::filterRowsChanged);
  // A literal the filter hides still counts in its header's progress.
  connect(&units, &QAbstractItemModel::dataChanged, this, &LiteralTable::unitsChanged);
  // The cached progress is dropped before the list model resets, since the parts may differ
  // afterwards; progressOf recounts on demand.
  connect(&units, &QAbstractItemModel::modelAboutToBeReset, this, [this] { progress.clear(); });
  // Grouping starts on, so the groups are built now; regroup leaves them empty while the list
  // model shows no document.
  regroup();
}

void LiteralTable::setGrouped(bool on) {
  // Asking for the current state does nothing, which keeps the view's open groups and its
  // selection.
  if (on == grouping) return;
  beginResetModel();
  grouping = on;
  regroup();
  endResetModel();
}

bool LiteralTable::isHeader(const QModelIndex& index) const {
  // The model check keeps the filter's or the list model's indexes, whose internal id may also be
  // 0, from passing for headers. Ungrouped, no row is a header, although every row has id
  // TopLevel.
  return grouping && index.isValid() && index.model() == this && index.internalId() == TopLevel;
}

QModelIndex LiteralTable::fromFilterRow(int shown) const { return mapFromSource(filter.index(shown, 0)); }

int LiteralTable::filterRow(const QModelIndex& index) const {
  const QModelIndex source = mapToSource(index);
  return source.isValid() ? source.row() : -1;
}

QModelIndex LiteralTable::headerOf(std::size_t part) const {
  if (!grouping || part >= groupOfPart.size() || groupOfPart[part] < 0) return {};
  return createIndex(groupOfPart[part], 0, TopLevel);
}

QModelIndex LiteralTable::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= ColumnCount) return {};
  if (!parent.isValid()) return row < rowCount() ? createIndex(row, column, TopLevel) : QModelIndex();
  if (!isHeader(parent) || parent.column() != 0) return {};
  const auto group = static_cast<std::size_t>(parent.row());
  // Children carry group plus one, because 0 is taken by TopLevel. A literal under group 2 has id
  // 3.
  return row < groups[group].count ? createIndex(row, column, group + 1) : QModelIndex();
}

QModelIndex LiteralTable::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == TopLevel) return {};
  // Undoes the plus one: id 3 gives header row 2 in column 0.
  return createIndex(static_cast<int>(child.internalId() - 1), 0, TopLevel);
}

QModelIndex LiteralTable::sibling(int row, int column, const QModelIndex& index) const {
  if (!index.isValid()) return {};
  // The base class would go through the filter, where a header has no row and every literal maps
  // back to column 0; the same row in another column needs only the same id.
  if (row == index.row() && column >= 0 && column < ColumnCount) return createIndex(row, column, index.internalId());
  return QAbstractProxyModel::sibling(row, column, index);
}

int LiteralTable::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return grouping ? static_cast<int>(groups.size()) : filter.rowCount();
  return isHeader(parent) && parent.column() == 0 ? groups[static_cast<std::size_t>(parent.row())].count : 0;
}

int LiteralTable::columnCount(const QModelIndex&) const { return ColumnCount; }

bool LiteralTable::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

// Every column of a literal maps to the filter's column 0. Under a group whose first row is 5,
// child row 2 is filter row 7.
QModelIndex LiteralTable::mapToSource(const QModelIndex& proxy) const {
  if (!proxy.isValid() || isHeader(proxy)) return {};
  const int shown = proxy.internalId() == TopLevel ? proxy.row()
                                                   : groups[proxy.internalId() - 1].first + proxy.row();
  return filter.index(shown, 0);
}

QModelIndex LiteralTable::mapFromSource(const QModelIndex& source) const {
  if (!source.isValid() || source.model() != &filter) return {};
  // The filter's column is dropped: the result is always column 0, and callers move to other
  // columns with siblingAtColumn.
  if (!grouping) return createIndex(source.row(), 0, TopLevel);
  const int group = groupOfFilterRow(source.row());
  if (group < 0) return {};
  // Filter row 7 in a group starting at 5 becomes row 2 under that group's header.
  return createIndex(source.row() - groups[static_cast<std::size_t>(group)].first, 0, static_cast<quintptr>(group) + 1);
}

QVariant LiteralTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this) return {};
  if (isHeader(index)) return headerRowData(groups[static_cast<std::size_t>(index.row())], role);
  if (role == HeaderRole) return false;
  const QModelIndex literal = mapToSource(index);
  // Roles other than display pass to the literal's column 0, so every column answers every role of
  // the list model.
  if (role != Qt::DisplayRole) return literal.data(role);
  switch (index.column()) {
    case TranslationColumn: return literal.data(StringListModel::TranslationRole);
    case StateColumn: return stateText(literal);
    default: return literal.data(StringListModel::SourceTextRole);
  }
}

QVariant LiteralTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case SourceColumn: return tr("Text");
    case TranslationColumn: return tr("Translation");
    case StateColumn: return tr("State");
    default: return {};
  }
}

// A header is no literal: it cannot be chosen, only opened and closed. The view asks for every
// row's flags each time it lays the table out, so a literal's are known without asking the filter.
Qt::ItemFlags LiteralTable::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (isHeader(index)) return Qt::ItemIsEnabled;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// The base class maps through the source, which would move the buddy to column 0.
QModelIndex LiteralTable::buddy(const QModelIndex& index) const { return index; }

QString LiteralTable::stateText(const QModelIndex& literal) const {
  return StateWord(literal.data(StringListModel::TranslatedRole).toBool(),
                   literal.data(StringListModel::NeedsReviewRole).toBool());
}

// "a.class — 12/20", and how many of those are still to review.
QVariant LiteralTable::headerRowData(const Group& group, int role) const {
  const DocumentPart& part = units.shownDocument()->parts()[group.part];
  switch (role) {
    case HeaderRole: return true;
    case StringListModel::ClassIndexRole: return static_cast<qulonglong>(group.part);
    case StringListModel::ClassNameRole: return QString::fromStdString(part.name);
    case Qt::DisplayRole: {
      const TranslationProgress& counted = progressOf(group.part);
      QString said = QString::fromStdString(part.name) +
                     QStringLiteral(" \u2014 %1/%2").arg(counted.translated()).arg(counted.translatable());
      if (counted.toReview > 0) said += QStringLiteral(", ") + tr("%1 to review").arg(counted.toReview);
      return said;
    }
    default: return {};
  }
}

const TranslationProgress& LiteralTable::progressOf(std::size_t part) const {
  // The cache is sized to the shown document's parts on the first request after a clear; each
  // entry is counted the first time it is asked for.
  if (progress.size() <= part) progress.resize(units.shownDocument()->parts().size());
  std::optional<TranslationProgress>& counted = progress[part];
  if (!counted) counted = ClassProgress(units.shownDocument()->parts()[part]);
  return *counted;
}

// A binary search over the filter's rows from low upward. It relies on the filter's list-model
// rows rising with its own rows. With list-model rows 0, 3, 4, 9, 12, row 5 and low 0 give filter
// row 3.
int LiteralTable::firstShownFrom(int row, int low) const {
  int high = filter.rowCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (filter.mapToSource(filter.index(middle, 0)).row() < row) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void LiteralTable::regroup() {
  groups.clear();
  groupOfPart.clear();
  // The groups stay empty when ungrouped or with no document, which leaves every header lookup
  // invalid.
  if (!grouping || !units.shownDocument()) return;
  const std::span<const int> starts = units.partStarts();
  groupOfPart.assign(starts.size(), -1);
  const int shown = filter.rowCount();
  int first = 0;
  for (std::size_t part = 0; part < starts.size() && first < shown; ++part) {
    // A part's run ends where the next part's first shown literal is. With starts {0, 10, 25} and
    // shown list-model rows {2, 4, 12, 30}, the groups are {part 0, first 0, count 2}, {1, 2, 1}
    // and {2, 3, 1}.
    const int end = part + 1 < starts.size() ? firstShownFrom(starts[part + 1], first) : shown;
    // A part with nothing shown gets no header and keeps -1. Parts after the last shown row are
    // never visited and keep -1 too.
    if (end == first) continue;
    groupOfPart[part] = static_cast<int>(groups.size());
    groups.push_back({part, first, end - first});
    first = end;
  }
}

int LiteralTable::groupOfFilterRow(int shown) const {
  const auto after =
      std::upper_bound(groups.begin(), groups.end(), shown, [](int row, const Group& group) { return row < group.first; });
  if (after == groups.begin()) return -1;
  const auto group = std::prev(after);
  return shown < group->first + group->count ? static_cast<int>(group - groups.begin()) : -1;
}

// The persistent indexes (the choice, the current row, the groups opened) follow their literals
// and headers through the filter's change, by the literal's row in the list model and the
// header's part, which the change leaves as they are.
void LiteralTable::beforeLayoutChange() {
  // The base signal comes first, and what each persistent index stands for is read now, while the
  // groups and the filter still hold the old layout.
  emit layoutAboutToBeChanged();
  held.clear();
  for (const QModelIndex& index : persistentIndexList()) {
    if (isHeader(index)) {
      held.push_back({index, {true, static_cast<int>(groups[static_cast<std::size_t>(index.row())].part), index.column()}});
    } else {
      held.push_back({index, {false, filter.mapToSource(mapToSource(index)).row(), index.column()}});
    }
  }
}

void LiteralTable::afterLayoutChange() {
  // The groups are rebuilt before mapping, so the new indexes follow the new layout. An index
  // whose literal or part the filter now hides becomes invalid.
  regroup();
  QModelIndexList from, to;
  for (const auto& [index, was] : held) {
    from << index;
    const QModelIndex now = was.header ? headerOf(static_cast<std::size_t>(was.row))
                                       : mapFromSource(filter.mapFromSource(units.index(was.row)));
    // headerOf and mapFromSource give column 0, so the held column is put back.
    to << (now.isValid() ? now.siblingAtColumn(was.column) : QModelIndex());
  }
  held.clear();
  changePersistentIndexList(from, to);
  emit layoutChanged();
}

// Rows of the filter in a run may lie under several headers: each header's part of it is told.
void LiteralTable::filterRowsChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
  if (!grouping) {
    emit dataChanged(index(first.row(), 0), index(last.row(), ColumnCount - 1), roles);
    return;
  }
  // A run is split at group ends. Rows 1 to 3 over groups {0, 2}, {2, 1}, {3, 1} give three
  // signals: row 1 under the first header, then row 0 under each of the other two.
  for (int row = first.row(); row <= last.row();) {
    const int group = groupOfFilterRow(row);
    if (group < 0) {
      ++row;
      continue;
    }
    const Group& run = groups[static_cast<std::size_t>(group)];
    const int end = std::min(last.row() + 1, run.first + run.count);
    const QModelIndex header = createIndex(group, 0, TopLevel);
    emit dataChanged(index(row - run.first, 0, header), index(end - 1 - run.first, ColumnCount - 1, header), roles);
    row = end;
  }
}

void LiteralTable::unitsChanged(const QModelIndex& first, const QModelIndex& last) {
  // Every part from the first row's to the last row's loses its cached count, and its header row
  // is repainted across all columns. A part past the cache's size has nothing cached to drop.
  const std::size_t from = units.placeOf(first.row()).part, to = units.placeOf(last.row()).part;
  for (std::size_t part = from; part <= to; ++part) {
    if (part < progress.size()) progress[part].reset();
    if (const QModelIndex header = headerOf(part); header.isValid()) emit dataChanged(header, header.siblingAtColumn(ColumnCount - 1));
  }
}

void LiteralTable::beginReset() { beginResetModel(); }

void LiteralTable::endReset() {
  // The groups are rebuilt before the reset ends, so the view sees the new rows when it rebuilds.
  regroup();
  endResetModel();
}
