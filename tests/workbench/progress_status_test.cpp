// The status bar's count of translated literals, for the chosen literal's class and for everything open.
#include <QDir>
#include <QLabel>
#include <QtTest>

#include "window_fixture.h"

namespace {
// Reads the text of the QLabel named ProgressLabel. The tests compare it whole: the chosen
// literal's class and its count, then " · ", then the folder's name and the count for everything
// open.
QString Progress(const Workbench& window) {
  return window.form.findChild<QLabel*>(QStringLiteral("ProgressLabel"))->text();
}
}  // namespace

class ProgressStatusTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // Technical literals are not counted; the count follows every stored translation.
  void countsFollowTheTranslations() {
    QTemporaryDir folder;
    fixtures.copy(QStringLiteral("Greeter"), folder);
    // Kinds gets a side file holding one translation, "Igrat", before the folder is opened. That
    // is the 1 in 1/7, where 7 is Greeter's 4 counted literals plus Kinds' 3.
    WriteSideFile(fixtures.copy(QStringLiteral("Kinds"), folder), {"Igrat"});
    const QString name = QDir(folder.path()).dirName();
    Workbench window;
    window.form.OpenClassFile(folder.path());
    // With no row chosen, only the count for everything open is shown.
    QCOMPARE(Progress(window), name + QStringLiteral(" 1/7"));

    window.clickRow(1);
    QCOMPARE(Progress(window), QStringLiteral("Greeter.class 0/4 · ") + name + QStringLiteral(" 1/7"));
    window.translate(6, QStringLiteral("Vyhod"));
    QCOMPARE(Progress(window), QStringLiteral("Kinds.class 2/3 · ") + name + QStringLiteral(" 2/7"));
    // Row 5 holds a literal that is not counted, so translating it leaves both counts as they
    // were.
    window.translate(5, QStringLiteral("java.util.Stack"));
    QCOMPARE(Progress(window), QStringLiteral("Kinds.class 2/3 · ") + name + QStringLiteral(" 2/7"));
    // Return opens row 6 for editing, Ctrl+A and Delete empty it, and Tab stores the empty text.
    // That takes one translation off both counts: 2/3 becomes 1/3 and 2/7 becomes 1/7.
    window.clickRow(6);
    window.key(Qt::Key_Return);
    window.key(Qt::Key_A, Qt::ControlModifier);
    window.key(Qt::Key_Delete);
    window.key(Qt::Key_Tab);
    QCOMPARE(Progress(window), QStringLiteral("Kinds.class 1/3 · ") + name + QStringLiteral(" 1/7"));

    // Closing asks whether to save. The queued No answers that question, and once closed the label
    // is empty.
    window.dialogs.answers.push_back(Dialogs::Answer::No);
    window.form.close();
    QCOMPARE(Progress(window), QString());
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
};

QTEST_MAIN(ProgressStatusTest)
#include "progress_status_test.moc"
