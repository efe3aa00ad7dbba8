/*
 * Shows every literal of every part of a document as one flat list of rows. starts holds each
 * part's first row, and placeOf turns a row back into a part and position. data answers each role
 * from that unit, and gathers a class's uses once, on first need, into usesFound. setDocument
 * rebuilds starts, the row count and the copies, and empties that cache. apply passes edits to the
 * document and reports the rows they touched.
 */
#include "workbench/string_list_model.h"

#include <algorithm>

#include "analysis/translation_length.h"
#include "document/game_font.h"
#include "document/document.h"
#include "document/literal_context.h"
#include "document/resource_part.h"
#include "workbench/widget_text.h"

namespace {
// A class's name as a translator reads it: the last part of its path, without ".class".
QString ShortClassName(const std::string& name) {
  // "com/x/Menu.class" becomes "Menu". Without a slash, lastIndexOf gives -1 and mid(0) keeps the
  // whole name.
  QString shown = QString::fromStdString(name);
  shown = shown.mid(shown.lastIndexOf(u'/') + 1);
  if (shown.endsWith(QStringLiteral(".class"))) shown.chop(6);
  return shown;
}

QString UseText(const QString& className, const LiteralUse& use) {
  // "?" stays only when the use has no font map, consumer or field. A font map wins over a
  // consumer, and a consumer over a field.
  QString target = QStringLiteral("?");
  if (use.fontMap) {
    target = StringListModel::tr("font map");
  } else if (use.consumer) {
    target = QString::fromStdString(use.consumer->qualifiedName());
  } else if (!use.field.empty()) {
    target = QString::fromStdString(use.field);
  }
  // Reads as the class, the method, an arrow, then what the literal goes to.
  QString text = className + u'.' + QString::fromStdString(use.method) + QStringLiteral(" \u2192 ") + target;
  if (!use.pattern.empty()) text = StringListModel::tr("%1 in “%2”").arg(text, ToWidgetText(use.pattern));
  return text;
}

// A paragraph that shows `text` as it stands: markup in it is escaped, spaces and breaks kept.
QString Verbatim(const QString& text) {
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString LengthWarning(const TextUnit& shown) {
  return StringListModel::tr("The translation is %1 times as long as the source (%2 characters wide against %3).")
      .arg(LengthRatio(shown.source, shown.translation), 0, 'f', 1)
      .arg(TextWidth(shown.translation))
      .arg(TextWidth(shown.source));
}

int CopiesBesides(std::span<const LiteralPlace> copies) {
  // The copies include the literal itself, so three places give 2 others. No known copies give 0.
  return copies.empty() ? 0 : static_cast<int>(copies.size() - 1);
}

bool Holds(const QAbstractItemModel& model, const QModelIndex& index) {
  // An index from another model, or one left over from before a reset, yields no data and no
  // flags.
  return index.isValid() && index.model() == &model && index.row() >= 0 && index.row() < model.rowCount();
}
}  // namespace

QString FontWarning(const QString& lacking) { return StringListModel::tr("The game's font has no %1").arg(lacking); }

QString AlsoIn(int others) {
  return others == 1 ? StringListModel::tr("also in 1 place") : StringListModel::tr("also in %n places", nullptr, others);
}

QString KindWord(Kind kind) {
  switch (kind) {
    case Kind::Text: return StringListModel::tr("text");
    case Kind::Technical: return StringListModel::tr("technical");
    case Kind::Debug: return StringListModel::tr("debug");
    case Kind::Unknown: break;
  }
  return StringListModel::tr("unknown");
}

QString StateWord(bool translated, bool toReview) {
  if (!translated) return StringListModel::tr("untranslated");
  return toReview ? StringListModel::tr("needs review") : StringListModel::tr("done");
}

// A flat list: a valid parent has no children.
int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows; }

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  if (!Holds(*this, index)) return {};
  // Holds has checked the row is below rows, which is non-zero only when a document is set and has
  // units, so placeOf can find a part.
  const UnitPlace at = placeOf(index.row());
  const DocumentPart& part = document->parts()[at.part];
  const TextUnit& shown = part.units[at.position];
  switch (role) {
    case Qt::DisplayRole:
    case SourceTextRole: return ToWidgetText(shown.source);
    case TranslationRole: return ToWidgetText(shown.translation);
    case TranslatedRole: return shown.translated();
    case NeedsReviewRole: return shown.needsReview;
    case PositionRole: return static_cast<qulonglong>(at.position);
    case ClassNameRole: return QString::fromStdString(part.name);
    // True for the first literal of each part, at position 0.
    case ClassStartRole: return at.position == 0;
    case SideFileEncodingRole: return static_cast<int>(document->sideFileEncodingFor(part));
    case KindRole: return static_cast<int>(shown.kind());
    case KindOverrideRole: return shown.kindGiven ? QVariant(static_cast<int>(*shown.kindGiven)) : QVariant();
    case UsesRole: return uses(at);
    case ClassIndexRole: return static_cast<qulonglong>(at.part);
    case LengthRatioRole: return LengthRatio(shown.source, shown.translation);
    case TooLongRole: return TooLong(shown.source, shown.translation);
    // Counts the other places that hold the same literal, not this one.
    case CopiesRole: return CopiesBesides(copies.of(at.part, at.position));
    case ReadOnlyReasonRole: return QString::fromStdString(part.resource.readOnlyReason);
    case ByteBudgetRole: {
      const std::optional<ByteBudget> budget = ByteBudgetOf(part, at.position);
      return budget ? QString::fromStdString(budget->describe()) : QString();
    }
    case FontLacksRole: return QString::fromStdString(ListCharacters(CharactersTheFontLacks(*document, part, shown)));
    case Qt::ToolTipRole: return toolTip(at);
    default: return {};
  }
}

Qt::ItemFlags StringListModel::flags(const QModelIndex& index) const {
  if (!Holds(*this, index)) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void StringListModel::setDocument(Document* shown) {
  beginResetModel();
  document = shown;
  // The cache and offsets belong to the previous document and are dropped with it.
  starts.clear();
  usesFound.clear();
  rows = 0;
  if (document) {
    for (const DocumentPart& part : document->parts()) {
      // Parts with 3, 0 and 5 units give starts {0, 3, 3} and 8 rows. An empty part shares its
      // start with the next part.
      starts.push_back(rows);
      rows += static_cast<int>(part.units.size());
    }
  }
  copies = document ? LiteralCopies(document->parts()) : LiteralCopies();
  endResetModel();
}

UnitPlace StringListModel::placeOf(int row) const {
  // With starts {0, 3, 3}, row 4 finds no start above it, so after is the end, part is 2 and
  // position is 1. Row 3 likewise lands in part 2, skipping the empty part 1. Row 0 stops at index
  // 1, giving part 0.
  const auto after = std::upper_bound(starts.begin(), starts.end(), row);
  const auto part = static_cast<std::size_t>(after - starts.begin() - 1);
  return {part, static_cast<std::size_t>(row - starts[part])};
}

const TextUnit& StringListModel::unit(int row) const {
  const UnitPlace at = placeOf(row);
  // at() throws on a row outside the document, rather than reading past its end.
  return document->parts().at(at.part).units.at(at.position);
}

Kind StringListModel::kind(int row) const { return unit(row).kind(); }

QModelIndex StringListModel::indexOf(std::size_t part, std::size_t position) const {
  // A part or position that is not in the shown document gives an invalid index, which callers
  // check.
  if (!document || part >= starts.size() || position >= document->parts()[part].units.size()) return {};
  return index(starts[part] + static_cast<int>(position));
}

const Result<ClassUses>& StringListModel::classUses(std::size_t part) const {
  auto found = usesFound.find(part);
  // The first request for a part computes its uses. The result, success or error, is kept until
  // setDocument clears it.
  if (found == usesFound.end()) found = usesFound.emplace(part, document->uses(document->parts()[part])).first;
  return found->second;
}

QString StringListModel::uses(const UnitPlace& at) const {
  const Result<ClassUses>& found = classUses(at.part);
  // An analysis that failed gives a message in place of the list, for every literal of that class.
  if (!found) return tr("uses unknown: %1").arg(FromUtf8Message(found.error().describe()));
  // A literal beyond those the analysis listed gets no text, so the tooltip adds nothing about its
  // use.
  if (at.position >= found->usage.literals.size()) return {};
  const DocumentPart& part = document->parts()[at.part];
  // A resource is used where the class that reads it does.
  const QString className = ShortClassName(part.isClass() ? part.name : part.resource.readerClass);
  QStringList said;
  for (const LiteralUse& use : found->usage.literals[at.position].uses) {
    const QString text = UseText(className, use);
    // The same use found twice is said once, in the order first found.
    if (!said.contains(text)) said << text;
  }
  return said.join(QStringLiteral(", "));
}

// Both texts whole, which the row may cut, a long translation told, then the literal's kind and
// where it is used. Rich text, so that a literal holding markup ("<b>") shows as it stands.
QString StringListModel::toolTip(const UnitPlace& at) const {
  const TextUnit& shown = document->parts()[at.part].units[at.position];
  // The source always comes first. Then comes the translation with its warnings, or a note that
  // there is none, and last the kind, the uses and the copies.
  QString tip = Verbatim(ToWidgetText(shown.source));
  if (!shown.translated()) {
    tip += QStringLiteral("<p><i>") + tr("Not translated") + QStringLiteral("</i></p>");
  } else {
    tip += Verbatim(ToWidgetText(shown.translation));
    if (shown.needsReview) tip += QStringLiteral("<p><i>") + tr("Needs review") + QStringLiteral("</i></p>");
    if (TooLong(shown.source, shown.translation)) tip += Verbatim(LengthWarning(shown));
    const std::u16string lacking = CharactersTheFontLacks(*document, document->parts()[at.part], shown);
    if (!lacking.empty()) tip += Verbatim(FontWarning(QString::fromStdString(ListCharacters(lacking))));
  }
  QString about = KindWord(shown.kind());
  // Shows the kind the user marked, followed by the kind that was found.
  if (shown.kindGiven) about = tr("%1 (marked; found %2)").arg(about, KindWord(shown.kindFound));
  const QString where = uses(at);
  if (!where.isEmpty()) about += QStringLiteral(": ") + where;
  tip += Verbatim(about);
  if (const int others = CopiesBesides(copies.of(at.part, at.position)); others > 0) tip += Verbatim(AlsoIn(others));
  return tip;
}

std::vector<Edit> StringListModel::apply(std::span<const Edit> edits) {
  if (!document) return {};
  std::vector<Edit> undo = document->apply(edits);
  // The undo edits name the places that changed. Their lowest and highest rows bound one
  // dataChanged span. With no edits, last stays -1 and nothing is emitted.
  int first = rows, last = -1;
  for (const Edit& each : undo) {
    const QModelIndex at = indexOf(each.place.part, each.place.position);
    first = std::min(first, at.row());
    last = std::max(last, at.row());
  }
  if (last >= 0) emit dataChanged(index(first), index(last));
  return undo;
}

std::span<const LiteralPlace> StringListModel::copiesOf(std::size_t part, std::size_t position) const {
  return copies.of(part, position);
}

// A class saved in place has its translations as its texts now.
void StringListModel::allChanged() {
  // No rows means no document, or nothing to show. Returning here keeps index(rows - 1) from
  // asking for row -1.
  if (rows == 0) return;
  // Copies are recomputed because the texts they were matched on have changed.
  copies = LiteralCopies(document->parts());
  emit dataChanged(index(0), index(rows - 1));
}
