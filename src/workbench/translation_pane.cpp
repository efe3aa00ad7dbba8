#include "workbench/translation_pane.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

TranslationPane::TranslationPane(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString TranslationPane::text() const {
  QString text = document()->toRawText();
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  return text;
}

void TranslationPane::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return;
    default: break;
  }
  const QWidget* next = QApplication::focusWidget();
  if (next && next->window() == window()) emit exited();
}

void TranslationPane::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::ControlModifier)) {
    emit committed();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}
