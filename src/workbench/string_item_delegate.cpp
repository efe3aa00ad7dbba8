#include "workbench/string_item_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "document/text_unit.h"
#include "workbench/string_list_model.h"
#include "workbench/visible_text.h"

namespace {
constexpr int MarkerWidth = 3;
constexpr int TextMargin = MarkerWidth + 2;
constexpr int LinePadding = 1;  // above the first line and below the second
constexpr int MarkSpacing = 6;  // between a cut translation and the mark of a long one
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
// A technical or debug literal, which is not to be translated, is drawn dimmed off the highlight.
QColor TextColor(const QStyleOptionViewItem& option, bool translated, bool dimmed) {
  if (!(option.state & QStyle::State_Selected)) {
    const QColor text = translated ? TranslatedColor : option.palette.color(Group(option), QPalette::Text);
    return dimmed ? Dimmed(text, option.palette.color(Group(option), QPalette::Base)) : text;
  }
  const QColor highlight = option.palette.color(Group(option), QPalette::Highlight);
  if (!(option.state & QStyle::State_HasFocus)) return Readable(Qt::white, highlight);
  return Readable(option.palette.color(Group(option), QPalette::HighlightedText), highlight);
}

// Under the text: its translation in green, a long one in the warning colour, and a muted dash
// while there is none; dimmed like the text for a literal not to translate. On the highlight all
// reads in the text's colour.
QColor TranslationColor(const QStyleOptionViewItem& option, bool translated, bool dimmed, bool warned) {
  if (option.state & QStyle::State_Selected) return TextColor(option, translated, dimmed);
  const QColor base = option.palette.color(Group(option), QPalette::Base);
  if (!translated) return Dimmed(option.palette.color(Group(option), QPalette::Text), base);
  const QColor ink = warned ? TooLongColor : TranslatedColor;
  return dimmed ? Dimmed(ink, base) : ink;
}

void DrawLine(QPainter* painter, const QStyleOptionViewItem& option, const QRect& line, const QString& text,
              const QColor& ink) {
  painter->setPen(ink);
  painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(VisibleText(text), Qt::ElideRight, line.width()));
}

// A translation gives up the end of its line to marks of what may not show in the game: the
// characters the game's font lacks ("no Д, Ж") and how much longer a long one is ("×2.1").
void DrawTranslation(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, QRect line,
                     const QColor& ink) {
  if (!index.data(StringListModel::TranslatedRole).toBool()) {
    DrawLine(painter, option, line, QStringLiteral("\u2014"), ink);
    return;
  }
  QStringList marks;
  if (const QString lacking = index.data(StringListModel::FontLacksRole).toString(); !lacking.isEmpty()) {
    marks << QStringLiteral("no ") + lacking;
  }
  if (index.data(StringListModel::TooLongRole).toBool()) {
    marks << QStringLiteral("\u00D7%1").arg(index.data(StringListModel::LengthRatioRole).toDouble(), 0, 'f', 1);
  }
  if (!marks.isEmpty()) {
    const QString mark = marks.join(QStringLiteral("  "));
    painter->setPen(ink);
    painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, mark);
    line.setRight(line.right() - option.fontMetrics.horizontalAdvance(mark) - MarkSpacing);
  }
  DrawLine(painter, option, line, index.data(StringListModel::TranslationRole).toString(), ink);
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
  const bool dimmed = !ForTranslation(static_cast<Kind>(index.data(StringListModel::KindRole).toInt()));
  const bool warned = index.data(StringListModel::TooLongRole).toBool() ||
                      !index.data(StringListModel::FontLacksRole).toString().isEmpty();
  const QRect text = option.rect.adjusted(TextMargin, LinePadding, -TextMargin, -LinePadding);
  const QRect first(text.left(), text.top(), text.width(), option.fontMetrics.height());
  DrawLine(painter, option, first, index.data(StringListModel::SourceTextRole).toString(),
           TextColor(option, translated, dimmed));
  DrawTranslation(painter, option, index, first.translated(0, first.height()),
                  TranslationColor(option, translated, dimmed, warned));
  painter->restore();
  if (option.state & QStyle::State_HasFocus) DrawFocusFrame(painter, option);
}

// Every row is as high as any other, so that the list can lay out a whole game's literals at once.
QSize StringItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), 2 * option.fontMetrics.height() + 2 * LinePadding};
}
