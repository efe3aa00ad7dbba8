#pragma once

#include <QStyledItemDelegate>

// Draws a literal in one line: green with a green marker once translated, dimmed (yet readable)
// when technical; on the highlight, in a colour that can be read there (the marker alone then
// tells a translated item).
class StringItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

inline const QColor TranslatedColor(0, 128, 0);
