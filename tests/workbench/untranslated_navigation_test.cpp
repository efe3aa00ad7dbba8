// Going from one untranslated literal to the next: F3, Shift+F3 and Ctrl+Enter in the lower pane.
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QtTest>

#include "window_fixture.h"
#include "workbench/translation_pane.h"

namespace {
int ChosenRow(const Workbench& window) { return window.chosenRow(); }
}  // namespace

class UntranslatedNavigationTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void init() {
    // Play (translated), java.util.Vector (technical), Quit game, /logo.png (technical), Options
    classPath = fixtures.copy(QStringLiteral("Kinds"), work);
    WriteSideFile(classPath, {"Igrat"});
  }

  // Translated and technical literals are passed over; at either end the choice stays.
  void f3AndShiftF3SkipWhatNeedsNoTranslation() {
    Workbench window;
    window.open(classPath);
    window.list()->setFocus();
    const QList<std::pair<Qt::KeyboardModifiers, int>> steps{
        {Qt::NoModifier, 2}, {Qt::NoModifier, 4}, {Qt::NoModifier, 4}, {Qt::ShiftModifier, 2}, {Qt::ShiftModifier, 2}};
    for (const auto& [modifiers, expected] : steps) {
      window.key(Qt::Key_F3, modifiers);
      QCOMPARE(ChosenRow(window), expected);
      QCOMPARE(window.memo1()->toPlainText(), window.itemText(expected));
    }
    QVERIFY(!window.form.statusBar()->currentMessage().isEmpty());
  }

  // No player sees a debug literal: neither F3 nor Ctrl+Enter stops at one.
  void aDebugLiteralIsPassedOver() {
    Workbench window;
    window.open(classPath);
    window.clickRow(2);
    window.action("MarkDebug1")->trigger();
    window.clickRow(0);
    window.key(Qt::Key_F3);
    QCOMPARE(ChosenRow(window), 4);
    window.key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(ChosenRow(window), 4);

    window.clickRow(0);
    window.key(Qt::Key_Return);
    window.key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(ChosenRow(window), 4);
  }

  void ctrlEnterCommitsAndGoesOn() {
    Workbench window;
    window.open(classPath);
    window.clickRow(2);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Выход"));
    window.key(Qt::Key_Return, Qt::ControlModifier);

    QCOMPARE(window.translation(2), QStringLiteral("Выход"));
    QCOMPARE(ChosenRow(window), 4);
    QCOMPARE(window.focus(), window.memo2());
    QCOMPARE(window.memo2()->toPlainText(), QString());
    window.type(QStringLiteral("Опции"));
    window.key(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(window.translation(4), QStringLiteral("Опции"));
    QCOMPARE(ChosenRow(window), 4);
    QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("Опции"));
    QVERIFY(window.form.modified());

    // Enter alone still breaks the line.
    window.key(Qt::Key_Return);
    QCOMPARE(window.memo2()->toPlainText().count(u'\n'), 1);
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
  QString classPath;
};

QTEST_MAIN(UntranslatedNavigationTest)
#include "untranslated_navigation_test.moc"
