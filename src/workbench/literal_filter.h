#pragma once

#include <QSortFilterProxyModel>

// Narrows the list to the literals a translator is looking for. Rows come and go only when the
// filter itself changes: a literal translated under "untranslated only" stays until then, so that
// the row being edited does not vanish.
class LiteralFilter : public QSortFilterProxyModel {
  Q_OBJECT

public:
  struct Criteria {
    QString text;  // in the literal's text or its translation, in any case; empty: any
    bool untranslatedOnly = false;
    bool hideTechnical = false;
  };

  explicit LiteralFilter(QObject* parent = nullptr);

  void setCriteria(Criteria wanted);

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
  Criteria criteria;
};
