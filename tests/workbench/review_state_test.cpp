// Translations to review: shown as such, confirmed by Ctrl+Enter, counted, and visited by F3.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "list_pixels.h"
#include "window_fixture.h"
#include "workbench/literal_table.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
// The StatesLabel text gives three counts: "N done, N to review, N untranslated".
QString States(const Workbench& window) { return window.form.findChild<QLabel*>(QStringLiteral("StatesLabel"))->text(); }

// The display text of the state column for a shown row.
QString StateShown(const Workbench& window, int row) {
  return window.shown(row).siblingAtColumn(LiteralTable::StateColumn).data().toString();
}
}  // namespace

// Kinds.class: "Play" and "Quit game" translated and to review, "java.util.Vector" and "/logo.png"
// technical, "Options" untranslated.
class ReviewStateTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void init() {
    classPath = fixtures.copy(QStringLiteral("Kinds"), work);
    // Rows 0 and 2 get translations and both are marked to review; the other rows get empty text.
    // init runs before each test, so every test starts from a fresh copy of the class and this
    // side file.
    WriteSideFile(classPath, {"Igrat", "", "Vyhod", "", ""}, {.toReview = {0, 2}});
  }

  void aTranslationToReviewIsShownAndCounted() {
    Workbench window;
    window.open(classPath);
    QCOMPARE(StateShown(window, 0), QStringLiteral("needs review"));
    QCOMPARE(StateShown(window, 4), QStringLiteral("untranslated"));
    // Rows 0 and 2 are to review and row 4 is untranslated. The technical rows 1 and 3 appear in
    // none of the counts.
    QCOMPARE(States(window), QStringLiteral("0 done, 2 to review, 1 untranslated"));
    // The first column of row 0 ends with the class's summary: 2 of the 3 counted literals are
    // translated, and 2 of those are to review.
    QVERIFY2(window.list()->table()->index(0, 0).data().toString().endsWith(QStringLiteral(" \u2014 2/3, 2 to review")),
             qPrintable(window.list()->table()->index(0, 0).data().toString()));
    window.list()->setFocus();
    const QColor base = window.list()->palette().color(QPalette::Active, QPalette::Base);
    const QImage image = window.renderList();
    // base is the list's background colour, which Ink compares against. Both the state cell and
    // the translation cell of a row to review must show ReviewColor.
    QVERIFY(Near(Ink(image, window.rowRect(2, LiteralTable::StateColumn), base), ReviewColor));
    QVERIFY(Near(Ink(image, window.rowRect(2, LiteralTable::TranslationColumn), base), ReviewColor));

    window.clickRow(2);
    window.key(Qt::Key_Return);
    // Ctrl+End puts the cursor after "Vyhod", so "!" is added at the end, and Tab stores "Vyhod!".
    window.key(Qt::Key_End, Qt::ControlModifier);
    window.type(QStringLiteral("!"));
    window.key(Qt::Key_Tab);
    QCOMPARE(window.translation(2), QStringLiteral("Vyhod!"));
    QVERIFY2(window.unit(2).needsReview, "typing alone confirms nothing");
    QCOMPARE(StateShown(window, 2), QStringLiteral("needs review"));
  }

  // Ctrl+Enter in the lower pane confirms the translation, one step of Undo, and goes on to the
  // next literal still to work on, whether to review or untranslated.
  void ctrlEnterConfirmsAndGoesOn() {
    Workbench window;
    window.open(classPath);
    window.clickRow(0);
    window.key(Qt::Key_Return);
    // Ctrl+Return confirms row 0 and skips the technical row 1 to reach row 2. It keeps focus in
    // the lower pane, so work can go straight on.
    window.key(Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!window.unit(0).needsReview);
    QCOMPARE(window.chosenRow(), 2);
    QCOMPARE(window.focus(), window.memo2());
    QCOMPARE(StateShown(window, 0), QStringLiteral("done"));
    QCOMPARE(States(window), QStringLiteral("1 done, 1 to review, 1 untranslated"));
    QVERIFY(window.form.modified());

    // The second confirm goes on to row 4, the untranslated literal, which is what is left to do.
    window.key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(window.chosenRow(), 4);
    QCOMPARE(States(window), QStringLiteral("2 done, 0 to review, 1 untranslated"));
    // Each confirm is its own Undo step, so undoing runs in reverse: row 2 first, then row 0.
    // After both, the window is back to its opened state and no longer modified.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(window.unit(2).needsReview);
    QVERIFY(!window.unit(0).needsReview);
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(window.unit(0).needsReview);
    QCOMPARE(States(window), QStringLiteral("0 done, 2 to review, 1 untranslated"));
    QVERIFY(!window.form.modified());
  }

  // Edit > Confirm Translation on several chosen confirms them all as one step.
  void severalChosenAreConfirmedAtOnce() {
    Workbench window;
    window.open(classPath);
    window.clickRow(0);
    // A Shift-click on row 3 extends the choice to rows 0 through 3. Only rows 0 and 2 had
    // anything to confirm, and the next row still to work on is 4.
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, Qt::ShiftModifier, window.rowRect(3).center());
    window.action("CommitAndNext1")->trigger();
    QVERIFY(!window.unit(0).needsReview);
    QVERIFY(!window.unit(2).needsReview);
    QCOMPARE(window.chosenRow(), 4);
    // One Ctrl+Z brings back both marks, so the whole choice was confirmed as a single step.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(window.unit(0).needsReview);
    QVERIFY(window.unit(2).needsReview);
  }

  // F3 stops at a translation to review as at an untranslated literal, never at a technical one.
  void f3VisitsWhatIsLeftToDoInOrder() {
    Workbench window;
    window.open(classPath);
    window.list()->setFocus();
    // Starting with no row chosen, F3 stops at 0, 2 and 4. A further F3 at the last stop stays on
    // 4 rather than wrapping, and Shift+F3 goes back to 2.
    const QList<std::pair<Qt::KeyboardModifiers, int>> steps{
        {Qt::NoModifier, 0}, {Qt::NoModifier, 2}, {Qt::NoModifier, 4}, {Qt::NoModifier, 4}, {Qt::ShiftModifier, 2}};
    for (const auto& [modifiers, expected] : steps) {
      window.key(Qt::Key_F3, modifiers);
      QCOMPARE(window.chosenRow(), expected);
    }
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
  QString classPath;
};

QTEST_MAIN(ReviewStateTest)
#include "review_state_test.moc"
