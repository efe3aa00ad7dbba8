#include "workbench/string_list_model.h"

#include <algorithm>

#include "document/document.h"
#include "workbench/widget_text.h"

namespace {
bool Holds(const QAbstractItemModel& model, const QModelIndex& index) {
  return index.isValid() && index.model() == &model && index.row() >= 0 && index.row() < model.rowCount();
}
}  // namespace

int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows; }

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  if (!Holds(*this, index)) return {};
  const Place at = place(index.row());
  const DocumentClass& part = document->classes()[at.part];
  const StringItem& shown = part.items[at.position];
  switch (role) {
    case Qt::DisplayRole:
    case SourceTextRole: return ToWidgetText(shown.text);
    case TranslationRole: return ToWidgetText(shown.record.translation);
    case TranslatedRole: return !shown.record.translation.empty();
    case PositionRole: return static_cast<qulonglong>(at.position);
    case ClassNameRole: return QString::fromStdString(part.name);
    case ClassStartRole: return at.position == 0;
    case SideFileEncodingRole: return static_cast<int>(part.sideFileEncoding);
    default: return {};
  }
}

bool StringListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != TranslationRole || !Holds(*this, index)) return false;
  itemAt(index.row()).record.translation = FromWidgetText(value.toString());
  emit dataChanged(index, index, {TranslationRole, TranslatedRole});
  return true;
}

Qt::ItemFlags StringListModel::flags(const QModelIndex& index) const {
  if (!Holds(*this, index)) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void StringListModel::setDocument(Document* shown) {
  beginResetModel();
  document = shown;
  starts.clear();
  rows = 0;
  if (document) {
    for (const DocumentClass& part : document->classes()) {
      starts.push_back(rows);
      rows += static_cast<int>(part.items.size());
    }
  }
  endResetModel();
}

StringListModel::Place StringListModel::place(int row) const {
  const auto after = std::upper_bound(starts.begin(), starts.end(), row);
  const auto part = static_cast<std::size_t>(after - starts.begin() - 1);
  return {part, static_cast<std::size_t>(row - starts[part])};
}

const StringItem& StringListModel::item(int row) const {
  const Place at = place(row);
  return document->classes().at(at.part).items.at(at.position);
}

StringItem& StringListModel::itemAt(int row) {
  const Place at = place(row);
  return document->classes().at(at.part).items.at(at.position);
}

const DocumentClass& StringListModel::classOf(int row) const { return document->classes().at(place(row).part); }

void StringListModel::allChanged() {
  if (rows == 0) return;
  emit dataChanged(index(0), index(rows - 1));
}
