// File > Open Recent: what was opened last, newest first, kept between runs.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include "window_fixture.h"
#include "workbench/recent_files.h"

namespace {
// Finds the Open Recent submenu by its object name, OpenRecent1.
QMenu* RecentMenu(const Workbench& window) { return window.form.findChild<QMenu*>(QStringLiteral("OpenRecent1")); }

// Keeps only the remembered paths, leaving out separators and the ClearRecent1 action.
QList<QAction*> Entries(const Workbench& window) {
  QList<QAction*> entries;
  for (QAction* action : RecentMenu(window)->actions()) {
    if (!action->isSeparator() && action->objectName() != QStringLiteral("ClearRecent1")) entries << action;
  }
  return entries;
}

// Each caption is "&N " and the path, where N counts from 1 at the newest entry.
QStringList Captions(const Workbench& window) {
  QStringList captions;
  for (const QAction* action : Entries(window)) captions << action->text();
  return captions;
}

// Returns null when the menu has no ClearRecent1 action, which the first test checks before using
// the result.
QAction* ClearEntry(const Workbench& window) {
  for (QAction* action : RecentMenu(window)->actions()) {
    if (action->objectName() == QStringLiteral("ClearRecent1")) return action;
  }
  return nullptr;
}
}  // namespace

class RecentFilesTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The nine copies of Kinds under different names are one more than the eight the list keeps,
    // so the oldest must fall off.
    const QString kinds = fixtures.copy(QStringLiteral("Kinds"), work);
    for (int i = 0; i < 9; ++i) {
      const QString path = work.filePath(QStringLiteral("game%1.class").arg(i));
      QVERIFY(QFile::copy(kinds, path));
      paths << path;
    }
  }

  // The list outlives each window, as the second test shows, so it is emptied before every test
  // function. Without this, entries from one test would show up in the next.
  void init() { recent_files::Clear(); }

  // Eight kept; one opened again moves to the top rather than coming twice.
  void theNewestComeFirstAndEightAreKept() {
    Workbench window;
    QVERIFY(Entries(window).isEmpty());
    QVERIFY(ClearEntry(window) && !ClearEntry(window)->isEnabled());
    for (const QString& path : paths) window.open(path);
    QStringList expected;
    // After paths[0] to paths[8] are opened, i runs from 8 down to 1. That gives "&1 " with
    // paths[8] through "&8 " with paths[1]; paths[0], opened first, has dropped off.
    for (int i = 8; i >= 1; --i) expected << QStringLiteral("&%1 ").arg(9 - i) + paths[i];
    QCOMPARE(Captions(window), expected);

    // paths[4] is already on the list. Opening it again keeps the count at 8, moves it to &1 and
    // leaves a single copy.
    window.open(paths[4]);
    QCOMPARE(Entries(window).size(), 8);
    QCOMPARE(Captions(window).first(), QStringLiteral("&1 ") + paths[4]);
    QCOMPARE(Captions(window).filter(paths[4]).size(), 1);
  }

  void anEntryOpensItsFileAndTheListOutlivesTheWindow() {
    {
      // This window is destroyed at the closing brace, and the next one must still list both
      // paths.
      Workbench window;
      window.open(paths[0]);
      window.open(work.path());  // a folder is remembered as a file is
    }
    Workbench window;
    QCOMPARE(Captions(window), (QStringList{QStringLiteral("&1 ") + work.path(), QStringLiteral("&2 ") + paths[0]}));
    // Entry 1 is paths[0]. Triggering it opens that file and moves it to the top.
    Entries(window).at(1)->trigger();
    QVERIFY(window.form.classLoaded());
    QCOMPARE(QString::fromStdString(window.form.fileName()), paths[0]);
    QCOMPARE(Captions(window).first(), QStringLiteral("&1 ") + paths[0]);
  }

  // Told, taken off the list, and the document open stays open.
  void anEntryThatIsGoneIsToldAndDropped() {
    const QString gone = work.filePath(QStringLiteral("gone.class"));
    QVERIFY(QFile::copy(paths[0], gone));
    Workbench window;
    window.open(gone);
    window.open(paths[1]);
    // The file is deleted only after it is on the list, at index 1 behind paths[1], so the entry
    // points at nothing.
    QVERIFY(QFile::remove(gone));
    Entries(window).at(1)->trigger();
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    QVERIFY2(window.dialogs.boxes[0].text.contains(gone + QStringLiteral(" is no longer there")),
             qPrintable(window.dialogs.boxes[0].text));
    QCOMPARE(Captions(window), QStringList{QStringLiteral("&1 ") + paths[1]});
    QCOMPARE(QString::fromStdString(window.form.fileName()), paths[1]);
  }

  void clearEmptiesTheList() {
    Workbench window;
    window.open(paths[0]);
    QVERIFY(ClearEntry(window)->isEnabled());
    ClearEntry(window)->trigger();
    QVERIFY(Entries(window).isEmpty());
    QVERIFY(!ClearEntry(window)->isEnabled());
    // recent_files::Paths() reads the kept list, so Clear empties what is stored between runs, not
    // just the menu.
    QVERIFY(recent_files::Paths().isEmpty());
  }

private:
  PrivateSettings settings;  // before anything reads or writes the list: never the user's own
  CompiledFixtures fixtures;
  QTemporaryDir work;
  QStringList paths;
};

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
