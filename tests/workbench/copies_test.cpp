// The same text in several places: told for the chosen literal, and translated at once.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtTest>

#include "document/document.h"
#include "window_fixture.h"
#include "workbench/literal_copies.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
QString Place(const Workbench& window) { return window.form.findChild<QLabel*>(QStringLiteral("PlaceLabel"))->text(); }

QString ToolTip(const Workbench& window, int row) {
  QTextDocument shown;
  shown.setHtml(window.shown(row).data(Qt::ToolTipRole).toString());
  return shown.toPlainText();
}

DocumentPart ClassOf(const std::vector<std::u16string>& texts) {
  DocumentPart part;
  for (const std::u16string& text : texts) part.units.push_back({text, {}, Kind::Unknown, {}, 0, 0});
  return part;
}
}  // namespace

// A folder of Copies.class ("Play", "Options", "Quit game") and Kinds.class ("Play",
// "java.util.Vector", "Quit game", "/logo.png", "Options").
class CopiesTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void init() {
    folder = std::make_unique<QTemporaryDir>();
    fixtures.copy(QStringLiteral("Copies"), *folder);
    fixtures.copy(QStringLiteral("Kinds"), *folder);
    window = std::make_unique<Workbench>();
    window->open(folder->path());
    const QStringList texts{"Play", "Options", "Quit game", "Play", "java.util.Vector", "Quit game", "/logo.png", "Options"};
    QCOMPARE(window->shownCount(), texts.size());
    for (int row = 0; row < texts.size(); ++row) QCOMPARE(window->itemText(row), texts[row]);
  }

  void cleanup() {
    window->dialogs.answers.push_back(Dialogs::Answer::No);
    window.reset();
    folder.reset();
  }

  void theChosenLiteralsCopiesAreTold() {
    window->clickRow(3);
    QVERIFY2(Place(*window).endsWith(QStringLiteral("also in 1 place")), qPrintable(Place(*window)));
    QVERIFY2(ToolTip(*window, 3).contains(QStringLiteral("also in 1 place")), qPrintable(ToolTip(*window, 3)));
    window->clickRow(4);
    QVERIFY2(!Place(*window).contains(QStringLiteral("also")), qPrintable(Place(*window)));
    QVERIFY(!ToolTip(*window, 4).contains(QStringLiteral("also")));
    QCOMPARE(window->shown(4).data(StringListModel::CopiesRole).toInt(), 0);
  }

  // Ctrl+D, shown in the Edit menu; the copies take the translation as one step of Undo.
  void translateCopiesIsOneStep() {
    QCOMPARE(window->action("TranslateCopies1")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_D));
    window->translate(0, QStringLiteral("Igrat"));
    window->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window->translation(3), QStringLiteral("Igrat"));
    QCOMPARE(window->form.statusBar()->currentMessage(), QStringLiteral("Translated 1 copy"));
    window->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->translation(3), QString());
    QCOMPARE(window->translation(0), QStringLiteral("Igrat"));
    window->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->translation(0), QString());
    QVERIFY(!window->form.modified());
  }

  // Undo is the document's wherever the focus is: in the lower pane, where the copies were
  // given, it takes them back and leaves the pane showing the translation, which Ctrl+Enter then
  // keeps; in the filter and the list it is the same.
  void undoTakesBackTheCopiesWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("lower pane") << QStringLiteral("lower pane");
    QTest::newRow("filter") << QStringLiteral("filter");
    QTest::newRow("list") << QStringLiteral("list");
  }

  void undoTakesBackTheCopiesWhereverTheFocusIs() {
    QFETCH(QString, where);
    window->clickRow(0);
    window->key(Qt::Key_Return);
    window->type(QStringLiteral("Igrat"));
    window->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window->translation(3), QStringLiteral("Igrat"));
    auto* filter = window->form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"));
    if (where == QStringLiteral("filter")) QTest::mouseClick(filter, Qt::LeftButton);
    if (where == QStringLiteral("list")) window->key(Qt::Key_Tab);
    QCOMPARE(window->focus()->objectName(),
             where == QStringLiteral("lower pane") ? QStringLiteral("Memo2")
             : where == QStringLiteral("filter")   ? QStringLiteral("FilterEdit")
                                                   : QStringLiteral("ListBox1"));

    window->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->translation(3), QString());
    QCOMPARE(window->translation(0), QStringLiteral("Igrat"));
    QCOMPARE(window->memo2()->toPlainText(), QStringLiteral("Igrat"));
    QCOMPARE(filter->text(), QString());
    window->key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(window->translation(0), QStringLiteral("Igrat"));
    QCOMPARE(window->translation(3), QString());
  }

  // What is being typed is the translation given.
  void aTranslationStillBeingTypedIsGiven() {
    window->clickRow(1);
    window->key(Qt::Key_Return);
    window->type(QStringLiteral("Nastroyki"));
    window->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window->translation(1), QStringLiteral("Nastroyki"));
    QCOMPARE(window->translation(7), QStringLiteral("Nastroyki"));
  }

  // A copy translated otherwise keeps its translation; a technical one is never touched.
  void translatedAndTechnicalCopiesKeepTheirs() {
    window->translate(7, QStringLiteral("Opcii"));
    window->translate(1, QStringLiteral("Nastroyki"));
    window->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window->translation(7), QStringLiteral("Opcii"));
    QCOMPARE(window->form.statusBar()->currentMessage(), QStringLiteral("No untranslated copies to translate"));

    window->clickRow(2);
    window->action("MarkTechnical1")->trigger();
    window->translate(5, QStringLiteral("Vyhod"));
    window->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window->translation(2), QString());
  }

  // No player sees a debug copy: translating it does no harm, so it is translated with the rest.
  void aDebugCopyTakesTheTranslation() {
    window->clickRow(2);
    window->action("MarkDebug1")->trigger();
    window->translate(5, QStringLiteral("Vyhod"));
    window->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window->translation(2), QStringLiteral("Vyhod"));
    QCOMPARE(window->form.statusBar()->currentMessage(), QStringLiteral("Translated 1 copy"));
  }

  void anUntranslatedLiteralGivesNothing() {
    window->clickRow(0);
    window->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(window->translation(3), QString());
    QVERIFY(!window->form.modified());
  }

  // Indexed once: a game of 100,000 literals takes a moment, where comparing each text with every
  // other would take minutes.
  void copiesOfManyLiteralsAreFoundAtOnce() {
    std::vector<DocumentPart> parts;
    for (int c = 0; c < 100; ++c) {
      std::vector<std::u16string> texts;
      for (int p = 0; p < 1000; ++p) texts.push_back(u"line " + QString::number((c * 1000 + p) % 30000).toStdU16String());
      parts.push_back(ClassOf(texts));
    }
    parts.push_back(ClassOf({u"only here"}));
    QElapsedTimer timer;
    timer.start();
    const LiteralCopies copies(parts);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    const std::span<const LiteralPlace> found = copies.of(45, 7);  // "line 15007"
    const std::vector<LiteralPlace> expected{{15, 7}, {45, 7}, {75, 7}};
    QVERIFY(std::equal(found.begin(), found.end(), expected.begin(), expected.end()));
    QVERIFY(copies.of(100, 0).empty());
    QVERIFY(copies.of(100, 1).empty());
    QVERIFY(copies.of(101, 0).empty());
  }

private:
  CompiledFixtures fixtures;
  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<Workbench> window;
};

QTEST_MAIN(CopiesTest)
#include "copies_test.moc"
