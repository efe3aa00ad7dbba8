#pragma once

#include <QWidget>
#include <optional>

#include "document/text_unit.h"

class QImage;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class TranslationPane;

// The chosen literal's text in the upper pane, its translation in the lower one. It stores
// nothing: what the user typed is told by translationEdited, once, when the lower pane is left,
// before another literal is shown, or when asked by flush(); the document decides. Whatever
// moves the focus, a pane shows the chosen literal's current text.
class TranslationEditor : public QWidget {
  Q_OBJECT

public:
  explicit TranslationEditor(QWidget* parent = nullptr);

  QPlainTextEdit* sourcePane() const { return source; }
  TranslationPane* translationPane() const { return translation; }
  QSplitter* splitter() const { return panes; }

  // Shows the literal at `place`. The literal already shown, shown again after a change, keeps
  // what is being typed in it; another literal is shown only once that has been told.
  // A unit that cannot be translated is shown with the lower pane disabled.
  void showUnit(UnitPlace place, const QString& sourceText, const QString& translationText, bool editable = true);
  // Shows nothing, closed to typing, once what was typed has been told.
  void showNothing();
  // Shows a text in the upper pane, with no literal chosen.
  void showText(const QString& text);
  // Tells what was typed in the lower pane and not yet told.
  void flush();
  // The translation memory's suggestions for the literal shown, one line each; none hides them.
  void showSuggestions(const QStringList& lines);
  QLabel* suggestionsView() const { return suggestions; }
  // The translation drawn with the game's own font; a null image hides it.
  void showPreview(const QImage& image);
  QLabel* previewView() const { return preview; }
  // The literal shown, if any.
  std::optional<UnitPlace> shownPlace() const { return shown; }

signals:
  // The translation typed for the literal at `place`, its line breaks of the kind its text has.
  void translationEdited(UnitPlace place, const QString& text);
  // Ctrl+Enter, after the translation has been told.
  void committed();

private:
  void load(const QString& sourceText, const QString& translationText);

  QSplitter* panes;
  QPlainTextEdit* source;
  TranslationPane* translation;
  QLabel* breaks;  // the kind of line break Enter types
  QLabel* suggestions;
  QLabel* preview;
  std::optional<UnitPlace> shown;
  QString lineBreak = QStringLiteral("\n");  // the shown literal's own
};

// The kind of line break a text uses, that a break typed in its translation takes: CR LF where
// it has one, else CR where it has one, else LF.
QString LineBreakOf(const QString& text);
// A text as a pane shows it, every line break a LF; and back, each LF as `lineBreak`.
QString WithPaneBreaks(QString text);
QString WithBreaks(QString paneText, const QString& lineBreak);
