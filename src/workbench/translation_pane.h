#pragma once

#include <QPlainTextEdit>

// The lower pane. Tab leaves it; `exited` tells that the focus went to another control of the
// window, which is when a translation is committed; Ctrl+Enter commits it too. Losing the focus to a menu, another window
// or a message box is no exit: the user is still typing.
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
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
