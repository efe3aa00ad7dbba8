#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "document/catalog_exchange.h"
#include "document/document.h"
#include "font/bitmap_font.h"
#include "memory/translation_memory.h"
#include "sidefile/side_file_format.h"
#include "workbench/dialogs.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class LiteralFilter;
class LiteralListPanel;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;
class QUndoStack;
class StringListModel;
class TranslationEditor;
class TranslationPane;

// The translation workbench: the list of the open class's literals, the literal in the upper pane
// and its translation in the lower one. It wires its parts together: the list panel chooses, the
// editor tells what was typed, and every change to the document is a step on the undo stack.
class TForm1 : public QMainWindow {
  Q_OBJECT

public:
  explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  // Opens the class at `path` as if it had been chosen in the open dialog.
  void OpenClassFile(const QString& path);
  // Opens a path of File > Open Recent; one that is gone is told and taken off the list.
  void OpenRecent(const QString& path);

  const std::string& fileName() const { return FileName; }
  bool classLoaded() const { return ClassLoaded; }
  bool modified() const { return CurrentDocument && CurrentDocument->modified(); }
  const StringListModel& items() const { return *model; }

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void createActions();
  void createMenu();
  void createToolBar();
  void createPanes();
  void bindEvents();
  // Runs a handler; an exception it lets out is shown with its message, and the window goes on.
  bool guarded(const std::function<void()>& handler);
  auto guardedSlot(void (TForm1::*handler)()) {
    return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
  }

  void RestoreLayout();
  void SaveLayout() const;

  void FormShow();
  void Help2Click();
  void About1Click();

  void Open2Click();
  void OpenFolderClick();
  void LoadClass(const QString& path);
  std::unique_ptr<Document> OpenWithProgress(const QString& path, const QString& language);
  // The user's translation memory, opened when first needed; nothing when it cannot be used,
  // which the status bar tells once.
  TranslationMemory* Memory();
  // Gives the memory the translations a save has just written.
  void Remember(const std::vector<MemoryEntry>& saved);
  // The memory's suggestions for the literal at `place`, shown under the lower pane.
  void ShowSuggestions(UnitPlace place, bool editable);
  // Ctrl+1...Ctrl+3: the suggestion becomes the translation, one to review unless of the same text.
  void UseSuggestion(std::size_t index);
  void ShowClass(std::unique_ptr<Document> opened);
  // The title tells the open document and whether it has unsaved changes.
  void ShowModified();
  bool CloseClass();
  void Close1Click();
  void Exit1Click();
  // False, having said why, when the side file could not be written.
  bool SaveTranslations();
  // File > Open Recent as the settings hold it.
  void ShowRecentFiles();
  void ClearRecentClick();

  // Shows the chosen literal in the panes.
  void ListBox1Click();
  void ListBox1DblClick();
  // Rows of the model changed: the chosen literal's panes show its current text.
  void ItemsChanged(const QModelIndex& first, const QModelIndex& last);
  // A translation typed for the literal at `place` becomes a step of its own.
  void TranslationEdited(UnitPlace place, const QString& text);
  // Takes in what is being typed, before anything that works on the translations.
  void StoreTypedText();
  QModelIndex chosenIndex() const;
  // Pushes edits as one undoable step named `name`.
  void PushEdits(const QString& name, std::vector<Edit> edits);

  void UndoClick();
  void RedoClick();
  // What is on disk now matches the translations: the undo stack's clean state.
  void MarkSaved();
  void FindClick();
  // Ctrl+Enter: what is typed is stored, the chosen translations confirmed, and on to the next
  // literal to work on.
  void CommitAndNext();
  // The chosen literals' translations that need review are done, as one undoable step.
  void ConfirmChosen();
  void NextUntranslatedClick();
  void PreviousUntranslatedClick();
  // Chooses the nearest literal still to work on (untranslated or to review) that is neither
  // technical nor debug, in view order, `step` 1 or -1.
  void GoUntranslated(int step);
  // Gives the chosen literals `kind`, or back the kinds found for nothing, as one undoable step.
  void MarkKind(std::optional<Kind> kind);
  // Gives the chosen literal's translation to the untranslated copies of its text that are not
  // technical, as one undoable step.
  void TranslateCopiesClick();
  // Lists what the consistency check finds; the finding chosen selects its literal.
  void CheckTranslationsClick();

  void Save1Click();
  void SaveAs1Click();
  void ExportClick();
  void ImportClick();
  void TakeTranslationsClick();
  void TargetLanguageClick();
  // File > Language Files: where the translation of texts the game keeps per language goes.
  void LanguageFilesClick();
  // " · into t/ru.bin · de: Optionen": where the chosen text's translation goes, and the same text
  // in the game's other languages.
  QString LanguagesOfPlace(UnitPlace place) const;
  // Save (no path) or Save As.
  bool WriteClass(const std::optional<std::string>& path);
  bool FitCharsets();
  void ShowChosenPlace();
  void ShowProgress();
  // View > Group by Class: a header per class in the table, or one flat run of literals.
  void GroupByClassClick(bool on);
  // Tells, in the status bar, of the translations the side files kept for other texts.
  void ShowNotApplied();
  // Lists them; the one gone to chooses its literal, to translate anew.
  void NotAppliedClick();
  // View > Game Contents: every entry of the game, what it holds and how its texts were found; the
  // one gone to chooses its first text.
  void GameContentsClick();
  // The game's own fonts, found again after an open or a change to them.
  void LoadGameFonts();
  // The font a literal is drawn with: one whose map its class holds, else the game's first; none
  // for a game without fonts.
  std::optional<std::size_t> FontOf(UnitPlace place) const;
  // The chosen literal's translation (as typed, else its text) drawn with its font.
  void ShowFontPreview();
  // Font > Add Letters: the letters the translations need, added to the chosen literal's font.
  void AddLettersClick();

  Dialogs& dialogs;

  QAction* Open2 = nullptr;
  QAction* OpenFolder1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* Export1 = nullptr;
  QAction* Import1 = nullptr;
  QAction* TakeTranslations1 = nullptr;
  QAction* TargetLanguage1 = nullptr;
  QAction* LanguageFiles1 = nullptr;
  QAction* Close1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;
  QAction* Find1 = nullptr;
  QAction* CommitAndNext1 = nullptr;
  QAction* NextUntranslated1 = nullptr;
  QAction* PreviousUntranslated1 = nullptr;
  QAction* MarkText1 = nullptr;
  QAction* MarkTechnical1 = nullptr;
  QAction* MarkUnknown1 = nullptr;
  QAction* MarkDebug1 = nullptr;
  QAction* MarkAsFound1 = nullptr;
  QAction* TranslateCopies1 = nullptr;
  QAction* CheckTranslations1 = nullptr;
  QAction* GameContents1 = nullptr;
  QAction* AddLetters1 = nullptr;
  QAction* GroupByClass1 = nullptr;
  QAction* NotApplied1 = nullptr;
  QMenu* OpenRecent1 = nullptr;
  QAction* About1 = nullptr;
  QAction* Help2 = nullptr;
  QAction* About3 = nullptr;
  QAction* About5 = nullptr;
  QAction* About6 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QSplitter* Splitter1 = nullptr;
  StringListModel* model = nullptr;
  LiteralListPanel* ListPanel = nullptr;  // the filter, its switches and the list
  QTreeView* ListBox1 = nullptr;  // the translator's table
  TranslationEditor* Panel1 = nullptr;  // the panes
  QSplitter* Splitter2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  TranslationPane* Memo2 = nullptr;
  QUndoStack* undoStack = nullptr;  // the stored translations of the open document
  QLabel* PlaceLabel = nullptr;  // the chosen literal's class and position
  QLabel* ProgressLabel = nullptr;  // translated of translatable, in its class and in all
  QLabel* StatesLabel = nullptr;  // done, to review and untranslated, in all
  QLabel* NotAppliedLabel = nullptr;  // translations kept for other texts, a link to their list

  std::string FileName;
  bool ClassLoaded = false;
  std::unique_ptr<Document> CurrentDocument;
  std::unique_ptr<TranslationMemory> memory;
  std::vector<Suggestion> shownSuggestions;
  QAction* UseSuggestion1 = nullptr;
  QAction* UseSuggestion2 = nullptr;
  QAction* UseSuggestion3 = nullptr;
  bool memoryTried = false;
  std::vector<BitmapFont> gameFonts;  // of the open game, as they will be saved
  std::vector<QImage> fontGlyphs;     // each one's image; null where it does not read
  std::vector<int> screenWidths;      // the game's, marked in the preview
};
