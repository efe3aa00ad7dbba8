#include "workbench/literal_filter.h"

#include <array>
#include <utility>

#include "document/text_unit.h"
#include "workbench/string_list_model.h"

namespace {
// Whether `texts` holds `needle` before `boundary` or after it, not across it (a text and its
// translation are searched in one go). The needle's first character is found by Qt's vectorised
// search and the rest compared: most places fail at the first character.
bool Holds(QStringView texts, qsizetype boundary, QStringView needle) {
  const QChar first = needle.front();
  const QStringView rest = needle.sliced(1);
  const qsizetype lastStart = texts.size() - needle.size();
  for (qsizetype at = texts.indexOf(first); at >= 0 && at <= lastStart; at = texts.indexOf(first, at + 1)) {
    if (at < boundary && at + needle.size() > boundary) continue;
    if (texts.sliced(at + 1, rest.size()) == rest) return true;
  }
  return false;
}

QString Folded(QStringView text) {
  QString out;
  AppendFolded(out, text);
  return out;
}

// The folding of the first 2,048 characters (Latin, Greek, Cyrillic and their neighbours), where
// nearly all of a game's cased letters lie, looked up without a call into Qt.
const std::array<char16_t, 0x800>& SmallFolds() {
  static const std::array<char16_t, 0x800> folds = [] {
    std::array<char16_t, 0x800> table{};
    for (char16_t c = 0; c < table.size(); ++c) table[c] = QChar::toCaseFolded(c);
    return table;
  }();
  return folds;
}
}  // namespace

// Written in place: per-character appends cost more than the folding. No character grows in
// simple case folding, and a pair may shrink to one.
void AppendFolded(QString& out, QStringView text) {
  const std::array<char16_t, 0x800>& small = SmallFolds();
  const qsizetype start = out.size();
  out.resize(start + text.size());
  QChar* to = out.data() + start;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < small.size()) {
      *to++ = QChar(small[c]);
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[++i].unicode()));
      if (QChar::requiresSurrogates(folded)) *to++ = QChar(QChar::highSurrogate(folded));
      *to++ = QChar(QChar::requiresSurrogates(folded) ? QChar::lowSurrogate(folded) : char16_t(folded));
    } else {
      *to++ = QChar(QChar::toCaseFolded(c));
    }
  }
  out.truncate(to - out.constData());
}

LiteralFilter::LiteralFilter(QObject* parent) : QSortFilterProxyModel(parent) { setDynamicSortFilter(false); }

// Whatever changes the source's rows makes what is known of them stale; a changed row is looked
// at again by the next filtering, though it stays in view until then.
void LiteralFilter::setSourceModel(QAbstractItemModel* source) {
  for (const QMetaObject::Connection& connection : std::as_const(watching)) disconnect(connection);
  watching.clear();
  forgetRows(0);
  QSortFilterProxyModel::setSourceModel(source);
  if (!source) return;
  const auto forget = [this] { forgetRows(0); };
  watching << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget)
           << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget)
           << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, forget)
           << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget)
           << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, forget)
           << connect(source, &QAbstractItemModel::dataChanged, this, &LiteralFilter::forgetChanged);
}

void LiteralFilter::setCriteria(Criteria wanted) {
  const bool narrower = !passesAll() && narrows(wanted);
  criteria = std::move(wanted);
  needle = Folded(criteria.text);
  if (!passesAll() && sourceModel()) {
    compact();
    const int count = sourceModel()->rowCount();
    if (rows.size() != static_cast<std::size_t>(count)) forgetRows(count);
    for (int sourceRow = 0; sourceRow < count; ++sourceRow) {
      if (narrower && stillHidden(sourceRow)) continue;
      Row& held = row(sourceRow);
      held.verdict = judge(held);
    }
  }
  invalidate();
}

bool LiteralFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (passesAll() || sourceParent.isValid()) return true;
  const auto at = static_cast<std::size_t>(sourceRow);
  if (at < rows.size() && rows[at].verdict != Verdict::Unknown) return rows[at].verdict == Verdict::Shown;
  Row& held = row(sourceRow);
  held.verdict = judge(held);
  return held.verdict == Verdict::Shown;
}

// Every row the new criteria accept, the current ones accept too.
bool LiteralFilter::narrows(const Criteria& wanted) const {
  return (wanted.untranslatedOnly || !criteria.untranslatedOnly) && (wanted.hideTechnical || !criteria.hideTechnical) &&
         Folded(wanted.text).contains(needle);
}

bool LiteralFilter::passesAll() const {
  return needle.isEmpty() && !criteria.untranslatedOnly && !criteria.hideTechnical;
}

// Hidden by the last filtering and not changed since.
bool LiteralFilter::stillHidden(int sourceRow) const {
  const auto at = static_cast<std::size_t>(sourceRow);
  return at < rows.size() && rows[at].known && rows[at].verdict == Verdict::Hidden;
}

LiteralFilter::Row& LiteralFilter::row(int sourceRow) const {
  const auto at = static_cast<std::size_t>(sourceRow);
  if (at >= rows.size()) forgetRows(sourceModel()->rowCount());
  Row& held = rows[at];
  if (held.known) return held;
  const QModelIndex index = sourceModel()->index(sourceRow, 0);
  held.start = folded.size();
  AppendFolded(folded, index.data(StringListModel::SourceTextRole).toString());
  held.textLength = folded.size() - held.start;
  AppendFolded(folded, index.data(StringListModel::TranslationRole).toString());
  held.translationLength = folded.size() - held.start - held.textLength;
  held.translated = index.data(StringListModel::TranslatedRole).toBool();
  held.leftAlone = !ForTranslation(static_cast<Kind>(index.data(StringListModel::KindRole).toInt()));
  held.known = true;
  return held;
}

LiteralFilter::Verdict LiteralFilter::judge(const Row& held) const {
  if (criteria.untranslatedOnly && held.translated) return Verdict::Hidden;
  if (criteria.hideTechnical && held.leftAlone) return Verdict::Hidden;
  if (needle.isEmpty()) return Verdict::Shown;
  const QStringView texts = QStringView(folded).sliced(held.start, held.textLength + held.translationLength);
  return Holds(texts, held.textLength, needle) ? Verdict::Shown : Verdict::Hidden;
}

// Changed rows leave their old texts behind in the buffer; once they are most of it, the texts
// still held move into a new one.
void LiteralFilter::compact() {
  if (unused <= folded.size() / 2) return;
  QString kept;
  kept.reserve(folded.size() - unused);
  for (Row& held : rows) {
    if (!held.known) continue;
    const qsizetype start = kept.size();
    kept.append(QStringView(folded).sliced(held.start, held.textLength + held.translationLength));
    held.start = start;
  }
  folded = std::move(kept);
  unused = 0;
}

void LiteralFilter::forgetRows(int count) const {
  rows.assign(static_cast<std::size_t>(count), {});
  folded.clear();
  unused = 0;
}

void LiteralFilter::forgetChanged(const QModelIndex& first, const QModelIndex& last) {
  if (first.parent().isValid()) return;
  const auto end = std::min(static_cast<std::size_t>(last.row()) + 1, rows.size());
  for (auto at = static_cast<std::size_t>(first.row()); at < end; ++at) {
    Row& held = rows[at];
    if (held.known) unused += held.textLength + held.translationLength;
    held.known = false;
  }
}
