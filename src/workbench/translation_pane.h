#pragma once

#include <QPlainTextEdit>

// The lower pane. Tab leaves it and Ctrl+Tab types a tab; `exited` tells that the focus went to
// another control of the window, which is when a translation is told; Ctrl+Enter tells it too.
// Losing the focus to a menu, another window or a message box is no exit: the user is still
// typing. It keeps no undo of its own: Undo is the window's, whatever has the focus.
class TranslationPane : public QPlainTextEdit {
  Q_OBJECT

public:
  explicit TranslationPane(QWidget* parent = nullptr);

  // The text as typed. Unlike toPlainText(), keeps no-break spaces, which Russian text uses.
  QString text() const;

signals:
  void exited();
  // Ctrl+Enter: the translation is done, on to the next.
  void committed();

protected:
  bool event(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// Leaves Undo and Redo keys to the window's actions while `widget` has the focus, in place of the
// widget's own undo of typing: Edit > Undo means one thing everywhere.
void LeaveUndoToWindow(QWidget& widget);
