/*
 * Test support that drives the main window as a user would. ScriptedDialogs answers every file,
 * question and choice dialog from queues and records what it was shown. Workbench holds a TForm1
 * built on those dialogs and feeds it real clicks and keystrokes. The free functions prepare
 * fixture classes, side files and jars. Workbench's members are built in declaration order:
 * PrivateSettings sets the environment first, then the dialogs, then the form that uses both. open
 * queues its path before pressing Ctrl+O, because an empty queue answers nullopt, or Cancel for
 * questions.
 */
#include "window_fixture.h"

#include <QAction>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QtTest>

#include "sidefile/side_file.h"
#include "workbench/literal_table.h"
#include "workbench/literal_table_view.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"
#include "text/code_page.h"
#include "workbench/widget_text.h"

namespace {
// Takes the front answer when the queue has one, else the default. With {No} queued, the first
// question gets No and the next gets Cancel.
template <class Answer>
Answer Next(std::deque<Answer>& script, Answer unanswered) {
  if (!script.empty()) {
    unanswered = std::move(script.front());
    script.pop_front();
  }
  return unanswered;
}
}  // namespace

std::optional<QString> ScriptedDialogs::openClassFile(QWidget*) {
  ++openShown;
  return Next<std::optional<QString>>(openAnswers, std::nullopt);
}

// Folders share the class queue and counter, so a test queues the answers for both in the order
// they are asked.
std::optional<QString> ScriptedDialogs::openFolder(QWidget*) {
  ++openShown;
  return Next<std::optional<QString>>(openAnswers, std::nullopt);
}

std::optional<QString> ScriptedDialogs::saveClassFile(QWidget*) {
  ++saveShown;
  return Next<std::optional<QString>>(saveAnswers, std::nullopt);
}

// The jar and catalog dialogs delegate, so they draw on the same queues and counters as the class
// dialogs.
std::optional<QString> ScriptedDialogs::saveJarFile(QWidget* owner) { return saveClassFile(owner); }

std::optional<QString> ScriptedDialogs::openCatalogFile(QWidget* owner) { return openClassFile(owner); }

std::optional<QString> ScriptedDialogs::saveCatalogFile(QWidget* owner) { return saveClassFile(owner); }

Dialogs::Answer ScriptedDialogs::ask(QWidget*, const QString& caption, const QString& text) {
  questions << caption + QStringLiteral(": ") + text;
  return Next(answers, Answer::Cancel);
}

void ScriptedDialogs::inform(QWidget* owner, Icon icon, const QString& caption, const QString& text) {
  // owned records whether the box had an owning widget.
  boxes.push_back({icon, caption, text, owner != nullptr});
}

std::optional<QString> ScriptedDialogs::chooseLanguage(QWidget*, const QString& current) {
  languagesShown << current;
  return Next<std::optional<QString>>(languageAnswers, std::nullopt);
}

std::optional<int> ScriptedDialogs::chooseLine(QWidget*, const QString&, const QStringList& lines) {
  listsShown.push_back(lines);
  return Next<std::optional<int>>(lineAnswers, std::nullopt);
}

std::optional<int> ScriptedDialogs::chooseRow(QWidget*, const QString&, const QStringList& columns,
                                              const QList<QStringList>& rows) {
  // Shares lineAnswers with chooseLine. The recorded table holds the column titles as its first
  // row.
  tablesShown.push_back(QList<QStringList>{columns} + rows);
  return Next<std::optional<int>>(lineAnswers, std::nullopt);
}

PrivateSettings::PrivateSettings() {
  // Static, so the folders are made once per program and last until it exits; every Workbench in
  // one test program shares them. Qt reads these variables for config and data locations on
  // Unix-like systems.
  static const QTemporaryDir folder, data;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
}

Workbench::Workbench() {
  form.resize(900, 600);
  // A fixed size and split keep row geometry the same on each run, which clickRow's coordinates
  // rely on.
  form.findChild<QSplitter*>(QStringLiteral("Splitter1"))->setSizes({320, 580});
  form.show();
  form.activateWindow();
  // Keys are sent to the focused widget, so an inactive window would miss them; only a warning is
  // given, and the test goes on.
  if (!QTest::qWaitForWindowActive(&form)) qWarning("the window did not become active");
}

LiteralTableView* Workbench::list() const { return form.findChild<LiteralTableView*>(QStringLiteral("ListBox1")); }

// The filter's rows are the literals in view order.
int Workbench::shownCount() const { return list()->table()->sourceModel()->rowCount(); }

QModelIndex Workbench::shown(int row) const { return list()->table()->fromFilterRow(row); }

int Workbench::shownRow(const QModelIndex& index) const { return list()->table()->filterRow(index); }

int Workbench::chosenRow() const {
  const QModelIndexList chosen = list()->selectionModel()->selectedRows();
  // -1 both when nothing is chosen and when several rows are.
  return chosen.size() == 1 ? shownRow(chosen.constFirst()) : -1;
}
QPlainTextEdit* Workbench::memo1() const { return form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }
TranslationPane* Workbench::memo2() const { return form.findChild<TranslationPane*>(QStringLiteral("Memo2")); }

QWidget* Workbench::focus() const {
  QWidget* focused = QApplication::focusWidget();
  // With nothing focused, keys still go to the form, so its shortcuts fire.
  return focused ? focused : const_cast<TForm1*>(&form);
}

void Workbench::open(const QString& path) {
  dialogs.openAnswers.push_back(path);
  key(Qt::Key_O, Qt::ControlModifier);
}

void Workbench::clickRow(int row) {
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rowRect(row).center());
}

void Workbench::doubleClickRow(int row) {
  const QPoint at = rowRect(row).center();
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // Each delivers its own event: mouseClick sends a press and release, mouseDClick a press and
  // double-click, and the final release ends the gesture.
  QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void Workbench::key(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(focus(), static_cast<Qt::Key>(key), modifiers);
}

void Workbench::type(const QString& text) {
  for (QChar c : text) {
    // Key_unknown carrying the character as text lets the widget insert any letter, Cyrillic
    // included. Focus is looked up for each event, as typing may move it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(focus(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(focus(), &release);
  }
}

void Workbench::translate(int row, const QString& text) {
  clickRow(row);
  // Enter moves into the translation pane, and Tab goes back to the list, storing what was typed.
  key(Qt::Key_Return);
  type(text);
  key(Qt::Key_Tab);
}

const TextUnit& Workbench::unit(int row) const { return form.items().unit(row); }

QString Workbench::itemText(int row) const { return ToWidgetText(unit(row).source); }

QString Workbench::translation(int row) const { return ToWidgetText(unit(row).translation); }

// The list lays its items out from the event loop, as it would in the running program.
QImage Workbench::renderList() const {
  QCoreApplication::processEvents();
  return list()->viewport()->grab().toImage();
}

QAction* Workbench::action(const char* name) const {
  return form.findChild<QAction*>(QString::fromLatin1(name));
}

// The index comes from the view-order row, then moves to the requested column.
QRect Workbench::rowRect(int row, int column) const { return list()->visualRect(shown(row).siblingAtColumn(column)); }

namespace {
QDir FixtureClasses() { return QDir(QStringLiteral(VERDALUNE_JAVA_CLASSES)); }
}  // namespace

QString CompiledFixtures::check() const {
  // Checks only that the folder holds some class, not each fixture by name.
  if (FixtureClasses().entryList({QStringLiteral("*.class")}).isEmpty()) {
    return FixtureClasses().path() + QStringLiteral(" holds no classes: the build compiles them there");
  }
  return {};
}

QString CompiledFixtures::copy(const QString& name, const QTemporaryDir& folder) const {
  const QString target = folder.filePath(name + QStringLiteral(".class"));
  // The old copy is removed first because QFile::copy does not overwrite. The path is returned
  // even if the copy failed.
  QFile::remove(target);
  QFile::copy(FixtureClasses().filePath(name + QStringLiteral(".class")), target);
  return target;
}

QString CompiledFixtures::copyWithoutSideFile(const QString& name, const QTemporaryDir& folder) const {
  // .rus is the side file name this removes before copying.
  QFile::remove(folder.filePath(name + QStringLiteral(".rus")));
  return copy(name, folder);
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty array, the same as an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // If the file cannot be opened, nothing is written and nothing is reported.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

void WriteSideFile(const QString& classPath, const std::vector<std::string>& translations, const SideFileExtras& extras) {
  std::vector<std::u16string> texts, sources;
  // Translations arrive as Windows-1251 bytes and are decoded to UTF-16. Their made-for texts go
  // through FromWidgetText instead.
  for (const std::string& translation : translations) texts.push_back(Windows1251().decode(translation));
  for (const QString& source : extras.madeFor) sources.push_back(FromWidgetText(source));
  const Status saved = SaveTranslations(SideFilePath(QFile::encodeName(classPath).toStdString()),
                                        {.translations = texts, .sources = sources, .toReview = extras.toReview},
                                        SideFileEncoding::Windows1251);
  // qFatal ends the whole test program, so no test runs on a side file that was not written.
  if (!saved) qFatal("%s", saved.error().describe().c_str());
}

std::string Cp1251(const QString& text) { return Windows1251().encode(FromWidgetText(text)); }

QStringList StoredTranslations(const QString& classPath, std::size_t count) {
  // The vector is sized to count before reading, so the list has one entry per literal.
  std::vector<std::u16string> stored(count);
  const Result<SideFileLoad> loaded = ReadTranslations(SideFilePath(QFile::encodeName(classPath).toStdString()), stored);
  // On failure the list's only entry is the error description, so a comparison fails and shows it.
  if (!loaded) return {QString::fromStdString(loaded.error().describe())};
  QStringList translations;
  for (const std::u16string& translation : stored) translations << ToWidgetText(translation);
  return translations;
}

QString JavaExecutable() { return QStringLiteral(VERDALUNE_JAVA); }

QString PackJar(const QString& jar, const QTemporaryDir& folder, const QStringList& names) {
  QStringList arguments{QStringLiteral("--create"), QStringLiteral("--no-manifest"), QStringLiteral("--file"), jar};
  // -C makes each class an entry at the jar's root instead of under the folder's path.
  for (const QString& name : names) arguments << QStringLiteral("-C") << folder.path() << name + QStringLiteral(".class");
  QProcess packer;
  packer.setProcessChannelMode(QProcess::MergedChannels);
  // Uses the jar tool from the same folder as the java executable.
  packer.start(QFileInfo(JavaExecutable()).dir().filePath(QStringLiteral("jar")), arguments);
  // Merged channels let readAll return the tool's output and errors together. A timeout, crash or
  // non-zero exit counts as failure.
  if (!packer.waitForFinished(120000) || packer.exitStatus() != QProcess::NormalExit || packer.exitCode() != 0) {
    return QStringLiteral("jar failed: ") + QString::fromLocal8Bit(packer.readAll()) + packer.errorString();
  }
  return {};
}
