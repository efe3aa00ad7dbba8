#pragma once

#include <QAbstractListModel>
#include <string>

#include "classfile/string_items.h"

// The literals of the open class as the list shows them. Owns the items and their records.
class StringListModel : public QAbstractListModel {
  Q_OBJECT

public:
  // Besides Qt::DisplayRole, the literal's text:
  static constexpr int SourceTextRole = Qt::UserRole + 1;
  static constexpr int TranslationRole = Qt::UserRole + 2;  // editable; empty while untranslated
  static constexpr int TranslatedRole = Qt::UserRole + 3;   // true for a non-empty translation
  static constexpr int PositionRole = Qt::UserRole + 4;     // the literal's position, its side-file key

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = TranslationRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const ItemList& items() const { return list; }
  const StringItem& item(int row) const { return list.at(static_cast<std::size_t>(row)); }

  void setItems(ItemList items);
  void clear();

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
