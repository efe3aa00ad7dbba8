// Kinds the user gives literals in the window: the commands, undo, what follows the kind, saving.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtTest>

#include "window_fixture.h"
#include "workbench/string_list_model.h"

namespace {
// Kinds as ints, so they fit QTest int columns and compare directly with KindRole data.
constexpr int Text = static_cast<int>(Kind::Text);
constexpr int Technical = static_cast<int>(Kind::Technical);
constexpr int Unknown = static_cast<int>(Kind::Unknown);
constexpr int Debug = static_cast<int>(Kind::Debug);

// The full label text is returned; tests check only its ending.
QString Progress(const Workbench& window) {
  return window.form.findChild<QLabel*>(QStringLiteral("ProgressLabel"))->text();
}

int KindAt(const Workbench& window, int row) {
  return window.shown(row).data(StringListModel::KindRole).toInt();
}

// The tooltip is HTML. Rendering it through QTextDocument yields plain text to search without
// tags.
QString ToolTip(const Workbench& window, int row) {
  QTextDocument shown;
  shown.setHtml(window.shown(row).data(Qt::ToolTipRole).toString());
  return shown.toPlainText();
}
}  // namespace

// Kinds.class: "Play", "java.util.Vector" (technical), "Quit game", "/logo.png" (technical), "Options".
class KindMarkingTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // Each test starts from a fresh copy with no side file, so every literal has the kind found in
  // the class.
  void init() { classPath = fixtures.copyWithoutSideFile(QStringLiteral("Kinds"), work); }

  void eachCommandGivesItsKind_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("kind");
    // The expected tail of the progress label. A text row marked technical or debug drops the
    // count to 2, and a technical row marked text or unknown raises it to 4.
    QTest::addColumn<QString>("progress");
    QTest::newRow("text marked technical") << 0 << "MarkTechnical1" << Technical << "0/2";
    QTest::newRow("technical marked text") << 1 << "MarkText1" << Text << "0/4";
    QTest::newRow("technical marked unknown") << 3 << "MarkUnknown1" << Unknown << "0/4";
    QTest::newRow("text marked debug") << 0 << "MarkDebug1" << Debug << "0/2";
  }

  // The kind given counts where the kind matters, tells in the tooltip what was found, and one
  // Undo takes it back with the modified flag.
  void eachCommandGivesItsKind() {
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(int, kind);
    QFETCH(QString, progress);
    Workbench window;
    window.open(classPath);
    // The kind found before marking is kept to check the tooltip and what Undo restores.
    const int found = KindAt(window, row);
    window.clickRow(row);
    window.action(qPrintable(action))->trigger();
    QCOMPARE(KindAt(window, row), kind);
    QVERIFY(window.form.modified());
    QVERIFY2(Progress(window).endsWith(progress), qPrintable(Progress(window)));
    const QString tip = ToolTip(window, row);
    const std::string_view foundName = KindName(static_cast<Kind>(found));
    // The tooltip must name the kind that was found, with the marked kind given over it.
    QVERIFY2(tip.contains(QStringLiteral("(marked; found %1)").arg(QLatin1String(foundName.data(), static_cast<int>(foundName.size())))),
             qPrintable(tip));

    // Undo restores the kind found, clears the modified flag and removes the override.
    // Ctrl+Shift+Z then reapplies the mark.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(KindAt(window, row), found);
    QVERIFY(!window.form.modified());
    QVERIFY(!window.shown(row).data(StringListModel::KindOverrideRole).isValid());
    window.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(KindAt(window, row), kind);
  }

  // Shift+click chooses a run of literals; they take the kind in one step, the panes showing the
  // last one clicked.
  void severalChosenLiteralsTakeTheKindInOneStep() {
    Workbench window;
    window.open(classPath);
    window.clickRow(0);
    // Shift-clicking row 2's centre extends the selection from row 0, giving three rows.
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, Qt::ShiftModifier, window.rowRect(2).center());
    QCOMPARE(window.list()->selectionModel()->selectedRows().size(), 3);
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Quit game"));
    window.action("MarkText1")->trigger();
    for (int row = 0; row < 3; ++row) QCOMPARE(KindAt(window, row), Text);
    QCOMPARE(KindAt(window, 3), Technical);
    // A single Ctrl+Z returns all three rows to their own kinds found, so marking them was one
    // undo step.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(KindAt(window, 0), Unknown);
    QCOMPARE(KindAt(window, 1), Technical);
    QCOMPARE(KindAt(window, 2), Text);
  }

  void asFoundGivesBackTheKindFound() {
    Workbench window;
    window.open(classPath);
    window.clickRow(1);
    window.action("MarkText1")->trigger();
    QCOMPARE(KindAt(window, 1), Text);
    // Marking as found removes the override. The state then equals the state on opening, so there
    // is nothing to save.
    window.action("MarkAsFound1")->trigger();
    QCOMPARE(KindAt(window, 1), Technical);
    QVERIFY(!window.shown(1).data(StringListModel::KindOverrideRole).isValid());
    QVERIFY2(!window.form.modified(), "back to the kind found: nothing to save");
    window.action("MarkAsFound1")->trigger();  // nothing to change: no step
    // This Ctrl+Z undoes the first "as found" and restores Text, which proves the second trigger
    // added no step.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(KindAt(window, 1), Text);
  }

  void aLiteralMarkedTechnicalOrDebugIsHiddenWithTheTechnicalOnes_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("technical") << "MarkTechnical1";
    QTest::newRow("debug") << "MarkDebug1";
  }

  // Hidden by "Hide technical and debug" once the filter is applied again, as a translated literal
  // leaves "Untranslated only".
  void aLiteralMarkedTechnicalOrDebugIsHiddenWithTheTechnicalOnes() {
    QFETCH(QString, action);
    Workbench window;
    window.open(classPath);
    window.clickRow(0);
    window.action(qPrintable(action))->trigger();
    // Checking the box applies the filter again. Row 0, now technical or debug, is hidden with the
    // two technical rows, leaving two rows with "Quit game" first.
    window.form.findChild<QCheckBox*>(QStringLiteral("HideTechnical"))->setChecked(true);
    QCOMPARE(window.shownCount(), 2);
    QCOMPARE(window.shown(0).data(StringListModel::SourceTextRole).toString(),
             QStringLiteral("Quit game"));
  }

  void theListsContextMenuOffersTheCommands() {
    Workbench window;
    // With ActionsContextMenu the list's context menu is built from the list's own actions, so
    // each command must be added to the list.
    QCOMPARE(window.list()->contextMenuPolicy(), Qt::ActionsContextMenu);
    for (const char* name :
         {"MarkText1", "MarkTechnical1", "MarkUnknown1", "MarkDebug1", "MarkAsFound1", "TranslateCopies1"}) {
      QVERIFY2(window.list()->actions().contains(window.action(name)), name);
    }
  }

  void aSavedKindComesBack_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("kind");
    QTest::newRow("technical") << "MarkTechnical1" << Technical;
    QTest::newRow("debug") << "MarkDebug1" << Debug;
  }

  // Saved with the class, kept in its side file by the kind's name, and there on the next open;
  // closing after the save asks nothing, as nothing is left unsaved.
  void aSavedKindComesBack() {
    QFETCH(QString, action);
    QFETCH(int, kind);
    // The kind's name as it is expected to appear in the side file.
    const std::string_view name = KindName(static_cast<Kind>(kind));
    {
      // The window lives only in this block, so it is destroyed before the side file is read.
      Workbench window;
      window.open(classPath);
      window.clickRow(4);
      window.action(qPrintable(action))->trigger();
      window.key(Qt::Key_S, Qt::ControlModifier);
      QVERIFY(!window.form.modified());
      window.form.close();
      QVERIFY(window.dialogs.questions.isEmpty());
    }
    // The side file sits beside the class and is named after it.
    const QByteArray saved = ReadBytes(work.filePath(QStringLiteral("Kinds.rus")));
    // The override must be a [kinds] entry keyed by row 4, with CR LF line ends.
    QVERIFY2(saved.contains("[kinds]\r\n4=" + QByteArray(name.data(), static_cast<qsizetype>(name.size())) + "\r\n"),
             saved.constData());
    Workbench window;
    window.open(classPath);
    QCOMPARE(KindAt(window, 4), kind);
    // After reopening, the kind comes back as an override, not merely as the kind shown.
    QCOMPARE(window.shown(4).data(StringListModel::KindOverrideRole).toInt(), kind);
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
  QString classPath;
};

QTEST_MAIN(KindMarkingTest)
#include "kind_marking_test.moc"
