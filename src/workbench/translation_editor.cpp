/*
 * Implements the two-pane editor for one literal and the line-break helpers it uses. The panes
 * show every break as LF. The shown literal's break kind, found from its source text, is kept so
 * that flush can turn typed LFs back into it before it emits translationEdited. The lower pane's
 * modified flag marks typing not yet told: load clears it, flush clears it before emitting, and
 * showing the same place again leaves a modified pane alone.
 */
#include "workbench/translation_editor.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextDocument>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "workbench/translation_pane.h"

QString LineBreakOf(const QString& text) {
  // CR LF is tested first because a text with CR LF also contains a bare CR; a text with no break
  // at all gets LF.
  if (text.contains(QStringLiteral("\r\n"))) return QStringLiteral("\r\n");
  if (text.contains(u'\r')) return QStringLiteral("\r");
  return QStringLiteral("\n");
}

QString WithPaneBreaks(QString text) {
  // CR LF is replaced before a lone CR, else each CR LF would become two LFs: "a\r\nb" becomes
  // "a\nb", not "a\n\nb".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

QString WithBreaks(QString paneText, const QString& lineBreak) {
  if (lineBreak != QStringLiteral("\n")) paneText.replace(u'\n', lineBreak);
  return paneText;
}

namespace {
QString BreakName(const QString& lineBreak) {
  if (lineBreak == QStringLiteral("\r\n")) return QStringLiteral("CR LF");
  if (lineBreak == QStringLiteral("\r")) return QStringLiteral("CR");
  return QStringLiteral("LF");
}
}  // namespace

TranslationEditor::TranslationEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  panes = new QSplitter(Qt::Vertical, this);
  panes->setObjectName(QStringLiteral("Splitter2"));
  panes->setChildrenCollapsible(false);
  layout->addWidget(panes);
  source = new QPlainTextEdit(panes);
  source->setObjectName(QStringLiteral("Memo1"));
  source->setReadOnly(true);
  source->setFocusPolicy(Qt::ClickFocus);
  source->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  translation = new TranslationPane(panes);
  translation->setObjectName(QStringLiteral("Memo2"));
  translation->setEnabled(false);
  breaks = new QLabel(this);
  breaks->setObjectName(QStringLiteral("LineBreakLabel"));
  layout->addWidget(breaks);
  suggestions = new QLabel(this);
  suggestions->setObjectName(QStringLiteral("SuggestionsLabel"));
  suggestions->setTextFormat(Qt::PlainText);
  suggestions->setTextInteractionFlags(Qt::TextSelectableByMouse);
  suggestions->hide();
  layout->addWidget(suggestions);
  preview = new QLabel(this);
  preview->setObjectName(QStringLiteral("FontPreviewLabel"));
  preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  preview->hide();
  layout->addWidget(preview);
  // Index 1 is the translation pane, so it gets the extra height rather than the source.
  panes->setStretchFactor(1, 1);
  connect(translation, &TranslationPane::exited, this, &TranslationEditor::flush);
  // The typed text is emitted before committed, so whoever handles committed has already been told
  // the translation.
  connect(translation, &TranslationPane::committed, this, [this] {
    flush();
    emit committed();
  });
}

void TranslationEditor::showPreview(const QImage& image) {
  preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
  preview->setVisible(!image.isNull());
}

void TranslationEditor::showUnit(UnitPlace place, const QString& sourceText, const QString& translationText,
                                 bool editable) {
  // For the same literal, a modified pane keeps the user's typing over the text passed in. For
  // another literal, the old one's typing is told before the panes change.
  if (shown == place && translation->document()->isModified()) return;
  if (shown != place) flush();
  shown = place;
  lineBreak = LineBreakOf(sourceText);
  load(sourceText, translationText);
  translation->setEnabled(editable);
  breaks->setText(tr("Line breaks: %1").arg(BreakName(lineBreak)));
}

void TranslationEditor::showNothing() {
  flush();
  shown.reset();
  load({}, {});
  translation->setEnabled(false);
  breaks->clear();
  showSuggestions({});
}

void TranslationEditor::showSuggestions(const QStringList& lines) {
  suggestions->setText(lines.join(u'\n'));
  suggestions->setVisible(!lines.isEmpty());
}

void TranslationEditor::showText(const QString& text) {
  showNothing();
  source->setPlainText(text);
}

// The caret stays where it was where the text allows, so that a text shown again after an undo
// does not throw the user to its start.
void TranslationEditor::load(const QString& sourceText, const QString& translationText) {
  source->setPlainText(WithPaneBreaks(sourceText));
  const QString paneText = WithPaneBreaks(translationText);
  if (translation->text() != paneText) {
    const int caret = translation->textCursor().position();
    translation->setPlainText(paneText);
    QTextCursor cursor = translation->textCursor();
    // The old caret is clamped to the new text's length: a caret at 12 in a text now 8 long goes
    // to 8.
    cursor.setPosition(std::min(caret, static_cast<int>(paneText.size())));
    translation->setTextCursor(cursor);
  }
  // Loading is not typing: clearing the flag keeps flush from telling the text just loaded.
  translation->document()->setModified(false);
}

void TranslationEditor::flush() {
  if (!shown || !translation->document()->isModified()) return;
  translation->document()->setModified(false);
  emit translationEdited(*shown, WithBreaks(translation->text(), lineBreak));
}
