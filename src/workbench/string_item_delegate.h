#pragma once

#include <QStyledItemDelegate>

// Draws a literal in one line: green once translated, white on the highlight when it is selected
// but the list has no focus (the translation being edited is then in the lower pane).
class StringItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

inline const QColor TranslatedColor(0, 128, 0);
