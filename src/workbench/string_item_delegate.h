#pragma once

#include <QStyledItemDelegate>

// Draws a row of the translator's table, a cell at a time: the literal's text, green with a green
// marker once translated (in the review colour while its translation needs review); its
// translation, or a muted dash, with a translation too long for a game's screen in the warning
// colour and its length ratio at the right; its state in words. Line breaks, tabs and edge spaces
// are made visible; a technical or debug literal is dimmed (yet readable); on the highlight all
// takes a colour that can be read there (the marker, the words and the ratio then tell what colour
// would). A header row is drawn across the table: its arrow, open or closed, and its text.
class StringItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

inline const QColor TranslatedColor(0, 128, 0);
inline const QColor TooLongColor(192, 72, 0);
inline const QColor ReviewColor(112, 64, 176);

class QFontMetrics;
// The room at a header's left that its arrow takes: a click there opens or closes it.
int HeaderArrowWidth(const QFontMetrics& metrics);
