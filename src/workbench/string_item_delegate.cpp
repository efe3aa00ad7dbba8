#include "workbench/string_item_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "workbench/string_list_model.h"

namespace {
constexpr int MarkerWidth = 3;
constexpr int TextMargin = MarkerWidth + 2;
constexpr double MinimumContrast = 4.5;

double Luminance(const QColor& color) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The luminances are held here: std::minmax of two temporaries would hand back dangling references.
double Contrast(const QColor& a, const QColor& b) {
  const double first = Luminance(a), second = Luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The wanted colour where it can be read on `background`, else black or white, whichever reads better.
QColor Readable(const QColor& wanted, const QColor& background) {
  if (Contrast(wanted, background) >= MinimumContrast) return wanted;
  const QColor black(Qt::black), white(Qt::white);
  return Contrast(black, background) >= Contrast(white, background) ? black : white;
}

// A colour between the background and the text, as far toward the background as still reads.
QColor Dimmed(const QColor& text, const QColor& background) {
  for (double share = 0.5; share < 1.0; share += 0.05) {
    const QColor mixed = QColor::fromRgbF(
        static_cast<float>(text.redF() * share + background.redF() * (1 - share)),
        static_cast<float>(text.greenF() * share + background.greenF() * (1 - share)),
        static_cast<float>(text.blueF() * share + background.blueF() * (1 - share)));
    if (Contrast(mixed, background) >= MinimumContrast) return mixed;
  }
  return text;
}

QPalette::ColorGroup Group(const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

// On the highlight, translated items are told by their marker alone: green text there is unreadable.
// A technical literal, which is not to be translated, is drawn dimmed off the highlight.
QColor TextColor(const QStyleOptionViewItem& option, bool translated, bool technical) {
  if (!(option.state & QStyle::State_Selected)) {
    const QColor text = translated ? TranslatedColor : option.palette.color(Group(option), QPalette::Text);
    return technical ? Dimmed(text, option.palette.color(Group(option), QPalette::Base)) : text;
  }
  const QColor highlight = option.palette.color(Group(option), QPalette::Highlight);
  if (!(option.state & QStyle::State_HasFocus)) return Readable(Qt::white, highlight);
  return Readable(option.palette.color(Group(option), QPalette::HighlightedText), highlight);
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
  const bool translated = index.data(StringListModel::TranslatedRole).toBool();
  if (translated) {
    painter->fillRect(QRect(option.rect.left(), option.rect.top() + 1, MarkerWidth, option.rect.height() - 2),
                      TranslatedColor);
  }
  painter->setFont(option.font);
  const bool technical = index.data(StringListModel::KindRole).toInt() == static_cast<int>(Kind::Technical);
  painter->setPen(TextColor(option, translated, technical));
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
