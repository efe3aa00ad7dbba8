#include "workbench/string_item_delegate.h"

#include <QApplication>
#include <QPainter>

#include "workbench/string_list_model.h"

namespace {
constexpr int TextMargin = 2;

QPalette::ColorGroup Group(const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

QColor TextColor(const QStyleOptionViewItem& option, bool translated) {
  const bool selected = option.state & QStyle::State_Selected;
  if (selected && !(option.state & QStyle::State_HasFocus)) return Qt::white;
  if (translated) return TranslatedColor;
  return option.palette.color(Group(option), selected ? QPalette::HighlightedText : QPalette::Text);
}

// Line breaks inside a literal would otherwise start a second line in a one-line row.
QString OneLine(QString text) {
  for (QChar& c : text)
    if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
  return text;
}

void DrawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option) {
  QStyleOptionFocusRect frame;
  frame.QStyleOption::operator=(option);
  frame.backgroundColor = option.palette.color(Group(option), QPalette::Highlight);
  const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, option.widget);
}
}  // namespace

void StringItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(option.rect, option.palette.brush(Group(option), selected ? QPalette::Highlight : QPalette::Base));
  painter->setFont(option.font);
  painter->setPen(TextColor(option, index.data(StringListModel::TranslatedRole).toBool()));
  const QRect textRect = option.rect.adjusted(TextMargin, 0, -TextMargin, 0);
  const QString text = option.fontMetrics.elidedText(OneLine(index.data(Qt::DisplayRole).toString()), Qt::ElideRight,
                                                     textRect.width());
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter->restore();
  if (option.state & QStyle::State_HasFocus) DrawFocusFrame(painter, option);
}

QSize StringItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), option.fontMetrics.height() + 2};
}
