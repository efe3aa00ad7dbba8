#include "workbench/string_list_model.h"

#include <algorithm>

#include "analysis/translation_length.h"
#include "document/document.h"
#include "document/literal_context.h"
#include "workbench/widget_text.h"

namespace {
// A class's name as a translator reads it: the last part of its path, without ".class".
QString ShortClassName(const std::string& name) {
  QString shown = QString::fromStdString(name);
  shown = shown.mid(shown.lastIndexOf(u'/') + 1);
  if (shown.endsWith(QStringLiteral(".class"))) shown.chop(6);
  return shown;
}

QString UseText(const QString& className, const LiteralUse& use) {
  QString target = QStringLiteral("?");
  if (use.consumer) {
    target = QString::fromStdString(use.consumer->qualifiedName());
  } else if (!use.field.empty()) {
    target = QString::fromStdString(use.field);
  }
  return className + u'.' + QString::fromStdString(use.method) + QStringLiteral(" \u2192 ") + target;
}

// A paragraph that shows `text` as it stands: markup in it is escaped, spaces and breaks kept.
QString Verbatim(const QString& text) {
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString LengthWarning(const StringItem& shown) {
  return QStringLiteral("The translation is %1 times as long as the source (%2 characters wide against %3).")
      .arg(LengthRatio(shown.text, shown.record.translation), 0, 'f', 1)
      .arg(TextWidth(shown.record.translation))
      .arg(TextWidth(shown.text));
}

QString KindText(Kind kind) {
  return QString::fromLatin1(KindName(kind).data(), static_cast<int>(KindName(kind).size()));
}

int CopiesBesides(std::span<const LiteralPlace> copies) {
  return copies.empty() ? 0 : static_cast<int>(copies.size() - 1);
}

bool Holds(const QAbstractItemModel& model, const QModelIndex& index) {
  return index.isValid() && index.model() == &model && index.row() >= 0 && index.row() < model.rowCount();
}
}  // namespace

QString AlsoIn(int others) {
  return others == 1 ? QStringLiteral("also in 1 place") : QStringLiteral("also in %1 places").arg(others);
}

int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows; }

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  if (!Holds(*this, index)) return {};
  const Place at = place(index.row());
  const DocumentClass& part = document->classes()[at.part];
  const StringItem& shown = part.items[at.position];
  switch (role) {
    case Qt::DisplayRole:
    case SourceTextRole: return ToWidgetText(shown.text);
    case TranslationRole: return ToWidgetText(shown.record.translation);
    case TranslatedRole: return !shown.record.translation.empty();
    case PositionRole: return static_cast<qulonglong>(at.position);
    case ClassNameRole: return QString::fromStdString(part.name);
    case ClassStartRole: return at.position == 0;
    case SideFileEncodingRole: return static_cast<int>(part.sideFileEncoding);
    case KindRole: return static_cast<int>(kindAt(at));
    case KindOverrideRole: {
      const std::optional<Kind> given = KindOverride(part, at.position);
      return given ? QVariant(static_cast<int>(*given)) : QVariant();
    }
    case UsesRole: return uses(at);
    case ClassIndexRole: return static_cast<qulonglong>(at.part);
    case LengthRatioRole: return LengthRatio(shown.text, shown.record.translation);
    case TooLongRole: return TooLong(shown.text, shown.record.translation);
    case CopiesRole: return CopiesBesides(copies.of(at.part, at.position));
    case Qt::ToolTipRole: return toolTip(at);
    default: return {};
  }
}

bool StringListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != TranslationRole || !Holds(*this, index)) return false;
  itemAt(index.row()).record.translation = FromWidgetText(value.toString());
  emit dataChanged(index, index, {TranslationRole, TranslatedRole, LengthRatioRole, TooLongRole, Qt::ToolTipRole});
  return true;
}

Qt::ItemFlags StringListModel::flags(const QModelIndex& index) const {
  if (!Holds(*this, index)) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void StringListModel::setDocument(Document* shown) {
  beginResetModel();
  document = shown;
  starts.clear();
  rows = 0;
  if (document) {
    for (const DocumentClass& part : document->classes()) {
      starts.push_back(rows);
      rows += static_cast<int>(part.items.size());
    }
  }
  copies = document ? LiteralCopies(document->classes()) : LiteralCopies();
  endResetModel();
}

StringListModel::Place StringListModel::place(int row) const {
  const auto after = std::upper_bound(starts.begin(), starts.end(), row);
  const auto part = static_cast<std::size_t>(after - starts.begin() - 1);
  return {part, static_cast<std::size_t>(row - starts[part])};
}

const StringItem& StringListModel::item(int row) const {
  const Place at = place(row);
  return document->classes().at(at.part).items.at(at.position);
}

StringItem& StringListModel::itemAt(int row) {
  const Place at = place(row);
  return document->classes().at(at.part).items.at(at.position);
}

// A class whose analysis does not cover its items tells nothing of their kinds.
Kind StringListModel::kind(int row) const { return kindAt(place(row)); }

Kind StringListModel::kindAt(const Place& at) const { return KindOf(document->classes().at(at.part), at.position); }

QModelIndex StringListModel::indexOf(std::size_t part, std::size_t position) const {
  if (!document || part >= starts.size() || position >= document->classes()[part].items.size()) return {};
  return index(starts[part] + static_cast<int>(position));
}

// Worked out for the one literal asked about: the document keeps only the kinds.
QString StringListModel::uses(const Place& at) const {
  const DocumentClass& part = document->classes()[at.part];
  const Result<ClassUses> found = document->uses(part);
  if (!found || at.position >= found->usage.literals.size()) return {};
  const QString className = ShortClassName(part.name);
  QStringList said;
  for (const LiteralUse& use : found->usage.literals[at.position].uses) {
    const QString text = UseText(className, use);
    if (!said.contains(text)) said << text;
  }
  return said.join(QStringLiteral(", "));
}

// Both texts whole, which the row may cut, a long translation told, then the literal's kind and
// where it is used. Rich text, so that a literal holding markup ("<b>") shows as it stands.
QString StringListModel::toolTip(const Place& at) const {
  const StringItem& shown = document->classes()[at.part].items[at.position];
  QString tip = Verbatim(ToWidgetText(shown.text));
  if (shown.record.translation.empty()) {
    tip += QStringLiteral("<p><i>Not translated</i></p>");
  } else {
    tip += Verbatim(ToWidgetText(shown.record.translation));
    if (TooLong(shown.text, shown.record.translation)) tip += Verbatim(LengthWarning(shown));
  }
  const DocumentClass& part = document->classes()[at.part];
  QString about = KindText(KindOf(part, at.position));
  if (KindOverride(part, at.position)) about += QStringLiteral(" (marked; found ") + KindText(FoundKind(part, at.position)) + u')';
  const QString where = uses(at);
  if (!where.isEmpty()) about += QStringLiteral(": ") + where;
  tip += Verbatim(about);
  if (const int others = CopiesBesides(copies.of(at.part, at.position)); others > 0) tip += Verbatim(AlsoIn(others));
  return tip;
}

const DocumentClass& StringListModel::classOf(int row) const { return document->classes().at(place(row).part); }

void StringListModel::setTranslations(const std::vector<LiteralTranslation>& translations) {
  int first = rows, last = -1;
  for (const LiteralTranslation& each : translations) {
    const QModelIndex at = indexOf(each.part, each.position);
    if (!at.isValid()) continue;
    itemAt(at.row()).record.translation = each.translation;
    first = std::min(first, at.row());
    last = std::max(last, at.row());
  }
  rowsChanged(first, last, {TranslationRole, TranslatedRole});
}

void StringListModel::setKindOverrides(const std::vector<LiteralKindOverride>& overrides) {
  int first = rows, last = -1;
  for (const LiteralKindOverride& each : overrides) {
    const QModelIndex at = indexOf(each.part, each.position);
    if (!at.isValid()) continue;
    SetKindOverride(document->classes()[each.part], each.position, each.kind);
    first = std::min(first, at.row());
    last = std::max(last, at.row());
  }
  rowsChanged(first, last, {KindRole, KindOverrideRole, Qt::ToolTipRole});
}

void StringListModel::rowsChanged(int first, int last, const QList<int>& roles) {
  if (last >= 0) emit dataChanged(index(first), index(last), roles);
}

std::span<const LiteralPlace> StringListModel::copiesOf(std::size_t part, std::size_t position) const {
  return copies.of(part, position);
}

// A class saved in place has its translations as its texts now.
void StringListModel::allChanged() {
  if (rows == 0) return;
  copies = LiteralCopies(document->classes());
  emit dataChanged(index(0), index(rows - 1));
}
