/*
 * Builds the display form of a text as one line. It cuts the text at LF, CR or CR LF, marks each
 * line's leading and trailing spaces with dots, replaces control characters with visible symbols,
 * and appends each break as one or two symbols.
 */
#include "workbench/visible_text.h"

namespace {
constexpr char16_t LineFeed = u'\u21B5';
constexpr char16_t CarriageReturn = u'\u240D';
constexpr char16_t Tab = u'\u2192';
constexpr char16_t EdgeSpace = u'\u00B7';
constexpr char16_t ControlPictures = u'\u2400';  // U+2400 + c for c below 0x20; U+2421 for DEL

QChar Shown(QChar c) {
  if (c == u'\t') return Tab;
  if (c.unicode() < 0x20) return QChar(ControlPictures + c.unicode());
  if (c.unicode() == 0x7F) return QChar(ControlPictures + 0x21);
  return c;
}

void AppendLine(QString& shown, QStringView line) {
  qsizetype first = 0, end = line.size();
  while (first < end && line[first] == u' ') ++first;
  while (end > first && line[end - 1] == u' ') --end;
  // Only spaces at the ends are marked and inner ones stay; for a line of only spaces the second
  // loop stops at first, so every space is a leading dot.
  shown.append(QString(first, EdgeSpace));
  for (const QChar c : line.sliced(first, end - first)) shown.append(Shown(c));
  shown.append(QString(line.size() - end, EdgeSpace));
}
}  // namespace

QString VisibleText(QStringView text) {
  QString shown;
  shown.reserve(text.size());
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n' && text[i] != u'\r') continue;
    AppendLine(shown, text.sliced(lineStart, i - lineStart));
    if (text[i] == u'\r') shown.append(CarriageReturn);
    // CR LF counts as a single break: both symbols are appended, and the next line starts after
    // the LF.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    if (text[i] == u'\n') shown.append(LineFeed);
    lineStart = i + 1;
  }
  AppendLine(shown, text.sliced(lineStart));
  return shown;
}
