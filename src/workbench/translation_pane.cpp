/*
 * Implements the lower translation pane. It is a plain-text editor with its own undo turned off,
 * and an event filter passes its Undo and Redo keys to the window. It emits exited when the focus
 * moves to another control of the same window, and committed on Ctrl+Enter.
 */
#include "workbench/translation_pane.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace {
bool IsUndoKey(const QKeyEvent& key) { return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo); }

// A key the widget would take for its own undo goes on to the window's shortcuts.
class UndoKeysToWindow : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Ignoring the ShortcutOverride lets the window's shortcut take the key. Swallowing the
    // KeyPress as well keeps the editor from handling the key when no shortcut does.
    if (event->type() == QEvent::ShortcutOverride && IsUndoKey(*static_cast<QKeyEvent*>(event))) {
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress && IsUndoKey(*static_cast<QKeyEvent*>(event))) return true;
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

// The filter's parent is the widget, so Qt deletes the filter with it.
void LeaveUndoToWindow(QWidget& widget) { widget.installEventFilter(new UndoKeysToWindow(&widget)); }

TranslationPane::TranslationPane(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUndoRedoEnabled(false);
  LeaveUndoToWindow(*this);
}

QString TranslationPane::text() const {
  QString text = document()->toRawText();
  // The raw text keeps no-break spaces but marks breaks as Unicode paragraph or line separators,
  // which are turned back into LF here.
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  return text;
}

// Ctrl+Tab would move the focus between windows' tabs; here it types the tab a text may need.
bool TranslationPane::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
      insertPlainText(QStringLiteral("\t"));
      return true;
    }
  }
  return QPlainTextEdit::event(event);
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
  // Only a move of the focus within this window counts as an exit; focus going nowhere, or to
  // another window's widget, emits nothing.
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
