#pragma once

#include <QStyledItemDelegate>

// Draws a literal in two lines, its text and under it its translation, with line breaks, tabs and
// edge spaces made visible: the text green with a green marker once translated, dimmed (yet
// readable) when technical; a translation too long for a game's screen in the warning colour with
// its length ratio at the right; on the highlight, in a colour that can be read there (the marker
// and the ratio then tell what colour would).
class StringItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

inline const QColor TranslatedColor(0, 128, 0);
inline const QColor TooLongColor(192, 72, 0);
