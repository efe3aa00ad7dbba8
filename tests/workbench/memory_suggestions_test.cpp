// The translation memory in the window: a save feeds it, and its suggestions for the chosen
// literal are taken with Ctrl+1...Ctrl+3.
#include <QLabel>
#include <QtTest>

#include "memory/translation_memory.h"
#include "window_fixture.h"
#include "workbench/string_list_model.h"

namespace {
// The first rows to translate: neither technical nor debug.
std::vector<int> RowsToTranslate(const Workbench& window) {
  std::vector<int> rows;
  const StringListModel& model = window.form.items();
  for (int row = 0; row < model.rowCount(); ++row) {
    // A row qualifies when ForTranslation accepts its kind and its text has at least 4 characters.
    // Rows stay in document order, so rows[0] and rows[1] are the first two that qualify.
    if (ForTranslation(model.kind(row)) && window.itemText(row).size() >= 4) rows.push_back(row);
  }
  return rows;
}

QString Suggestions(const Workbench& window) {
  return window.form.findChild<QLabel*>(QStringLiteral("SuggestionsLabel"))->text();
}
}  // namespace

class MemorySuggestionsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void aSavedTranslationIsSuggestedAgainAndASimilarOneTakenIsToReview() {
    QTemporaryDir first, second;
    std::vector<int> rows;
    {
      // This window lives in its own scope and is destroyed after saving. The second copy, in
      // another folder without a side file, can get the translation only through the memory at
      // DefaultPath.
      Workbench window;
      window.open(fixtures.copyWithoutSideFile(QStringLiteral("Greeter"), first));
      rows = RowsToTranslate(window);
      QVERIFY(rows.size() >= 2);
      window.translate(rows[0], QStringLiteral("Привет"));
      // Saving must clear the modified state; it is the save that adds the translation to the
      // memory.
      window.action("Save1")->trigger();
      QVERIFY(!window.form.modified());
    }
    Workbench window;
    window.open(fixtures.copyWithoutSideFile(QStringLiteral("Greeter"), second));
    // A similar text translated in another game, as another tool's memory would give it.
    const Result<std::unique_ptr<TranslationMemory>> memory = TranslationMemory::Open(TranslationMemory::DefaultPath());
    QVERIFY(memory.ok());
    // The literal's text with "!" appended is similar to it but not equal, and the entry carries
    // its own product and place.
    const MemoryEntry similar{(window.itemText(rows[1]) + u'!').toStdU16String(), u"Похоже", "ru", "Other.jar", "b.class:1"};
    QVERIFY((*memory)->add({&similar, 1}).ok());

    window.clickRow(rows[0]);
    // The exact match from the save comes first at 100%, with the file name and a place that
    // starts with the class name.
    QVERIFY2(Suggestions(window).startsWith(QStringLiteral("Ctrl+1  100%  Привет  (Greeter.class, Greeter.class:")),
             qPrintable(Suggestions(window)));
    window.key(Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(window.translation(rows[0]), QStringLiteral("Привет"));
    // An exact suggestion taken needs no review. The similar one below does, and Undo1 takes back
    // both the text and the flag.
    QVERIFY(!window.unit(rows[0]).needsReview);

    window.clickRow(rows[1]);
    QVERIFY2(Suggestions(window).contains(QStringLiteral("Похоже  (Other.jar, b.class:1)")), qPrintable(Suggestions(window)));
    window.key(Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(window.translation(rows[1]), QStringLiteral("Похоже"));
    QVERIFY(window.unit(rows[1]).needsReview);
    window.action("Undo1")->trigger();
    QCOMPARE(window.translation(rows[1]), QString());
    QVERIFY(!window.unit(rows[1]).needsReview);

    window.key(Qt::Key_2, Qt::ControlModifier);  // there is no second: nothing happens
    QCOMPARE(window.translation(rows[1]), QString());
  }

  // Another tool's memory: no places, the text trimmed differently, two translations of it.
  void alternativesOfATextDifferingInItsEdgesAreEachOfferedWithTheUnitsEdges() {
    QTemporaryDir folder;
    Workbench window;
    window.open(fixtures.copyWithoutSideFile(QStringLiteral("Greeter"), folder));
    const std::vector<int> rows = RowsToTranslate(window);
    QVERIFY(!rows.empty());
    // The memory's source has two leading spaces and a trailing newline that the literal lacks.
    const std::u16string edged = u"  " + window.itemText(rows[0]).toStdU16String() + u"\n";
    const Result<std::unique_ptr<TranslationMemory>> memory = TranslationMemory::Open(TranslationMemory::DefaultPath());
    QVERIFY(memory.ok());
    // The first and third translations are equal once their edges are trimmed, so they make one
    // suggestion. It is counted ×2 and placed by the entry that has a place, and Два becomes the
    // second suggestion.
    const std::vector<MemoryEntry> entries = {{edged, u"  Один\n", "ru", "", ""},
                                              {edged, u"Два", "ru", "", ""},
                                              {edged, u"Один", "ru", "Other.jar", "b.class:1"}};
    QVERIFY((*memory)->add(entries).ok());

    window.clickRow(rows[0]);
    const QString shown = Suggestions(window);
    QVERIFY2(shown.contains(QStringLiteral("Ctrl+1  100%  Один  (Other.jar, b.class:1) ×2")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Ctrl+2  100%  Два\n")) || shown.endsWith(QStringLiteral("Ctrl+2  100%  Два")),
             qPrintable(shown));
    // The suggestion is taken with the literal's own edges, which here are none, so the result is
    // exactly "Два". As a 100% match it is not marked for review.
    window.key(Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(window.translation(rows[0]), QStringLiteral("Два"));
    QVERIFY(!window.unit(rows[0]).needsReview);
  }

private:
  CompiledFixtures fixtures;
};

QTEST_MAIN(MemorySuggestionsTest)
#include "memory_suggestions_test.moc"
