#include "workbench/string_item_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "document/text_unit.h"
#include "workbench/literal_table.h"
#include "workbench/string_list_model.h"
#include "workbench/visible_text.h"

namespace {
constexpr int MarkerWidth = 3;
constexpr int TextMargin = MarkerWidth + 2;
constexpr int LinePadding = 1;  // above the line and below it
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

// What a literal's row tells, read once for its cells.
struct Shown {
  bool translated;
  bool toReview;
  bool dimmed;  // technical or debug: not to translate
  bool warned;  // too long, or with characters the game's font lacks
};

Shown Read(const QModelIndex& index) {
  return {index.data(StringListModel::TranslatedRole).toBool(), index.data(StringListModel::NeedsReviewRole).toBool(),
          !ForTranslation(static_cast<Kind>(index.data(StringListModel::KindRole).toInt())),
          index.data(StringListModel::TooLongRole).toBool() ||
              !index.data(StringListModel::FontLacksRole).toString().isEmpty()};
}

// Green once translated, the review colour while the translation waits for review; made readable
// on the palette's base, dark or light.
QColor StateInk(const QStyleOptionViewItem& option, const Shown& row) {
  const QColor base = option.palette.color(Group(option), QPalette::Base);
  return row.toReview ? Readable(ReviewColor, base) : TranslatedColor;
}

// On the highlight, translated items are told by their marker alone: green text there is unreadable.
// A technical or debug literal, which is not to be translated, is drawn dimmed off the highlight.
QColor TextColor(const QStyleOptionViewItem& option, const Shown& row) {
  if (!(option.state & QStyle::State_Selected)) {
    const QColor text = row.translated ? StateInk(option, row) : option.palette.color(Group(option), QPalette::Text);
    return row.dimmed ? Dimmed(text, option.palette.color(Group(option), QPalette::Base)) : text;
  }
  const QColor highlight = option.palette.color(Group(option), QPalette::Highlight);
  if (!(option.state & QStyle::State_HasFocus)) return Readable(Qt::white, highlight);
  return Readable(option.palette.color(Group(option), QPalette::HighlightedText), highlight);
}

// The translation in green, a long one in the warning colour, and a muted dash while there is
// none; dimmed like the text for a literal not to translate. On the highlight all reads in the
// text's colour.
QColor TranslationColor(const QStyleOptionViewItem& option, const Shown& row) {
  if (option.state & QStyle::State_Selected) return TextColor(option, row);
  const QColor base = option.palette.color(Group(option), QPalette::Base);
  if (!row.translated) return Dimmed(option.palette.color(Group(option), QPalette::Text), base);
  const QColor ink = row.warned ? TooLongColor : StateInk(option, row);
  return row.dimmed ? Dimmed(ink, base) : ink;
}

void DrawLine(QPainter* painter, const QStyleOptionViewItem& option, const QRect& line, const QString& text,
              const QColor& ink) {
  painter->setPen(ink);
  painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(VisibleText(text), Qt::ElideRight, line.width()));
}

// A translation gives up the end of its cell to marks of what may not show in the game: the
// characters the game's font lacks ("no Д, Ж") and how much longer a long one is ("×2.1").
void DrawTranslation(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, QRect line,
                     const QColor& ink) {
  if (!index.data(StringListModel::TranslatedRole).toBool()) {
    DrawLine(painter, option, line, QStringLiteral("\u2014"), ink);
    return;
  }
  QStringList marks;
  if (const QString lacking = index.data(StringListModel::FontLacksRole).toString(); !lacking.isEmpty()) {
    marks << StringItemDelegate::tr("no %1").arg(lacking);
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

QColor StateColor(const QStyleOptionViewItem& option, const Shown& row) {
  return row.translated ? TextColor(option, row) : TranslationColor(option, row);
}

const QStyle* StyleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

void DrawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option) {
  QStyleOptionFocusRect frame;
  frame.QStyleOption::operator=(option);
  frame.backgroundColor = option.palette.color(Group(option), QPalette::Highlight);
  StyleOf(option)->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, option.widget);
}

// A header in the colours of the palette's buttons, its arrow the style's own, its text bold.
void PaintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
  painter->save();
  painter->fillRect(option.rect, option.palette.brush(Group(option), QPalette::Button));
  QStyleOption arrow;
  arrow.QStyleOption::operator=(option);
  arrow.rect = QRect(option.rect.left(), option.rect.top(), HeaderArrowWidth(option.fontMetrics), option.rect.height());
  arrow.state = QStyle::State_Children | QStyle::State_Item | QStyle::State_Enabled | (option.state & QStyle::State_Open);
  StyleOf(option)->drawPrimitive(QStyle::PE_IndicatorBranch, &arrow, painter, option.widget);
  QFont bold = option.font;
  bold.setBold(true);
  painter->setFont(bold);
  painter->setPen(option.palette.color(Group(option), QPalette::ButtonText));
  const QRect text = option.rect.adjusted(arrow.rect.width(), 0, -TextMargin, 0);
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideMiddle, text.width()));
  painter->restore();
  if (option.state & QStyle::State_HasFocus) DrawFocusFrame(painter, option);
}
}  // namespace

int HeaderArrowWidth(const QFontMetrics& metrics) { return metrics.height() + 6; }

void StringItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  if (index.data(LiteralTable::HeaderRole).toBool()) {
    PaintHeader(painter, option, index);
    return;
  }
  const bool selected = option.state & QStyle::State_Selected;
  const Shown row = Read(index);
  painter->save();
  painter->fillRect(option.rect, option.palette.brush(Group(option), selected ? QPalette::Highlight : QPalette::Base));
  painter->setFont(option.font);
  const QRect line = option.rect.adjusted(TextMargin, LinePadding, -TextMargin, -LinePadding);
  switch (index.column()) {
    case LiteralTable::TranslationColumn:
      DrawTranslation(painter, option, index, line, TranslationColor(option, row));
      break;
    case LiteralTable::StateColumn:
      DrawLine(painter, option, line, StateWord(row.translated, row.toReview), StateColor(option, row));
      break;
    default:
      if (row.translated) {
        painter->fillRect(QRect(option.rect.left(), option.rect.top() + 1, MarkerWidth, option.rect.height() - 2),
                          StateInk(option, row));
      }
      DrawLine(painter, option, line, index.data(StringListModel::SourceTextRole).toString(), TextColor(option, row));
  }
  painter->restore();
  if (option.state & QStyle::State_HasFocus) DrawFocusFrame(painter, option);
}

// Every row is as high as any other, so that the table can lay out a whole game's literals at once.
QSize StringItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), option.fontMetrics.height() + 2 * LinePadding + 2};
}
