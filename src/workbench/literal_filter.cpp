#include "workbench/literal_filter.h"

#include <utility>

#include "analysis/kind.h"
#include "workbench/string_list_model.h"

LiteralFilter::LiteralFilter(QObject* parent) : QSortFilterProxyModel(parent) { setDynamicSortFilter(false); }

void LiteralFilter::setCriteria(Criteria wanted) {
  criteria = std::move(wanted);
  invalidateFilter();
}

bool LiteralFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
  if (criteria.untranslatedOnly && row.data(StringListModel::TranslatedRole).toBool()) return false;
  if (criteria.hideTechnical && row.data(StringListModel::KindRole).toInt() == static_cast<int>(Kind::Technical)) return false;
  if (criteria.text.isEmpty()) return true;
  return row.data(StringListModel::SourceTextRole).toString().contains(criteria.text, Qt::CaseInsensitive) ||
         row.data(StringListModel::TranslationRole).toString().contains(criteria.text, Qt::CaseInsensitive);
}
