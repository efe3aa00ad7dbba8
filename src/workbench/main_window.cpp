/*
 * Builds the workbench window (actions, menus, toolbar, split panes and status bar labels) and
 * connects each action and pane signal to a handler. Every handler runs through guarded, so an
 * exception shows an error dialog instead of leaving the event loop. The constructor's order
 * matters: the actions come first because the menu, toolbar, panes and connections use them. The
 * panes and model must exist before bindEvents connects them, and RestoreLayout runs last, on
 * finished splitters, list and group action. The layout is kept in QSettings under "window/" keys,
 * restored at construction and written by SaveLayout.
 */
#include "workbench/main_window.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUndoStack>
#include <algorithm>
#include <exception>

#include "workbench/help_text.h"
#include "workbench/literal_list_panel.h"
#include "workbench/string_list_model.h"
#include "workbench/tool_icons.h"
#include "workbench/translation_editor.h"
#include "workbench/translation_pane.h"

namespace {
// The window was laid out for an 11-pixel font; its sizes grow with the font in use.
int Scaled(const QWidget* widget, int pixels) {
  // The factor is the font's line height over 13 pixels, never below 1. A 26-pixel font gives 2.0,
  // so 121 becomes 242; a 10-pixel font gives 0.77, raised to 1, so sizes stay as given. The cast
  // truncates.
  const double factor = std::max(1.0, QFontMetrics(widget->font()).height() / 13.0);
  return static_cast<int>(pixels * factor);
}

QAction* MakeAction(QObject* owner, const char* name, const QString& caption) {
  // The owner is the action's Qt parent and deletes it; the object name is the given Latin-1 name.
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QToolButton* ButtonFor(QToolBar* bar, QAction* action, const char* name) {
  // widgetForAction finds the button the bar made for the action, so the action must already be on
  // the bar. NoFocus leaves keyboard focus where it was when the button is clicked.
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
  button->setObjectName(QString::fromLatin1(name));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
}  // namespace

TForm1::TForm1(Dialogs& dialogs, QWidget* parent) : QMainWindow(parent), dialogs(dialogs) {
  setObjectName(QStringLiteral("Form1"));
  // The title reads as the product name followed by its site in brackets.
  setWindowTitle(product::Name + QStringLiteral(" - [") + product::Site + QStringLiteral("]"));
  createActions();
  createMenu();
  createToolBar();
  createPanes();
  bindEvents();
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  // A message too long for the bar is read whole on hover.
  connect(statusBar(), &QStatusBar::messageChanged, statusBar(), &QWidget::setToolTip);
  // Permanent widgets sit at the right of the bar, after any temporary message, in the order
  // added: place, not applied, progress, states.
  PlaceLabel = new QLabel(statusBar());
  PlaceLabel->setObjectName(QStringLiteral("PlaceLabel"));
  statusBar()->addPermanentWidget(PlaceLabel);
  NotAppliedLabel = new QLabel(statusBar());
  NotAppliedLabel->setObjectName(QStringLiteral("NotAppliedLabel"));
  // Rich text lets the label hold a link; following it emits linkActivated, which opens the list
  // of translations not applied, the same as View > Translations Not Applied.
  NotAppliedLabel->setTextFormat(Qt::RichText);
  // It starts hidden; it stays so until something shows it.
  NotAppliedLabel->hide();
  connect(NotAppliedLabel, &QLabel::linkActivated, this, guardedSlot(&TForm1::NotAppliedClick));
  statusBar()->addPermanentWidget(NotAppliedLabel);
  ProgressLabel = new QLabel(statusBar());
  ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  statusBar()->addPermanentWidget(ProgressLabel);
  StatesLabel = new QLabel(statusBar());
  StatesLabel->setObjectName(QStringLiteral("StatesLabel"));
  statusBar()->addPermanentWidget(StatesLabel);
  // Dropped paths are handled by dragEnterEvent and dropEvent.
  setAcceptDrops(true);
  // Last, because it needs the splitters, the list and GroupByClass1, and the toggled connection
  // made in bindEvents.
  RestoreLayout();
}

// The window comes back where the user left it, with the panes as they were divided.
// The first time, it takes two thirds of the screen: room for the list and both panes.
void TForm1::RestoreLayout() {
  const QSettings settings;
  // restoreGeometry is false on an empty or unreadable value, as on the first run. A 1920x1040
  // available area then gives 1280x693; with no primary screen, the 1024x768 fallback gives
  // 682x512.
  if (!restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray())) {
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    resize(screen.width() * 2 / 3, screen.height() * 2 / 3);
  }
  // restoreState fails on an empty value and leaves the scaled sizes set in createPanes.
  Splitter1->restoreState(settings.value(QStringLiteral("window/listSplitter")).toByteArray());
  Splitter2->restoreState(settings.value(QStringLiteral("window/paneSplitter")).toByteArray());
  // Its result is not checked: when the state cannot be used, the view shares the widths out at
  // its first layout.
  ListPanel->list()->restoreColumns(settings.value(QStringLiteral("window/tableColumns")).toByteArray());
  // Absent, the key reads as true. The action was created checked, so only a stored false changes
  // it; that emits toggled and reaches GroupByClassClick(false).
  GroupByClass1->setChecked(settings.value(QStringLiteral("window/groupByClass"), true).toBool());
}

void TForm1::SaveLayout() const {
  // Writes the same keys RestoreLayout reads; ListBox1 is the view ListPanel->list() returns, so
  // the column state round-trips.
  QSettings settings;
  settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
  settings.setValue(QStringLiteral("window/listSplitter"), Splitter1->saveState());
  settings.setValue(QStringLiteral("window/paneSplitter"), Splitter2->saveState());
  settings.setValue(QStringLiteral("window/tableColumns"), ListBox1->header()->saveState());
  settings.setValue(QStringLiteral("window/groupByClass"), GroupByClass1->isChecked());
}

// The panes and the list outlive this body while the base class takes them down: nothing they
// signal may reach a handler any more.
TForm1::~TForm1() {
  // Each call cuts every connection from that sender to this window, whichever signal it came
  // through.
  ListPanel->disconnect(this);
  Panel1->disconnect(this);
  model->disconnect(this);
  undoStack->disconnect(this);
}

void TForm1::createActions() {
  Open2 = MakeAction(this, "Open2", tr("&Open Class File..."));
  Open2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Open2->setIcon(OpenIcon());
  OpenFolder1 = MakeAction(this, "OpenFolder1", tr("Open &Folder..."));
  Save1 = MakeAction(this, "Save1", tr("&Save"));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Save1->setIcon(SaveIcon());
  SaveAs1 = MakeAction(this, "SaveAs1", tr("Save &As..."));
  Export1 = MakeAction(this, "Export1", tr("&Export..."));
  Import1 = MakeAction(this, "Import1", tr("&Import..."));
  TakeTranslations1 = MakeAction(this, "TakeTranslations1", tr("&Take Translations From..."));
  TargetLanguage1 = MakeAction(this, "TargetLanguage1", tr("Target &Language..."));
  LanguageFiles1 = MakeAction(this, "LanguageFiles1", tr("Language &Files..."));
  Close1 = MakeAction(this, "Close1", tr("&Close Class File"));
  Exit1 = MakeAction(this, "Exit1", tr("E&xit"));
  // The undo stack is created with the actions because Undo1 and Redo1 follow it. Both start
  // disabled and are enabled by the stack's canUndoChanged and canRedoChanged, connected in
  // bindEvents.
  undoStack = new QUndoStack(this);
  Undo1 = MakeAction(this, "Undo1", tr("&Undo"));
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Undo1->setEnabled(false);
  Redo1 = MakeAction(this, "Redo1", tr("&Redo"));
  // Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
  Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Redo1->setEnabled(false);
  Find1 = MakeAction(this, "Find1", tr("&Find..."));
  Find1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  CommitAndNext1 = MakeAction(this, "CommitAndNext1", tr("&Confirm Translation"));
  CommitAndNext1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  // Ctrl+Enter in the lower pane itself is the pane's own; elsewhere it is this action.
  CommitAndNext1->setShortcutContext(Qt::WindowShortcut);
  UseSuggestion1 = MakeAction(this, "UseSuggestion1", tr("Use Suggestion &1"));
  UseSuggestion1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
  UseSuggestion2 = MakeAction(this, "UseSuggestion2", tr("Use Suggestion &2"));
  UseSuggestion2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
  UseSuggestion3 = MakeAction(this, "UseSuggestion3", tr("Use Suggestion &3"));
  UseSuggestion3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
  NextUntranslated1 = MakeAction(this, "NextUntranslated1", tr("&Next Untranslated"));
  NextUntranslated1->setShortcut(QKeySequence(Qt::Key_F3));
  PreviousUntranslated1 = MakeAction(this, "PreviousUntranslated1", tr("&Previous Untranslated"));
  PreviousUntranslated1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  MarkText1 = MakeAction(this, "MarkText1", tr("&Text"));
  MarkTechnical1 = MakeAction(this, "MarkTechnical1", tr("T&echnical"));
  MarkUnknown1 = MakeAction(this, "MarkUnknown1", tr("&Unknown"));
  MarkDebug1 = MakeAction(this, "MarkDebug1", tr("&Debug"));
  MarkAsFound1 = MakeAction(this, "MarkAsFound1", tr("As &Found"));
  TranslateCopies1 = MakeAction(this, "TranslateCopies1", tr("Translate &Copies"));
  TranslateCopies1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  CheckTranslations1 = MakeAction(this, "CheckTranslations1", tr("Check &Translations..."));
  GroupByClass1 = MakeAction(this, "GroupByClass1", tr("&Group by Class"));
  GroupByClass1->setCheckable(true);
  GroupByClass1->setChecked(true);
  // Starts disabled, like AddLetters1 below.
  NotApplied1 = MakeAction(this, "NotApplied1", tr("Translations &Not Applied..."));
  NotApplied1->setEnabled(false);
  GameContents1 = MakeAction(this, "GameContents1", tr("Game &Contents..."));
  AddLetters1 = MakeAction(this, "AddLetters1", tr("&Add Letters"));
  AddLetters1->setEnabled(false);
  About1 = MakeAction(this, "About1", tr("&About ..."));
  // These four help entries take their captions from the version line, the purpose line, the site
  // and the forum.
  Help2 = MakeAction(this, "Help2", VersionLine());
  About3 = MakeAction(this, "About3", PurposeLine());
  About5 = MakeAction(this, "About5", product::Site);
  About6 = MakeAction(this, "About6", product::Forum);
}

void TForm1::createMenu() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName(QStringLiteral("Open1"));
  file->addActions({Open2, OpenFolder1});
  OpenRecent1 = file->addMenu(tr("Open &Recent"));
  OpenRecent1->setObjectName(QStringLiteral("OpenRecent1"));
  // Called once OpenRecent1 exists, because it fills that submenu from the settings.
  ShowRecentFiles();
  file->addSeparator()->setObjectName(QStringLiteral("N2"));
  file->addActions({Save1, SaveAs1});
  file->addSeparator();
  file->addActions({Export1, Import1, TakeTranslations1, TargetLanguage1, LanguageFiles1});
  file->addSeparator()->setObjectName(QStringLiteral("N3"));
  file->addAction(Close1);
  file->addSeparator()->setObjectName(QStringLiteral("N1"));
  file->addAction(Exit1);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  edit->addActions({Undo1, Redo1});
  edit->addSeparator();
  edit->addAction(Find1);
  edit->addSeparator();
  edit->addActions({CommitAndNext1, NextUntranslated1, PreviousUntranslated1});
  edit->addSeparator();
  edit->addActions({UseSuggestion1, UseSuggestion2, UseSuggestion3});
  edit->addSeparator();
  QMenu* mark = edit->addMenu(tr("&Mark As"));
  mark->setObjectName(QStringLiteral("MarkAs1"));
  mark->addActions({MarkText1, MarkTechnical1, MarkUnknown1, MarkDebug1, MarkAsFound1});
  edit->addAction(TranslateCopies1);
  edit->addSeparator();
  edit->addAction(CheckTranslations1);
  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->setObjectName(QStringLiteral("View1"));
  view->addAction(GroupByClass1);
  view->addSeparator();
  view->addAction(NotApplied1);
  view->addAction(GameContents1);
  QMenu* font = menuBar()->addMenu(tr("F&ont"));
  font->setObjectName(QStringLiteral("Font1"));
  font->addAction(AddLetters1);
  QMenu* help = menuBar()->addMenu(tr("  &?  "));
  help->setObjectName(QStringLiteral("Help1"));
  help->addAction(About1);
  help->addSeparator()->setObjectName(QStringLiteral("N4"));
  help->addActions({Help2, About3});
  help->addSeparator()->setObjectName(QStringLiteral("N5"));
  help->addActions({About5, About6});
}

void TForm1::createToolBar() {
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The toolbar is fixed in place, and disabling its toggle action keeps it from being hidden
  // through the bars' context menu.
  ToolBar1->toggleViewAction()->setEnabled(false);
  ToolBar1->addActions({Open2, Save1});
  // The buttons are looked up only after addActions has made them.
  ToolButton1 = ButtonFor(ToolBar1, Open2, "ToolButton1");
  ToolButton2 = ButtonFor(ToolBar1, Save1, "ToolButton2");
}

void TForm1::createPanes() {
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);

  // The model is parented to the window, which outlives the panel; the panel gets it by reference.
  model = new StringListModel(this);
  ListPanel = new LiteralListPanel(*model, Splitter1);
  // ListBox1, Splitter2, Memo1 and Memo2 are parts of the panel and the editor, kept here as
  // pointers.
  ListBox1 = ListPanel->list();
  ListBox1->addActions({CommitAndNext1, MarkText1, MarkTechnical1, MarkUnknown1, MarkDebug1, MarkAsFound1, TranslateCopies1});
  // Right-clicking the column titles offers the grouping, as file managers offer their columns.
  ListBox1->header()->setContextMenuPolicy(Qt::ActionsContextMenu);
  ListBox1->header()->addAction(GroupByClass1);
  Panel1 = new TranslationEditor(Splitter1);
  Splitter2 = Panel1->splitter();
  Memo1 = Panel1->sourcePane();
  Memo2 = Panel1->translationPane();

  // When the window is resized, the editor at index 1 takes the extra width and the list keeps its
  // own.
  Splitter1->setStretchFactor(1, 1);
  // Initial sizes at the 11-pixel design, scaled to the font; RestoreLayout later replaces them
  // when a saved state reads.
  Splitter1->setSizes({Scaled(this, 121), Scaled(this, 379)});
  Splitter2->setSizes({Scaled(this, 89), Scaled(this, 260)});
  // Tab from the list goes straight to the translation pane.
  setTabOrder(ListBox1, Memo2);
  setCentralWidget(Splitter1);
}

void TForm1::bindEvents() {
  connect(Open2, &QAction::triggered, this, guardedSlot(&TForm1::Open2Click));
  connect(OpenFolder1, &QAction::triggered, this, guardedSlot(&TForm1::OpenFolderClick));
  connect(Save1, &QAction::triggered, this, guardedSlot(&TForm1::Save1Click));
  connect(SaveAs1, &QAction::triggered, this, guardedSlot(&TForm1::SaveAs1Click));
  connect(Export1, &QAction::triggered, this, guardedSlot(&TForm1::ExportClick));
  connect(Import1, &QAction::triggered, this, guardedSlot(&TForm1::ImportClick));
  connect(TakeTranslations1, &QAction::triggered, this, guardedSlot(&TForm1::TakeTranslationsClick));
  connect(TargetLanguage1, &QAction::triggered, this, guardedSlot(&TForm1::TargetLanguageClick));
  connect(LanguageFiles1, &QAction::triggered, this, guardedSlot(&TForm1::LanguageFilesClick));
  connect(UseSuggestion1, &QAction::triggered, this, [this] { guarded([this] { UseSuggestion(0); }); });
  connect(UseSuggestion2, &QAction::triggered, this, [this] { guarded([this] { UseSuggestion(1); }); });
  connect(UseSuggestion3, &QAction::triggered, this, [this] { guarded([this] { UseSuggestion(2); }); });
  connect(Close1, &QAction::triggered, this, guardedSlot(&TForm1::Close1Click));
  connect(Exit1, &QAction::triggered, this, guardedSlot(&TForm1::Exit1Click));
  connect(About1, &QAction::triggered, this, guardedSlot(&TForm1::About1Click));
  connect(Undo1, &QAction::triggered, this, guardedSlot(&TForm1::UndoClick));
  connect(Redo1, &QAction::triggered, this, guardedSlot(&TForm1::RedoClick));
  connect(undoStack, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
  connect(undoStack, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
  connect(undoStack, &QUndoStack::indexChanged, this, guardedSlot(&TForm1::ShowModified));
  connect(Find1, &QAction::triggered, this, guardedSlot(&TForm1::FindClick));
  connect(CommitAndNext1, &QAction::triggered, this, guardedSlot(&TForm1::CommitAndNext));
  connect(NextUntranslated1, &QAction::triggered, this, guardedSlot(&TForm1::NextUntranslatedClick));
  connect(PreviousUntranslated1, &QAction::triggered, this, guardedSlot(&TForm1::PreviousUntranslatedClick));
  // MarkAsFound1 carries an empty optional, which MarkKind takes as returning the chosen literals
  // to the kinds they were found with.
  const std::pair<QAction*, std::optional<Kind>> marks[] = {
      {MarkText1, Kind::Text},   {MarkTechnical1, Kind::Technical}, {MarkUnknown1, Kind::Unknown},
      {MarkDebug1, Kind::Debug}, {MarkAsFound1, {}}};
  for (const auto& [action, kind] : marks) {
    // Structured bindings cannot be captured by a lambda before C++20, so `kind` is copied by
    // init-capture.
    connect(action, &QAction::triggered, this, [this, kind = kind] { guarded([this, kind] { MarkKind(kind); }); });
  }
  connect(TranslateCopies1, &QAction::triggered, this, guardedSlot(&TForm1::TranslateCopiesClick));
  connect(CheckTranslations1, &QAction::triggered, this, guardedSlot(&TForm1::CheckTranslationsClick));
  // toggled, not triggered, so a setChecked from RestoreLayout reaches the list panel as well as a
  // click does.
  connect(GroupByClass1, &QAction::toggled, this, [this](bool on) { guarded([this, on] { GroupByClassClick(on); }); });
  connect(NotApplied1, &QAction::triggered, this, guardedSlot(&TForm1::NotAppliedClick));
  connect(GameContents1, &QAction::triggered, this, guardedSlot(&TForm1::GameContentsClick));
  connect(AddLetters1, &QAction::triggered, this, guardedSlot(&TForm1::AddLettersClick));
  connect(Memo2, &QPlainTextEdit::textChanged, this, guardedSlot(&TForm1::ShowFontPreview));
  // Ctrl+Enter inside the lower pane arrives as the editor's committed signal and ends in the same
  // CommitAndNext as the window-wide action.
  connect(Panel1, &TranslationEditor::committed, this, guardedSlot(&TForm1::CommitAndNext));
  connect(Panel1, &TranslationEditor::translationEdited, this, [this](UnitPlace place, const QString& text) {
    // The inner lambda runs before the outer one returns, so capturing place and text by reference
    // stays within their lifetime.
    guarded([&] { TranslationEdited(place, text); });
  });
  // Before the filter changes the rows, what is typed in the lower pane is stored for the literal
  // it belongs to.
  connect(ListPanel, &LiteralListPanel::filterChanging, this, guardedSlot(&TForm1::StoreTypedText));
  connect(ListPanel, &LiteralListPanel::chosenChanged, this, guardedSlot(&TForm1::ListBox1Click));
  connect(ListPanel, &LiteralListPanel::activated, this, guardedSlot(&TForm1::ListBox1DblClick));
  connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
    guarded([&] { ItemsChanged(first, last); });
  });
  // A reset, as when another document is shown, refreshes the progress counts and then the
  // not-applied label, in the order connected.
  connect(model, &QAbstractItemModel::modelReset, this, guardedSlot(&TForm1::ShowProgress));
  connect(model, &QAbstractItemModel::modelReset, this, guardedSlot(&TForm1::ShowNotApplied));
}

// Returns true when the handler finishes. Any exception is caught: a std::exception's message is
// decoded from the local 8-bit encoding. Any other exception leaves the message empty, yet the
// error dialog still appears with the product name as its title. Then false is returned.
bool TForm1::guarded(const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    message = QString::fromLocal8Bit(error.what());
  } catch (...) {
  }
  dialogs.inform(this, Dialogs::Icon::Error, product::Name, message);
  return false;
}

// Spontaneous shows come from the window system, as when a minimized window is restored; only a
// show requested by the program runs FormShow.
void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) guarded([this] { FormShow(); });
}

// The upper pane starts with the help text.
void TForm1::FormShow() { Help2Click(); }

// Regrouping keeps which classes are closed, by class.
void TForm1::GroupByClassClick(bool on) { ListPanel->setGrouped(on); }

// Each help line becomes one line of the upper pane.
void TForm1::Help2Click() { Panel1->showText(HelpLines().join(u'\n')); }

void TForm1::About1Click() { dialogs.inform(this, Dialogs::Icon::Information, AboutCaption(), AboutText()); }
