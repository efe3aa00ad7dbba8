#include "workbench/string_list_model.h"

#include <utility>

#include "workbench/widget_text.h"

int StringListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list.size());
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const StringItem& shown = item(index.row());
  switch (role) {
    case Qt::DisplayRole: return ToWidgetText(shown.text);
    case TranslatedRole: return !shown.record.translation.empty();
    default: return {};
  }
}

void StringListModel::setItems(ItemList items) {
  beginResetModel();
  list = std::move(items);
  endResetModel();
}

void StringListModel::clear() { setItems({}); }

void StringListModel::setTranslation(int row, std::u16string translation) {
  list.at(static_cast<std::size_t>(row)).record.translation = std::move(translation);
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {TranslatedRole});
}

void StringListModel::allChanged() {
  if (list.empty()) return;
  emit dataChanged(index(0), index(rowCount() - 1));
}
