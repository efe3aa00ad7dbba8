// Edit > Check Translations...: the consistency check on the open document, its findings listed,
// the one chosen selected in the list.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <QPlainTextEdit>
#include <QtTest>

#include "window_fixture.h"
#include "workbench/string_list_model.h"

namespace {
// The check goes through the same action the menu item carries, so its answers come from the
// window's dialogs, as a user's would.
void Check(const Workbench& window) {
  window.action("CheckTranslations1")->trigger();
}

// The chosen literal is read by its source-text role from the current index, whatever its column
// shows.
QString ChosenText(const Workbench& window) {
  return window.list()->currentIndex().data(StringListModel::SourceTextRole).toString();
}
}  // namespace

// Kinds.class: "Play", "java.util.Vector" (technical), "Quit game", "/logo.png" (technical), "Options".
class TranslationCheckTest : public QObject {
  Q_OBJECT

private slots:
  // Runs once before all tests and stops them if the temporary folder or the compiled fixtures are
  // unusable, reporting fixtures.check's message.
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // Runs before each test, so every test opens its own fresh copy of Kinds and no translation
  // carries over from the one before.
  void init() { classPath = fixtures.copyWithoutSideFile(QStringLiteral("Kinds"), work); }

  // A plain translation of literal 0 raises nothing, so one information box is shown and no list.
  void noFindingsIsSaidPlainly() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Igrat"));
    Check(window);
    QVERIFY(window.dialogs.listsShown.empty());
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(window.dialogs.boxes[0].icon, Dialogs::Icon::Information);
    QCOMPARE(window.dialogs.boxes[0].text, QStringLiteral("No findings."));
  }

  // As the command line says them; choosing one selects its literal and shows it.
  void theFindingsAreListedAndTheOneChosenIsSelected() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Igrat %s"));
    window.translate(1, QStringLiteral("java.util.Stack"));
    window.clickRow(4);
    window.dialogs.lineAnswers.push_back(2);
    Check(window);
    QCOMPARE(window.dialogs.listsShown.size(), std::size_t{1});
    const QStringList lines = window.dialogs.listsShown[0];
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], classPath + QStringLiteral(":0: conversions none in the text, %s in the translation"));
    QCOMPARE(lines[1], classPath + QStringLiteral(":0: \u00D72.0 as long as the text"));
    QVERIFY2(lines[2].startsWith(classPath + QStringLiteral(":1: a technical literal is translated")), qPrintable(lines[2]));
    QCOMPARE(ChosenText(window), QStringLiteral("java.util.Vector"));
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("java.util.Vector"));
    QCOMPARE(window.list()->selectionModel()->selectedRows().size(), 1);
  }

  // With no line answer queued, the list ends unchosen and the literal clicked before, row 4,
  // stays chosen.
  void closingTheListChoosesNothing() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Igrat %s"));
    window.clickRow(4);
    Check(window);
    QCOMPARE(window.dialogs.listsShown.size(), std::size_t{1});
    QCOMPARE(ChosenText(window), QStringLiteral("Options"));
  }

  // The translation being typed is checked, as a save would take it.
  void theTranslationBeingTypedCounts() {
    // Return opens the editor on row 2; the typed text is not committed, yet the check reports its
    // trailing space and leaves it as the translation afterwards.
    Workbench window;
    window.open(classPath);
    window.clickRow(2);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Vyhod "));
    Check(window);
    QCOMPARE(window.dialogs.listsShown.size(), std::size_t{1});
    QCOMPARE(window.dialogs.listsShown[0],
             QStringList{classPath + QStringLiteral(":2: trailing spaces 0 in the text, 1 in the translation")});
    QCOMPARE(window.translation(2), QStringLiteral("Vyhod "));
  }

  // Hiding the two technical literals leaves 3 of 5 shown; choosing the only finding, on literal
  // 1, has to uncheck the filter to show it.
  void aLiteralTheFilterHidesIsShownAgain() {
    Workbench window;
    window.open(classPath);
    window.translate(1, QStringLiteral("java.util.Stack"));
    auto* hideTechnical = window.form.findChild<QCheckBox*>(QStringLiteral("HideTechnical"));
    hideTechnical->setChecked(true);
    QCOMPARE(window.shownCount(), 3);
    window.dialogs.lineAnswers.push_back(0);
    Check(window);
    QVERIFY(!hideTechnical->isChecked());
    QCOMPARE(window.shownCount(), 5);
    QCOMPARE(ChosenText(window), QStringLiteral("java.util.Vector"));
  }

  // The desktop's list: Enter on a line goes to it, Escape closes the list with nothing chosen.
  void theDesktopListGivesTheLineGoneTo_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("enter") << int(Qt::Key_Return) << 1;
    QTest::newRow("escape") << int(Qt::Key_Escape) << -1;
  }

  // This one uses the desktop dialogs; the zero-delay timer fires once the modal list's own event
  // loop is running.
  void theDesktopListGivesTheLineGoneTo() {
    QFETCH(int, key);
    QFETCH(int, expected);
    QtDialogs dialogs;
    // A list that is not there closes the dialog, so that the test fails rather than waits.
    QTimer::singleShot(0, [key] {
      QWidget* shown = QApplication::activeModalWidget();
      auto* list = shown ? shown->findChild<QListWidget*>() : nullptr;
      if (!list || list->count() != 3) {
        if (shown) shown->close();
        return;
      }
      // Enter on row 1 gives 1; Escape gives no value, which value_or turns into -1.
      list->setCurrentRow(1);
      QTest::keyClick(list, static_cast<Qt::Key>(key));
    });
    const std::optional<int> chosen = dialogs.chooseLine(nullptr, QStringLiteral("Check Translations"),
                                                         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QCOMPARE(chosen.value_or(-1), expected);
  }

private:
  // The fixtures and the work folder live for the whole test class; classPath is replaced before
  // each test.
  CompiledFixtures fixtures;
  QTemporaryDir work;
  QString classPath;
};

QTEST_MAIN(TranslationCheckTest)
#include "translation_check_test.moc"
