// Translations a side file kept for another text than the literal now at their position: told in
// the status bar, listed, and never shown as the literal's translation.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "sidefile/side_file.h"
#include "window_fixture.h"
#include "workbench/translation_pane.h"

namespace {
QLabel* NotApplied(const Workbench& window) { return window.form.findChild<QLabel*>(QStringLiteral("NotAppliedLabel")); }

// The line of the side file that starts with `start`, counted from 1; 0 when none does.
int LineOf(const QString& classPath, const QByteArray& start) {
  const QList<QByteArray> lines = ReadBytes(QString::fromStdString(SideFilePath(classPath.toStdString()))).split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith(start)) return i + 1;
  }
  return 0;
}
}  // namespace

// Greeter.class: "Hello, world", "HILL MILL LIMIT", "main", "Goodbye".
class NotAppliedTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void aTranslationMadeForAnotherTextIsToldAndListed() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    WriteSideFile(path, {"Privet", "", "", "Poka"},
                  {.madeFor = {"Hello, world", "HILL MILL LIMIT", "main", "Bye"}});
    Workbench window;
    window.open(path);
    QCOMPARE(window.translation(0), QStringLiteral("Privet"));
    QCOMPARE(window.translation(3), QString());
    QVERIFY(NotApplied(window)->isVisibleTo(&window.form));
    QVERIFY2(NotApplied(window)->text().contains(QStringLiteral("1 translation was made for another text and was not applied")),
             qPrintable(NotApplied(window)->text()));
    QVERIFY(window.action("NotApplied1")->isEnabled());

    // From the status bar's message: the list, closed without going anywhere.
    emit NotApplied(window)->linkActivated(QStringLiteral("not-applied"));
    const QStringList columns{"Class", "Line", "Made for", "Text now", "Translation"};
    const QStringList entry{path, QString::number(LineOf(path, "3=")), "Bye", "Goodbye", "Poka"};
    QCOMPARE(window.dialogs.tablesShown.size(), std::size_t{1});
    QCOMPARE(window.dialogs.tablesShown[0], (QList<QStringList>{columns, entry}));
    QCOMPARE(window.chosenRow(), -1);

    // From the View menu: the entry gone to chooses its literal.
    window.dialogs.lineAnswers.push_back(0);
    window.action("NotApplied1")->trigger();
    QCOMPARE(window.dialogs.tablesShown.size(), std::size_t{2});
    QCOMPARE(window.chosenRow(), 3);
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Goodbye"));
    QCOMPARE(window.memo2()->toPlainText(), QString());

    window.open(fixtures.copyWithoutSideFile(QStringLiteral("Kinds"), work));
    QVERIFY(!NotApplied(window)->isVisibleTo(&window.form));
    QVERIFY(!window.action("NotApplied1")->isEnabled());
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
};

QTEST_MAIN(NotAppliedTest)
#include "not_applied_test.moc"
