#pragma once

#include <QAbstractListModel>
#include <string>

#include "classfile/string_items.h"

// The literals of the open class as the list shows them. Owns the items and their records.
class StringListModel : public QAbstractListModel {
  Q_OBJECT

public:
  // True for an item whose translation is not empty.
  static constexpr int TranslatedRole = Qt::UserRole + 1;

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const ItemList& items() const { return list; }
  const StringItem& item(int row) const { return list.at(static_cast<std::size_t>(row)); }

  void setItems(ItemList items);
  void clear();
  void setTranslation(int row, std::u16string translation);

  // Lets `change` work on all the items at once, then redraws them.
  template <class Change>
  auto changeAll(Change&& change) {
    auto result = change(list);
    allChanged();
    return result;
  }

private:
  void allChanged();

  ItemList list;
};
