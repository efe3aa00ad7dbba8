// The window itself, opening a class and the ways of closing it.
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include "sidefile/side_file.h"
#include "list_pixels.h"
#include "window_fixture.h"
#include "workbench/widget_text.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
// Caption expected while no class is open. failedOpensSayWhy also compares against it, so a failed
// open must put the title back exactly as it was at start.
const QString StartCaption = QStringLiteral("Verdalune - [https://verdalune.example.org]");
// The four literals of the Greeter fixture in list order. The row numbers passed to translate()
// and translation() below index this list; for example, row 1 is "HILL MILL LIMIT".
const QStringList GreeterLiterals{QStringLiteral("Hello, world"), QStringLiteral("HILL MILL LIMIT"),
                                  QStringLiteral("main"), QStringLiteral("Goodbye")};

// Qt shows "*" in place of "[*]" while the window is modified.
QString OpenCaption(const QString& path) { return QStringLiteral("[") + path + QStringLiteral("][*] - Verdalune"); }

// Collects the text of each shown row from 0 to shownCount()-1. An empty list gives an empty
// QStringList, so comparing the result against GreeterLiterals checks both the count and the order
// of rows.
QStringList ItemTexts(const Workbench& window) {
  QStringList texts;
  for (int row = 0; row < window.shownCount(); ++row) texts << window.itemText(row);
  return texts;
}
}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

private slots:
  // Runs once before every test. The temporary directory must exist, and fixtures.check() returns
  // an empty string when all is well; otherwise its text becomes the printed failure reason.
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void startsWithHelpTextAndNoClass() {
    Workbench window;
    QCOMPARE(window.form.windowTitle(), StartCaption);
    const QStringList help = window.memo1()->toPlainText().split(u'\n');
    QCOMPARE(help.size(), 11);
    QCOMPARE(help.first(), QStringLiteral("  <<Verdalune>> A short guide"));
    QVERIFY2(help[1].startsWith(QStringLiteral("1. Open the game's jar file with File->Open")), qPrintable(help[1]));
    QVERIFY2(help[1].contains(QStringLiteral("nothing needs unpacking")), "the game is no longer unpacked by hand");
    QVERIFY2(help[6].contains(QStringLiteral("Game_ru.jar")), qPrintable(help[6]));
    QCOMPARE(help.last(), QStringLiteral("A. Send all questions and remarks to the forum: https://verdalune.example.org/forum"));
    // With nothing open, the list is enabled but empty, while the translation pane stays disabled.
    QVERIFY(window.list()->isEnabled());
    QCOMPARE(window.shownCount(), 0);
    QVERIFY(!window.memo2()->isEnabled());
    QVERIFY(window.memo1()->isReadOnly());
    // The source pane is read-only and out of the Tab chain. In the translation pane, Tab moves
    // focus instead of inserting a tab; literalsInAnyScriptAreShownExactly relies on this to leave
    // the pane.
    QVERIFY(!(window.memo1()->focusPolicy() & Qt::TabFocus));
    QVERIFY(window.memo2()->tabChangesFocus());
  }

  void menusCarryTheCommands() {
    Workbench window;
    // The bar's own overflow menu has no name.
    QList<QMenu*> menus = window.form.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    // Only named menus count, and the index checks below depend on the order in which the bar's
    // menus were created.
    menus.removeIf([](const QMenu* menu) { return menu->objectName().isEmpty(); });
    QCOMPARE(menus.size(), 5);
    QCOMPARE(menus[0]->title(), QStringLiteral("&File"));
    QCOMPARE(menus[1]->title(), QStringLiteral("&Edit"));
    QCOMPARE(menus[2]->title(), QStringLiteral("&View"));
    QCOMPARE(menus[3]->title(), QStringLiteral("F&ont"));
    QCOMPARE(menus[4]->title(), QStringLiteral("  &?  "));
    QStringList file;
    // Separators are recorded as "-", so the expected list pins both the text and the grouping of
    // the actions.
    for (QAction* action : menus[0]->actions()) file << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(file, (QStringList{"&Open Class File...", "Open &Folder...", "Open &Recent", "-", "&Save", "Save &As...",
                                "-", "&Export...", "&Import...", "&Take Translations From...", "Target &Language...", "Language &Files...", "-",
                                "&Close Class File", "-", "E&xit"}));
    QStringList edit;
    for (QAction* action : menus[1]->actions()) edit << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(edit, (QStringList{"&Undo", "&Redo", "-", "&Find...", "-", "&Confirm Translation",
                                "&Next Untranslated", "&Previous Untranslated", "-", "Use Suggestion &1",
                                "Use Suggestion &2", "Use Suggestion &3", "-", "&Mark As", "Translate &Copies", "-",
                                "Check &Translations..."}));
    QStringList marks;
    // The submenu is found by the object name "MarkAs1" under Edit; it is the one behind the
    // "&Mark As" entry.
    for (QAction* action : menus[1]->findChild<QMenu*>(QStringLiteral("MarkAs1"))->actions()) marks << action->text();
    QCOMPARE(marks, (QStringList{"&Text", "T&echnical", "&Unknown", "&Debug", "As &Found"}));
    QStringList view;
    for (QAction* action : menus[2]->actions()) view << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(view, (QStringList{"&Group by Class", "-", "Translations &Not Applied...", "Game &Contents..."}));
    QStringList font;
    for (QAction* action : menus[3]->actions()) font << action->text();
    QCOMPARE(font, QStringList{"&Add Letters"});
    // A class or a game without a font of its own has no letters to add.
    QVERIFY(!window.action("AddLetters1")->isEnabled());
    QCOMPARE(menus[4]->actions().first()->text(), QStringLiteral("&About ..."));
    // Only the first help entry's text is fixed; the other six are checked by count alone.
    QCOMPARE(menus[4]->actions().size(), 7);
    QCOMPARE(window.action("Open2")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(window.action("Save1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(window.action("CommitAndNext1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    QCOMPARE(window.action("UseSuggestion3")->shortcut(), QKeySequence(QStringLiteral("Ctrl+3")));
    // Both tool buttons must take no focus, so a click on them leaves focus where it was, and each
    // must carry an icon.
    for (const char* name : {"ToolButton1", "ToolButton2"}) {
      auto* button = window.form.findChild<QToolButton*>(QString::fromLatin1(name));
      QVERIFY(button);
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
      QVERIFY(!button->icon().isNull());
    }
    // The buttons act through the menu actions, so Open and Save share their shortcut, text and
    // enabled state with the menu entries.
    QCOMPARE(window.form.findChild<QToolButton*>(QStringLiteral("ToolButton1"))->defaultAction(), window.action("Open2"));
    QCOMPARE(window.form.findChild<QToolButton*>(QStringLiteral("ToolButton2"))->defaultAction(), window.action("Save1"));
  }

  void aboutBoxNamesTheVersion() {
    Workbench window;
    // The action is triggered directly rather than through the menu, and the box it raises is then
    // read back from window.dialogs.boxes.
    window.action("About1")->trigger();
    QCOMPARE(window.dialogs.boxes.size(), 1u);
    const ScriptedDialogs::Box& box = window.dialogs.boxes.front();
    QCOMPARE(box.icon, Dialogs::Icon::Information);
    // A box with an icon is expected to be owned by the window, the same rule failedOpensSayWhy
    // checks for every box.
    QVERIFY(box.owned);
    const QStringList lines = box.text.split(u'\n');
    // Three lines: the version line, a middle line left unchecked, and the site address.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Verdalune  -  v1.1   "));
    QCOMPARE(lines[2], QStringLiteral("https://verdalune.example.org"));
  }

  void opensTheClassWithItsStoredTranslations() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    // The side file holds one entry per literal, in order. Only the second entry gets text, stored
    // as Cp1251, and it must come back decoded as translation(1).
    WriteSideFile(path, {"", Cp1251(QStringLiteral("ХОЛМ")), "", ""});
    // The raw bytes are kept so the test can prove later that opening and then closing without
    // edits leaves the side file untouched.
    const QByteArray sideFile = ReadBytes(QString::fromStdString(SideFilePath(path.toStdString())));
    Workbench window;
    window.open(path);

    // open() passes through the open-file dialog once, and the absence of any box means reading
    // the side file raised no warning.
    QCOMPARE(window.dialogs.openShown, 1);
    QVERIFY(window.dialogs.boxes.empty());
    QCOMPARE(ItemTexts(window), GreeterLiterals);
    QCOMPARE(window.form.windowTitle(), OpenCaption(path));
    QVERIFY(!window.form.isWindowModified());
    QVERIFY(window.form.classLoaded());
    QVERIFY(!window.form.modified());
    QVERIFY(window.list()->isEnabled());
    QVERIFY(!window.memo2()->isEnabled());  // nothing chosen yet to type a translation for
    // Opening selects nothing, which is why the translation pane above is still disabled.
    QVERIFY(window.list()->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(window.translation(1), QStringLiteral("ХОЛМ"));

    // Ink reads each row's colour from a rendered image of the list, given the list's active Base
    // colour. Row 1, which is translated, must come out near TranslatedColor; row 0, which is not,
    // must stay away from it.
    const QImage image = window.renderList();
    const QColor base = window.list()->palette().color(QPalette::Active, QPalette::Base);
    QVERIFY(Near(Ink(image, window.rowRect(1), base), TranslatedColor));
    QVERIFY(!Near(Ink(image, window.rowRect(0), base), TranslatedColor));

    // Closing an unmodified class asks no question, and the byte comparison below shows the side
    // file was not rewritten.
    window.action("Close1")->trigger();
    QVERIFY(window.dialogs.questions.isEmpty());
    QVERIFY(!window.form.classLoaded());
    QCOMPARE(ReadBytes(QString::fromStdString(SideFilePath(path.toStdString()))), sideFile);
  }

  // Builds nine rows: each of three close paths crossed with each of three answers. For example,
  // "exit, Cancel" carries path "exit" and Cancel cast to int, since the column holds an int.
  void closePathsAskToSave_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    const std::pair<const char*, Dialogs::Answer> answers[] = {
        {"Yes", Dialogs::Answer::Yes}, {"No", Dialogs::Answer::No}, {"Cancel", Dialogs::Answer::Cancel}};
    for (const char* path : {"close class", "exit", "close box"})
      for (const auto& [name, answer] : answers)
        QTest::addRow("%s, %s", path, name) << QString::fromLatin1(path) << static_cast<int>(answer);
  }

  void closePathsAskToSave() {
    QFETCH(QString, path);
    QFETCH(int, answer);
    const QString classPath = fixtures.copy(QStringLiteral("Greeter"), work);
    const QString sideFile = QString::fromStdString(SideFilePath(classPath.toStdString()));
    // Removing the side file first means that its existence after the close shows whether a save
    // happened.
    QFile::remove(sideFile);
    Workbench window;
    window.open(classPath);
    // translate marks the class modified, so every close path below has to ask the save question.
    window.translate(0, QStringLiteral("Privet"));
    QVERIFY(window.form.modified());
    // Exactly one answer is queued, for the single save question each path raises.
    window.dialogs.answers.push_back(static_cast<Dialogs::Answer>(answer));

    if (path == QStringLiteral("close class")) window.action("Close1")->trigger();
    if (path == QStringLiteral("exit")) window.action("Exit1")->trigger();
    // Closes the native window handle rather than calling a menu action.
    if (path == QStringLiteral("close box")) window.form.windowHandle()->close();

    QCOMPARE(window.dialogs.questions, QStringList{QStringLiteral("Save: Save Russian Text?")});
    const bool cancelled = answer == static_cast<int>(Dialogs::Answer::Cancel);
    // Only Yes writes the file. StoredTranslations then reads back four entries, and the first
    // must be the text typed above.
    QCOMPARE(QFile::exists(sideFile), answer == static_cast<int>(Dialogs::Answer::Yes));
    if (QFile::exists(sideFile)) QCOMPARE(StoredTranslations(classPath, 4)[0], QStringLiteral("Privet"));
    // After Cancel, everything stays as it was. After Yes or No the class is gone, and the window
    // hides on every path except "close class". For example, "exit, No" ends with classLoaded
    // false and isVisible false.
    QCOMPARE(window.form.classLoaded(), cancelled);
    QCOMPARE(window.form.isVisible(), cancelled || path == QStringLiteral("close class"));
    if (cancelled) {
      QVERIFY(window.form.modified());
      QCOMPARE(window.translation(0), QStringLiteral("Privet"));
      QCOMPARE(window.form.windowTitle(), OpenCaption(classPath));
      QVERIFY(window.form.isWindowModified());
    } else {
      // After a completed close, the caption differs from StartCaption, and the list ends up
      // disabled, unlike at start.
      QCOMPARE(window.form.windowTitle(), QStringLiteral("Verdalune"));
      QVERIFY(!window.form.isWindowModified());
      QCOMPARE(window.shownCount(), 0);
      QVERIFY(!window.list()->isEnabled());
      QVERIFY(!window.memo2()->isEnabled());
    }
  }

  // With no class loaded, Exit has nothing to save, so the window hides without asking.
  void closingWithoutClassClosesAtOnce() {
    Workbench window;
    window.action("Exit1")->trigger();
    QVERIFY(!window.form.isVisible());
    QVERIFY(window.dialogs.questions.isEmpty());
  }

  // The file is chosen first, then the question asked: Cancel there keeps the class open.
  void cancelInTheQuestionKeepsTheClass() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    Workbench window;
    window.open(path);
    window.translate(2, QStringLiteral("glavnoe"));
    window.dialogs.answers.push_back(Dialogs::Answer::Cancel);
    // The Silent file is chosen first (openShown reaches 2), then the save question is asked;
    // Cancel leaves Greeter open with its unsaved row 2.
    window.open(fixtures.copy(QStringLiteral("Silent"), work));
    QCOMPARE(window.dialogs.openShown, 2);
    QCOMPARE(window.dialogs.questions, QStringList{QStringLiteral("Save: Save Russian Text?")});
    QVERIFY(window.form.classLoaded());
    QCOMPARE(window.form.fileName(), path.toStdString());
    QCOMPARE(window.translation(2), QStringLiteral("glavnoe"));
  }

  // The file is chosen first: cancelling the choice leaves the open class as it was, unasked.
  void cancelledOpenDialogLeavesTheClassOpen() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    Workbench window;
    window.open(path);
    window.translate(0, QStringLiteral("Privet"));
    // Ctrl+O reaches the open dialog through its shortcut. With no file picked, no question is
    // asked and the modified mark stays set.
    window.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(window.dialogs.openShown, 2);
    QVERIFY(window.dialogs.questions.isEmpty());
    QVERIFY(window.form.classLoaded());
    QCOMPARE(window.form.fileName(), path.toStdString());
    QCOMPARE(window.form.windowTitle(), OpenCaption(path));
    QVERIFY(window.form.isWindowModified());
    QCOMPARE(ItemTexts(window), GreeterLiterals);
    QVERIFY(window.list()->isEnabled());
    QCOMPARE(window.translation(0), QStringLiteral("Privet"));
  }

  // Answering Yes saves before the reopen, so the fresh load reads "Poka" from the side file and
  // starts unmodified.
  void reopeningAfterYesShowsTheTranslationsJustWritten() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    QFile::remove(QString::fromStdString(SideFilePath(path.toStdString())));
    Workbench window;
    window.open(path);
    window.translate(3, QStringLiteral("Poka"));
    window.dialogs.answers.push_back(Dialogs::Answer::Yes);
    window.open(path);
    QVERIFY(window.form.classLoaded());
    QVERIFY(!window.form.modified());
    QCOMPARE(window.translation(3), QStringLiteral("Poka"));
  }

  // Each row gives the file's bytes and the expected boxes as "icon|caption|text". An empty
  // QByteArray means no file is written, so the open finds nothing at the path.
  void failedOpensSayWhy_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("not a class") << QByteArray("plain text, not a class") << QStringList{"Error|Error|Not a Class File!"};
    QTest::newRow("missing") << QByteArray()
                             << QStringList{QStringLiteral("Error|Error|No input stream was provided. (%1: No such file or "
                                                           "directory)")
                                                .arg(work.filePath(QStringLiteral("Broken.class")))};
    // Keeps only the first 40 bytes of a real class file, so reading runs out before the file is
    // complete.
    QTest::newRow("cut short") << ReadBytes(fixtures.copy(QStringLiteral("Greeter"), work)).left(40)
                               << QStringList{"Error|Error|Unexpected end of file."};
    // Silent reads without error but has no literals, so the box is an Information box rather than
    // an Error.
    QTest::newRow("no literals") << ReadBytes(fixtures.copy(QStringLiteral("Silent"), work))
                                 << QStringList{"Information|Attention|Where is no strings in file"};
  }

  void failedOpensSayWhy() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, boxes);
    const QString path = work.filePath(QStringLiteral("Broken.class"));
    // Removing first stops one row's file from lingering into the next row, which matters for the
    // "missing" case.
    QFile::remove(path);
    if (!content.isEmpty()) WriteBytes(path, content);
    Workbench window;
    window.open(path);

    QStringList shown;
    for (const ScriptedDialogs::Box& box : window.dialogs.boxes) {
      // Icon names are indexed by the enum's int value, so this order must match Dialogs::Icon:
      // None, Information, Warning, Error.
      static const char* icons[] = {"None", "Information", "Warning", "Error"};
      shown << QString::fromLatin1(icons[static_cast<int>(box.icon)]) + u'|' + box.caption + u'|' + box.text;
      // A box is owned by the window exactly when it has an icon.
      QCOMPARE(box.owned, box.icon != Dialogs::Icon::None);
    }
    QCOMPARE(shown, boxes);
    QVERIFY(!window.form.classLoaded());
    // fileName keeps the attempted path even after a failure, while the title returns to
    // StartCaption.
    QCOMPARE(window.form.fileName(), path.toStdString());
    QCOMPARE(window.form.windowTitle(), StartCaption);
    QCOMPARE(window.shownCount(), 0);
    QVERIFY(!window.memo2()->isEnabled());
  }

  void sideFileThatCannotBeWrittenKeepsTheClassOpen() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    const QString sideFile = QString::fromStdString(SideFilePath(path.toStdString()));
    QFile::remove(sideFile);
    // A directory placed at the side file's path makes both reading and writing that path fail.
    QVERIFY(QDir().mkdir(sideFile));
    Workbench window;
    window.open(path);
    window.translate(1, QStringLiteral("Holm"));
    // Two Yes answers are queued, one for Close1 and one for form.close(). Each save attempt
    // fails, so neither close goes ahead.
    window.dialogs.answers = {Dialogs::Answer::Yes, Dialogs::Answer::Yes};
    window.action("Close1")->trigger();
    window.form.close();

    // Told once on opening that the translations could not be read, then at each failed write.
    QCOMPARE(window.dialogs.boxes.size(), 3u);
    QCOMPARE(window.dialogs.boxes[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(window.dialogs.boxes[0].text.contains(QStringLiteral("Unable to read ") + sideFile),
             qPrintable(window.dialogs.boxes[0].text));
    // Boxes 1 and 2 are one per failed write, one from each close attempt.
    for (std::size_t i = 1; i < window.dialogs.boxes.size(); ++i) {
      const ScriptedDialogs::Box& box = window.dialogs.boxes[i];
      QCOMPARE(box.icon, Dialogs::Icon::Error);
      QVERIFY2(box.text.startsWith(QStringLiteral("Unable to write to ") + sideFile), qPrintable(box.text));
    }
    QVERIFY(window.form.isVisible());
    QVERIFY(window.form.classLoaded());
    QVERIFY(window.form.modified());
    QCOMPARE(window.form.windowTitle(), OpenCaption(path));
    QCOMPARE(window.translation(1), QStringLiteral("Holm"));
    // The directory is removed so it no longer sits at the side file's path in the work directory.
    QVERIFY(QFileInfo(sideFile).isDir());
    QVERIFY(QDir().rmdir(sideFile));
  }

  void openingByPathAsksNoDialog() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    Workbench window;
    // OpenClassFile takes the path directly, so the open dialog is never shown and openShown stays
    // 0.
    window.form.OpenClassFile(path);
    QCOMPARE(window.dialogs.openShown, 0);
    QVERIFY(window.form.classLoaded());
    QCOMPARE(window.form.windowTitle(), OpenCaption(path));
  }

  void translationStillBeingTypedIsOfferedOnClose() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    QFile::remove(QString::fromStdString(SideFilePath(path.toStdString())));
    Workbench window;
    window.open(path);
    // Return moves into the translation pane, and the typed text is not confirmed before Close1.
    // The assertions show that the pending text still counts as a change and is saved.
    window.clickRow(0);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Zdravstvuj"));
    window.dialogs.answers.push_back(Dialogs::Answer::Yes);
    window.action("Close1")->trigger();
    QCOMPARE(window.dialogs.questions.size(), 1);
    QCOMPARE(StoredTranslations(path, 4)[0], QStringLiteral("Zdravstvuj"));
  }

  void panesAreEmptyOnceAClassIsOpenedOrClosed() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    QFile::remove(QString::fromStdString(SideFilePath(path.toStdString())));
    Workbench window;
    window.open(path);
    window.clickRow(1);
    QCOMPARE(window.memo1()->toPlainText(), GreeterLiterals[1]);

    // Reopening empties both panes, even though row 1 was chosen before.
    window.open(path);
    QVERIFY(window.form.classLoaded());
    QCOMPARE(window.memo1()->toPlainText(), QString());
    QCOMPARE(window.memo2()->toPlainText(), QString());
    window.clickRow(2);
    // Closing with row 2 chosen empties both panes as well.
    window.action("Close1")->trigger();
    QCOMPARE(window.memo1()->toPlainText(), QString());
    QCOMPARE(window.memo2()->toPlainText(), QString());
  }

  // Down and Up both choose row 0 when nothing is chosen; only Enter also moves focus into the
  // translation pane.
  void firstKeyWithNothingChosenChoosesTheFirstLiteral_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("intoThePane");
    QTest::newRow("Down") << int(Qt::Key_Down) << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
  }

  void firstKeyWithNothingChosenChoosesTheFirstLiteral() {
    QFETCH(int, key);
    QFETCH(bool, intoThePane);
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    Workbench window;
    window.open(path);
    window.list()->setFocus();
    QVERIFY(!window.memo2()->isEnabled());
    window.key(key);

    const QModelIndexList chosen = window.list()->selectionModel()->selectedRows();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(window.shownRow(chosen.constFirst()), 0);
    QCOMPARE(window.memo1()->toPlainText(), GreeterLiterals[0]);
    QVERIFY(window.memo2()->isEnabled());
    QCOMPARE(window.focus() == window.memo2(), intoThePane);
    // A second Down then moves normally to row 1, showing that the first key only chose a row
    // rather than moving from one.
    if (!intoThePane) {
      window.key(Qt::Key_Down);
      QCOMPARE(window.shownRow(window.list()->selectionModel()->selectedRows().constFirst()), 1);
    }
  }

  void nothingTypedWithoutAChosenLiteralIsLost() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    QFile::remove(QString::fromStdString(SideFilePath(path.toStdString())));
    Workbench window;
    window.open(path);
    // The translation pane is still disabled here, so the typed text must not reach it or mark the
    // class modified.
    window.list()->setFocus();
    window.memo2()->setFocus();
    window.type(QStringLiteral("lost"));
    QCOMPARE(window.memo2()->toPlainText(), QString());
    QVERIFY(!window.form.modified());
  }

  void literalsInAnyScriptAreShownExactly() {
    // The Scripts fixture starts with literals in several scripts mixed with symbols, and its
    // first three rows must match them character for character.
    const QString path = fixtures.copy(QStringLiteral("Scripts"), work);
    Workbench window;
    window.open(path);
    const QStringList expected{QStringLiteral("开始游戏"), QStringLiteral("Ωμέγα"), QStringLiteral("★ Ключ ♥")};
    QCOMPARE(ItemTexts(window).mid(0, 3), expected);
    window.clickRow(0);
    QCOMPARE(window.memo1()->toPlainText(), expected[0]);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Начать игру ★"));
    // Tab leaves the pane. Choosing row 0 again then shows the translation kept for it.
    window.key(Qt::Key_Tab);
    window.clickRow(0);
    QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("Начать игру ★"));
  }

  void layoutIsRememberedBetweenStarts() {
    PrivateSettings settings;
    ScriptedDialogs dialogs;
    QList<int> listSizes;
    QList<int> paneSizes;
    {
      TForm1 first(dialogs);
      first.resize(730, 510);
      auto* outer = first.findChild<QSplitter*>(QStringLiteral("Splitter1"));
      auto* inner = first.findChild<QSplitter*>(QStringLiteral("Splitter2"));
      first.show();
      QVERIFY(QTest::qWaitForWindowExposed(&first));
      // Sizes are set after the window is exposed, and the values compared later are the ones
      // sizes() reports, which may differ from those requested.
      outer->setSizes({410, 320});
      inner->setSizes({150, 300});
      listSizes = outer->sizes();
      paneSizes = inner->sizes();
      QVERIFY(first.close());
    }
    TForm1 second(dialogs);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.size(), QSize(730, 510));
    QCOMPARE(second.findChild<QSplitter*>(QStringLiteral("Splitter1"))->sizes(), listSizes);
    QCOMPARE(second.findChild<QSplitter*>(QStringLiteral("Splitter2"))->sizes(), paneSizes);
  }

  // With no layout stored, the window takes two thirds of the screen: room for the list and both
  // panes. The test runs on a screen larger than the old fixed size (tests/workbench/CMakeLists.txt).
  void firstStartTakesTwoThirdsOfTheScreen() {
    PrivateSettings settings;
    // Removing the "window" group leaves no stored layout, so the default size rule applies.
    QSettings().remove(QStringLiteral("window"));
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString sizes = QStringLiteral("%1x%2 on %3x%4").arg(form.width()).arg(form.height()).arg(screen.width()).arg(screen.height());
    // For example, on an available area of 1920x1080 the form must be at least 1280x720 and no
    // larger than the screen.
    QVERIFY2(form.width() >= screen.width() * 2 / 3 && form.height() >= screen.height() * 2 / 3, qPrintable(sizes));
    QVERIFY2(form.width() <= screen.width() && form.height() <= screen.height(), qPrintable(sizes));
  }

private:
  // fixtures supplies the compiled class files that each test copies into work, the temporary
  // directory shared by all tests in this class.
  CompiledFixtures fixtures;
  QTemporaryDir work;
};

// QTEST_MAIN creates the application and runs each private slot in turn. The moc include is needed
// because this class with Q_OBJECT is declared in the .cpp file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
