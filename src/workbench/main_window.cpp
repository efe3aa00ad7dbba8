#include "workbench/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "workbench/help_text.h"
#include "workbench/literal_filter.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/tool_icons.h"
#include "workbench/translation_pane.h"

namespace {
// The window was laid out for an 11-pixel font; its sizes grow with the font in use.
int Scaled(const QWidget* widget, int pixels) {
  const double factor = std::max(1.0, QFontMetrics(widget->font()).height() / 13.0);
  return static_cast<int>(pixels * factor);
}

QAction* MakeAction(QObject* owner, const char* name, const QString& caption) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QToolButton* ButtonFor(QToolBar* bar, QAction* action, const char* name) {
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
  button->setObjectName(QString::fromLatin1(name));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
}  // namespace

TForm1::TForm1(Dialogs& dialogs, QWidget* parent) : QMainWindow(parent), dialogs(dialogs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(product::Name + QStringLiteral(" - [") + product::Site + QStringLiteral("]"));
  createActions();
  createMenu();
  createToolBar();
  createPanes();
  bindEvents();
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  PlaceLabel = new QLabel(statusBar());
  PlaceLabel->setObjectName(QStringLiteral("PlaceLabel"));
  statusBar()->addPermanentWidget(PlaceLabel);
  ProgressLabel = new QLabel(statusBar());
  ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  statusBar()->addPermanentWidget(ProgressLabel);
  resize(Scaled(this, 500), Scaled(this, 400));
  setAcceptDrops(true);
  RestoreLayout();
}

// The window comes back where the user left it, with the panes as they were divided.
void TForm1::RestoreLayout() {
  const QSettings settings;
  restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
  Splitter1->restoreState(settings.value(QStringLiteral("window/listSplitter")).toByteArray());
  Splitter2->restoreState(settings.value(QStringLiteral("window/paneSplitter")).toByteArray());
}

void TForm1::SaveLayout() const {
  QSettings settings;
  settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
  settings.setValue(QStringLiteral("window/listSplitter"), Splitter1->saveState());
  settings.setValue(QStringLiteral("window/paneSplitter"), Splitter2->saveState());
}

// The panes and the list outlive this body while the base class takes them down: nothing they
// signal may reach a handler any more.
TForm1::~TForm1() {
  ListBox1->removeEventFilter(this);
  ListBox1->disconnect(this);
  ListBox1->selectionModel()->disconnect(this);
  Memo2->disconnect(this);
  model->disconnect(this);
  undoStack->disconnect(this);
  FilterEdit->disconnect(this);
  UntranslatedOnly->disconnect(this);
  HideTechnical->disconnect(this);
}

void TForm1::createActions() {
  Open2 = MakeAction(this, "Open2", QStringLiteral("&Open Class File..."));
  Open2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Open2->setIcon(OpenIcon());
  OpenFolder1 = MakeAction(this, "OpenFolder1", QStringLiteral("Open &Folder..."));
  Save1 = MakeAction(this, "Save1", QStringLiteral("&Save"));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Save1->setIcon(SaveIcon());
  SaveAs1 = MakeAction(this, "SaveAs1", QStringLiteral("Save &As..."));
  Export1 = MakeAction(this, "Export1", QStringLiteral("&Export..."));
  Import1 = MakeAction(this, "Import1", QStringLiteral("&Import..."));
  Close1 = MakeAction(this, "Close1", QStringLiteral("&Close Class File"));
  Exit1 = MakeAction(this, "Exit1", QStringLiteral("E&xit"));
  undoStack = new QUndoStack(this);
  Undo1 = MakeAction(this, "Undo1", QStringLiteral("&Undo"));
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Undo1->setEnabled(false);
  Redo1 = MakeAction(this, "Redo1", QStringLiteral("&Redo"));
  Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Redo1->setEnabled(false);
  Find1 = MakeAction(this, "Find1", QStringLiteral("&Find..."));
  Find1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  NextUntranslated1 = MakeAction(this, "NextUntranslated1", QStringLiteral("&Next Untranslated"));
  NextUntranslated1->setShortcut(QKeySequence(Qt::Key_F3));
  PreviousUntranslated1 = MakeAction(this, "PreviousUntranslated1", QStringLiteral("&Previous Untranslated"));
  PreviousUntranslated1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  MarkText1 = MakeAction(this, "MarkText1", QStringLiteral("&Text"));
  MarkTechnical1 = MakeAction(this, "MarkTechnical1", QStringLiteral("T&echnical"));
  MarkUnknown1 = MakeAction(this, "MarkUnknown1", QStringLiteral("&Unknown"));
  MarkAsFound1 = MakeAction(this, "MarkAsFound1", QStringLiteral("As &Found"));
  TranslateCopies1 = MakeAction(this, "TranslateCopies1", QStringLiteral("Translate &Copies"));
  TranslateCopies1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  CheckTranslations1 = MakeAction(this, "CheckTranslations1", QStringLiteral("Check &Translations..."));
  About1 = MakeAction(this, "About1", QStringLiteral("&About ..."));
  Help2 = MakeAction(this, "Help2", VersionLine());
  About3 = MakeAction(this, "About3", PurposeLine());
  About5 = MakeAction(this, "About5", product::Site);
  About6 = MakeAction(this, "About6", product::Forum);
}

void TForm1::createMenu() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("Open1"));
  file->addActions({Open2, OpenFolder1});
  OpenRecent1 = file->addMenu(QStringLiteral("Open &Recent"));
  OpenRecent1->setObjectName(QStringLiteral("OpenRecent1"));
  ShowRecentFiles();
  file->addSeparator()->setObjectName(QStringLiteral("N2"));
  file->addActions({Save1, SaveAs1});
  file->addSeparator();
  file->addActions({Export1, Import1});
  file->addSeparator()->setObjectName(QStringLiteral("N3"));
  file->addAction(Close1);
  file->addSeparator()->setObjectName(QStringLiteral("N1"));
  file->addAction(Exit1);
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  edit->addActions({Undo1, Redo1});
  edit->addSeparator();
  edit->addAction(Find1);
  edit->addSeparator();
  edit->addActions({NextUntranslated1, PreviousUntranslated1});
  edit->addSeparator();
  QMenu* mark = edit->addMenu(QStringLiteral("&Mark As"));
  mark->setObjectName(QStringLiteral("MarkAs1"));
  mark->addActions({MarkText1, MarkTechnical1, MarkUnknown1, MarkAsFound1});
  edit->addAction(TranslateCopies1);
  edit->addSeparator();
  edit->addAction(CheckTranslations1);
  QMenu* help = menuBar()->addMenu(QStringLiteral("  &?  "));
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
  ToolBar1->toggleViewAction()->setEnabled(false);
  ToolBar1->addActions({Open2, Save1});
  ToolButton1 = ButtonFor(ToolBar1, Open2, "ToolButton1");
  ToolButton2 = ButtonFor(ToolBar1, Save1, "ToolButton2");
}

void TForm1::createPanes() {
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);

  model = new StringListModel(this);
  filter = new LiteralFilter(this);
  filter->setSourceModel(model);
  QWidget* listPanel = createListPanel(Splitter1);
  ListBox1 = new QListView(listPanel);
  listPanel->layout()->addWidget(ListBox1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setModel(filter);
  ListBox1->setItemDelegate(new StringItemDelegate(ListBox1));
  // Several literals are chosen at once to give them a kind; the panes show the current one.
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBox1->setUniformItemSizes(true);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
  ListBox1->addActions({MarkText1, MarkTechnical1, MarkUnknown1, MarkAsFound1, TranslateCopies1});

  Panel1 = new QWidget(Splitter1);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  Splitter2 = new QSplitter(Qt::Vertical, Panel1);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->setChildrenCollapsible(false);
  panelLayout->addWidget(Splitter2);

  Memo1 = new QPlainTextEdit(Splitter2);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFocusPolicy(Qt::ClickFocus);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo2 = new TranslationPane(Splitter2);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo2->setEnabled(false);

  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({Scaled(this, 121), Scaled(this, 379)});
  Splitter2->setStretchFactor(1, 1);
  Splitter2->setSizes({Scaled(this, 89), Scaled(this, 260)});
  setTabOrder(ListBox1, Memo2);
  setCentralWidget(Splitter1);
}

// The filter field and its switches above the list. They are reached by Ctrl+F or the mouse,
// out of the Tab round between the list and the lower pane.
QWidget* TForm1::createListPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("ListPanel"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FilterEdit = new QLineEdit(panel);
  FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
  FilterEdit->setPlaceholderText(QStringLiteral("Filter (Ctrl+F)"));
  FilterEdit->setClearButtonEnabled(true);
  FilterEdit->setFocusPolicy(Qt::ClickFocus);
  layout->addWidget(FilterEdit);
  auto* switches = new QHBoxLayout;
  UntranslatedOnly = new QCheckBox(QStringLiteral("Untranslated only"), panel);
  UntranslatedOnly->setObjectName(QStringLiteral("UntranslatedOnly"));
  HideTechnical = new QCheckBox(QStringLiteral("Hide technical"), panel);
  HideTechnical->setObjectName(QStringLiteral("HideTechnical"));
  for (QCheckBox* box : {UntranslatedOnly, HideTechnical}) {
    box->setFocusPolicy(Qt::NoFocus);
    switches->addWidget(box);
  }
  switches->addStretch();
  layout->addLayout(switches);
  return panel;
}

void TForm1::bindEvents() {
  connect(Open2, &QAction::triggered, this, guardedSlot(&TForm1::Open2Click));
  connect(OpenFolder1, &QAction::triggered, this, guardedSlot(&TForm1::OpenFolderClick));
  connect(Save1, &QAction::triggered, this, guardedSlot(&TForm1::Save1Click));
  connect(SaveAs1, &QAction::triggered, this, guardedSlot(&TForm1::SaveAs1Click));
  connect(Export1, &QAction::triggered, this, guardedSlot(&TForm1::ExportClick));
  connect(Import1, &QAction::triggered, this, guardedSlot(&TForm1::ImportClick));
  connect(Close1, &QAction::triggered, this, guardedSlot(&TForm1::Close1Click));
  connect(Exit1, &QAction::triggered, this, guardedSlot(&TForm1::Exit1Click));
  connect(About1, &QAction::triggered, this, guardedSlot(&TForm1::About1Click));
  connect(Undo1, &QAction::triggered, this, guardedSlot(&TForm1::UndoClick));
  connect(Redo1, &QAction::triggered, this, guardedSlot(&TForm1::RedoClick));
  connect(undoStack, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
  connect(undoStack, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
  connect(undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) { SetModified(!clean); });
  connect(Find1, &QAction::triggered, this, guardedSlot(&TForm1::FindClick));
  connect(NextUntranslated1, &QAction::triggered, this, guardedSlot(&TForm1::NextUntranslatedClick));
  connect(PreviousUntranslated1, &QAction::triggered, this, guardedSlot(&TForm1::PreviousUntranslatedClick));
  const std::pair<QAction*, std::optional<Kind>> marks[] = {
      {MarkText1, Kind::Text}, {MarkTechnical1, Kind::Technical}, {MarkUnknown1, Kind::Unknown}, {MarkAsFound1, {}}};
  for (const auto& [action, kind] : marks) {
    connect(action, &QAction::triggered, this, [this, kind] { guarded([this, kind] { MarkKind(kind); }); });
  }
  connect(TranslateCopies1, &QAction::triggered, this, guardedSlot(&TForm1::TranslateCopiesClick));
  connect(CheckTranslations1, &QAction::triggered, this, guardedSlot(&TForm1::CheckTranslationsClick));
  connect(Memo2, &TranslationPane::committed, this, guardedSlot(&TForm1::CommitAndNext));
  connect(FilterEdit, &QLineEdit::textChanged, this, guardedSlot(&TForm1::ApplyFilter));
  for (QCheckBox* box : {UntranslatedOnly, HideTechnical})
    connect(box, &QCheckBox::toggled, this, guardedSlot(&TForm1::ApplyFilter));
  // A click on the item already chosen changes no selection but shows it again all the same.
  connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guardedSlot(&TForm1::ListBox1Click));
  connect(ListBox1, &QListView::clicked, this, guardedSlot(&TForm1::ListBox1Click));
  connect(ListBox1, &QListView::doubleClicked, this, guardedSlot(&TForm1::ListBox1DblClick));
  connect(Memo2, &TranslationPane::exited, this, guardedSlot(&TForm1::Memo2Exit));
  ListBox1->installEventFilter(this);
  connect(model, &QAbstractItemModel::dataChanged, this, guardedSlot(&TForm1::ShowProgress));
  connect(model, &QAbstractItemModel::modelReset, this, guardedSlot(&TForm1::ShowProgress));
}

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

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) guarded([this] { FormShow(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    bool handled = false;
    guarded([&] { handled = ListBox1KeyPress(key); });
    if (handled) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormShow() { Help2Click(); }

void TForm1::Help2Click() { Memo1->setPlainText(HelpLines().join(u'\n')); }

void TForm1::About1Click() { dialogs.inform(this, Dialogs::Icon::Warning, AboutCaption(), AboutText()); }
