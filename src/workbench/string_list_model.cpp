#include "workbench/string_list_model.h"

#include <utility>

#include "workbench/widget_text.h"

int StringListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list.size());
}

namespace {
bool Holds(const QAbstractItemModel& model, const QModelIndex& index) {
  return index.isValid() && index.model() == &model && index.row() >= 0 && index.row() < model.rowCount();
}
}  // namespace

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  if (!Holds(*this, index)) return {};
  const StringItem& shown = item(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case SourceTextRole: return ToWidgetText(shown.text);
    case TranslationRole: return ToWidgetText(shown.record.translation);
    case TranslatedRole: return !shown.record.translation.empty();
    case PositionRole: return index.row();
    default: return {};
  }
}

bool StringListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != TranslationRole || !Holds(*this, index)) return false;
  list[static_cast<std::size_t>(index.row())].record.translation = FromWidgetText(value.toString());
  emit dataChanged(index, index, {TranslationRole, TranslatedRole});
  return true;
}

Qt::ItemFlags StringListModel::flags(const QModelIndex& index) const {
  if (!Holds(*this, index)) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void StringListModel::setItems(ItemList items) {
  beginResetModel();
  list = std::move(items);
  endResetModel();
}

void StringListModel::clear() { setItems({}); }

void StringListModel::allChanged() {
  if (list.empty()) return;
  emit dataChanged(index(0), index(rowCount() - 1));
}
