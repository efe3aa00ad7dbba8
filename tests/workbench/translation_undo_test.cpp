// Undo and redo of stored translations, and the modified flag that follows them.
#include <QAction>
#include <QLineEdit>
#include <QtTest>

#include "sidefile/side_file.h"
#include "window_fixture.h"
#include "workbench/translation_pane.h"

namespace {
QAction* Undo(const Workbench& window) { return window.action("Undo1"); }
}  // namespace

class TranslationUndoTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void init() {
    classPath = fixtures.copy(QStringLiteral("Greeter"), work);
    QFile::remove(QString::fromStdString(SideFilePath(classPath.toStdString())));
  }

  // Each Ctrl+Z takes back the most recently stored translation. The first one empties row 2 and
  // leaves row 0, and the form stays modified because one change is still there.
  void undoAndRedoWalkTheTranslationsAndTheModifiedFlag() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Привет"));
    window.translate(2, QStringLiteral("главный"));
    QVERIFY(window.form.modified());

    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.translation(2), QString());
    QCOMPARE(window.translation(0), QStringLiteral("Привет"));
    QVERIFY(window.form.modified());
    // After the second step the document is as it was opened, so the modified flag clears and Undo
    // has nothing left to take back.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.translation(0), QString());
    QVERIFY(!window.form.modified());
    QVERIFY(!Undo(window)->isEnabled());

    // Ctrl+Shift+Z redoes one step, the oldest undone one, so row 0 comes back while row 2 stays
    // empty.
    window.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.translation(0), QStringLiteral("Привет"));
    QCOMPARE(window.translation(2), QString());
    QVERIFY(window.form.modified());
  }

  // Saved in place, a class takes its translations in as its texts: the steps before are of
  // another text, and a new history begins.
  void aSaveInPlaceBeginsANewHistory() {
    Workbench window;
    window.open(classPath);
    window.translate(3, QStringLiteral("Пока"));
    window.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window.form.modified());
    QCOMPARE(window.itemText(3), QStringLiteral("Пока"));
    // The save clears the history, so the Ctrl+Z that follows leaves the saved text and the
    // unmodified flag as they are.
    QVERIFY(!Undo(window)->isEnabled());
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.itemText(3), QStringLiteral("Пока"));
    QVERIFY(!window.form.modified());
  }

  // The command finds its literal by class and position, not by the row the filter showed.
  void undoReachesALiteralEditedThroughTheFilter() {
    Workbench window;
    window.open(classPath);
    auto* filter = window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"));
    // With the filter "good" set, shown row 0 is the literal at position 3 (the redo below finds
    // "Пока" there). After the filter is cleared, row 0 is position 0 again.
    filter->setText(QStringLiteral("good"));
    window.translate(0, QStringLiteral("Пока"));
    filter->clear();
    window.translate(0, QStringLiteral("Привет"));
    window.key(Qt::Key_Z, Qt::ControlModifier);
    window.key(Qt::Key_Z, Qt::ControlModifier);

    // All four rows are empty only if the first undo went back to position 3, not to whatever row
    // 0 shows now.
    for (int row = 0; row < 4; ++row) QCOMPARE(window.translation(row), QString());
    // One redo brings back only the first command, and brings it back to position 3.
    window.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.translation(3), QStringLiteral("Пока"));
    QCOMPARE(window.translation(0), QString());
  }

  // Undo while typing takes what was typed back as one step, leaving the pane for more typing;
  // Redo brings it again, stored.
  void undoWhileTypingTakesTheTypingBackAsOneStep() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Привет"));
    window.clickRow(2);
    // No Tab follows the typing, so both typed pieces are still in the pane and unstored when
    // Ctrl+Z comes.
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("глав"));
    window.type(QStringLiteral("ный"));
    window.key(Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(window.translation(2), QString());
    QCOMPARE(window.memo2()->toPlainText(), QString());
    QCOMPARE(window.translation(0), QStringLiteral("Привет"));
    // Focus stays in the pane, and row 0's stored translation keeps the form modified.
    QCOMPARE(window.focus(), window.memo2());
    QVERIFY(window.form.modified());

    window.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.translation(2), QStringLiteral("главный"));
    QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("главный"));
    // Tab here stores nothing new: the two undos that follow reach row 0, which they would not if
    // Tab had added a step.
    window.key(Qt::Key_Tab);
    QCOMPARE(window.translation(2), QStringLiteral("главный"));
    window.key(Qt::Key_Z, Qt::ControlModifier);
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.translation(0), QString());
    QVERIFY(!window.form.modified());
  }

  void openingAnotherDocumentForgetsTheHistory() {
    Workbench window;
    window.open(classPath);
    window.translate(1, QStringLiteral("Холм"));
    QVERIFY(Undo(window)->isEnabled());
    // Reopening with unsaved changes asks a question. Without this scripted No, the empty script
    // would answer Cancel.
    window.dialogs.answers.push_back(Dialogs::Answer::No);
    window.open(classPath);

    QVERIFY(!Undo(window)->isEnabled());
    QVERIFY(!window.form.modified());
    // On the newly opened document, Ctrl+Z must not bring back the translation made before the
    // reopen.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.translation(1), QString());
  }

private:
  CompiledFixtures fixtures;
  // One folder serves the whole test object; init copies the class into it afresh before each
  // test.
  QTemporaryDir work;
  QString classPath;
};

QTEST_MAIN(TranslationUndoTest)
#include "translation_undo_test.moc"
