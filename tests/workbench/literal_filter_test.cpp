// The filter above the list: what it shows, and that editing through it reaches the right literal.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QtTest>
#include <functional>

#include "sidefile/side_file.h"
#include "window_fixture.h"
#include "workbench/literal_filter.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
// Reads the window's filtered view, not the document, so these are the shown rows in shown order.
QStringList Shown(const Workbench& window) {
  QStringList texts;
  for (int row = 0; row < window.shownCount(); ++row) texts << window.shown(row).data().toString();
  return texts;
}

// A source with the roles the filter reads: a text, its translation (none when empty), its kind.
void Add(QStandardItemModel& model, const QString& text, const QString& translation, Kind kind = Kind::Text) {
  auto* item = new QStandardItem(text);
  item->setData(text, StringListModel::SourceTextRole);
  item->setData(translation, StringListModel::TranslationRole);
  // TranslatedRole is derived from the text, so an empty translation makes the row count as
  // untranslated.
  item->setData(!translation.isEmpty(), StringListModel::TranslatedRole);
  item->setData(static_cast<int>(kind), StringListModel::KindRole);
  model.appendRow(item);
}

// Updates both roles together so TranslatedRole never disagrees with the translation text; an
// empty text makes the row untranslated again.
void Translate(QStandardItemModel& model, int row, const QString& translation) {
  QStandardItem* item = model.item(row);
  item->setData(translation, StringListModel::TranslationRole);
  item->setData(!translation.isEmpty(), StringListModel::TranslatedRole);
}

// Lists the display text of column 0 of each row of any model; here it is used on the filter
// itself.
QStringList Texts(const QAbstractItemModel& model) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, 0).data().toString();
  return texts;
}

// What a filter made afresh over the source as it is now would show.
QStringList Fresh(const QStandardItemModel& source, const LiteralFilter::Criteria& criteria) {
  QStringList texts;
  for (int row = 0; row < source.rowCount(); ++row) {
    const QModelIndex index = source.index(row, 0);
    // The checks run in turn. Translated rows go when only untranslated ones are wanted, and
    // technical and debug kinds go when technical ones are hidden. Then the text must appear,
    // ignoring case, in the source or the translation. An empty text matches every row, since
    // contains finds an empty string anywhere.
    if (criteria.untranslatedOnly && index.data(StringListModel::TranslatedRole).toBool()) continue;
    const auto kind = static_cast<Kind>(index.data(StringListModel::KindRole).toInt());
    if (criteria.hideTechnical && (kind == Kind::Technical || kind == Kind::Debug)) continue;
    if (index.data(StringListModel::SourceTextRole).toString().contains(criteria.text, Qt::CaseInsensitive) ||
        index.data(StringListModel::TranslationRole).toString().contains(criteria.text, Qt::CaseInsensitive)) {
      texts << index.data().toString();
    }
  }
  return texts;
}

// Thirteen rows: text, technical, debug and unknown kinds, a row whose translation equals its
// source, Greek and supplementary-plane texts, and two rows with a digit. Later steps translate
// rows 1, 2, 5 and 8 by these indices.
void Fill(QStandardItemModel& model) {
  Add(model, QStringLiteral("Game over"), QStringLiteral("Игра окончена"));
  Add(model, QStringLiteral("Level 2"), QStringLiteral("Уровень 2"));
  Add(model, QStringLiteral("Options"), QString());
  Add(model, QStringLiteral("/logo.png"), QString(), Kind::Technical);
  Add(model, QStringLiteral("Ωμέγα"), QString());
  Add(model, QStringLiteral("Hall of fame"), QString());
  Add(model, QStringLiteral("java.lang.Object"), QStringLiteral("java.lang.Object"), Kind::Technical);
  Add(model, QStringLiteral("Save failed"), QString(), Kind::Debug);
  Add(model, QStringLiteral("Loaded level"), QStringLiteral("Уровень загружен"), Kind::Debug);
  Add(model, QStringLiteral("Pause"), QString(), Kind::Unknown);
  Add(model, QStringLiteral("\U00010400 Deseret"), QString());
  Add(model, QStringLiteral("Press 5"), QStringLiteral("Нажмите 5"));
  Add(model, QStringLiteral("Bananas"), QString());
}

// Finds a switch by object name, giving null when the form has none of that name.
QCheckBox* Switch(const Workbench& window, const char* name) {
  return window.form.findChild<QCheckBox*>(QString::fromLatin1(name));
}
}  // namespace

class LiteralFilterTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    // check() returns an empty message when the compiled fixtures are usable; any other text is
    // shown as the reason for the failure.
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void typedTextFindsLiteralsInAnyCase_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("latin") << "Greeter" << "ill" << QStringList{"HILL MILL LIMIT"};
    // A capital O finds both texts with a lower-case o and none of the other Greeter literals.
    QTest::newRow("several") << "Greeter" << "O" << QStringList{"Hello, world", "Goodbye"};
    QTest::newRow("cyrillic") << "Scripts" << "КЛЮЧ" << QStringList{"★ Ключ ♥"};
    QTest::newRow("greek") << "Scripts" << "ΩΜΈΓΑ" << QStringList{"Ωμέγα"};
    QTest::newRow("nothing") << "Greeter" << "zzz" << QStringList{};
    // The side file written in the test gives Greeter's fourth literal the translation "Пока", so
    // "пок" finds Goodbye through its translation alone.
    QTest::newRow("in a translation") << "Greeter" << "пок" << QStringList{"Goodbye"};
  }

  void typedTextFindsLiteralsInAnyCase() {
    QFETCH(QString, fixture);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    const QString path = fixtures.copy(fixture, work);
    // Any side file copied along is removed, so only the one written next, for Greeter alone,
    // gives translations.
    QFile::remove(QString::fromStdString(SideFilePath(path.toStdString())));
    // Entries go one per literal in order, empty for none. Only the fourth, Goodbye, is
    // translated, with its text passed through Cp1251.
    if (fixture == QStringLiteral("Greeter")) WriteSideFile(path, {"", "", "", Cp1251(QStringLiteral("Пока"))});
    Workbench window;
    window.open(path);
    window.list()->setFocus();
    // Ctrl+F pressed in the list must move focus to the filter before anything is typed.
    window.key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(window.focus()->objectName(), QStringLiteral("FilterEdit"));
    window.type(typed);
    QCOMPARE(Shown(window), shown);
  }

  void editingAFilteredRowChangesThatLiteral() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    QFile::remove(QString::fromStdString(SideFilePath(path.toStdString())));
    Workbench window;
    window.open(path);
    window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->setText(QStringLiteral("good"));
    // translate and clickRow take shown rows. With "good" typed, row 0 is Goodbye, while
    // translation(3) reads the literal's own row.
    window.translate(0, QStringLiteral("Пока"));
    window.clickRow(0);

    QCOMPARE(window.translation(3), QStringLiteral("Пока"));
    for (int row : {0, 1, 2}) QCOMPARE(window.translation(row), QString());
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Goodbye"));
    // PlaceLabel names the file and the literal's position in the document, 3, not its shown row
    // 0.
    QCOMPARE(window.form.findChild<QLabel*>(QStringLiteral("PlaceLabel"))->text(), path + QStringLiteral(": 3"));
    QVERIFY(window.form.modified());

    // After Return and Ctrl+End the typed "!" ends up after "Пока". The check below shows it once
    // the filter is cleared and all four rows return.
    window.key(Qt::Key_Return);
    window.key(Qt::Key_End, Qt::ControlModifier);
    window.type(QStringLiteral("!"));
    window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->clear();
    QCOMPARE(window.translation(3), QStringLiteral("Пока!"));
    QCOMPARE(Shown(window).size(), 4);
  }

  // Escape clears what was typed, where it was typed; Down, like Enter, goes on to the list.
  void escapeClearsTheFilterAndDownGoesToTheList() {
    const QString path = fixtures.copy(QStringLiteral("Greeter"), work);
    Workbench window;
    window.open(path);
    window.list()->setFocus();
    window.key(Qt::Key_F, Qt::ControlModifier);
    window.type(QStringLiteral("o"));
    QCOMPARE(Shown(window), (QStringList{"Hello, world", "Goodbye"}));
    // Escape empties the filter but leaves focus in it, and all four literals show again.
    window.key(Qt::Key_Escape);
    QCOMPARE(window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->text(), QString());
    QCOMPARE(Shown(window).size(), 4);
    QCOMPARE(window.focus()->objectName(), QStringLiteral("FilterEdit"));

    window.type(QStringLiteral("good"));
    // Down moves focus to the list and chooses the one shown row, so the source pane shows
    // Goodbye.
    window.key(Qt::Key_Down);
    QCOMPARE(window.focus(), window.list());
    QCOMPARE(Shown(window), QStringList{"Goodbye"});
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Goodbye"));
  }

  // A new document starts with every literal in view, whatever the last one was filtered by.
  void anotherDocumentOpensUnfiltered() {
    Workbench window;
    window.open(fixtures.copy(QStringLiteral("Greeter"), work));
    window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->setText(QStringLiteral("good"));
    // The text and both switches are set, so the next open must reset all three.
    Switch(window, "UntranslatedOnly")->setChecked(true);
    Switch(window, "HideTechnical")->setChecked(true);
    QCOMPARE(Shown(window), QStringList{"Goodbye"});

    // Kinds has five literals; with nothing filtered, all of them show in document order.
    window.open(fixtures.copy(QStringLiteral("Kinds"), work));
    QCOMPARE(window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->text(), QString());
    QVERIFY(!Switch(window, "UntranslatedOnly")->isChecked());
    QVERIFY(!Switch(window, "HideTechnical")->isChecked());
    QCOMPARE(Shown(window), (QStringList{"Play", "java.util.Vector", "Quit game", "/logo.png", "Options"}));
  }

  void switchesHideTranslatedAndTechnicalLiterals_data() {
    QTest::addColumn<bool>("untranslatedOnly");
    QTest::addColumn<bool>("hideTechnical");
    QTest::addColumn<QStringList>("shown");
    // In Kinds, the side file written in the test translates Play and Options, while
    // java.util.Vector and /logo.png are technical. Each switch removes its own pair, and both
    // together leave only Quit game.
    QTest::newRow("all") << false << false << QStringList{"Play", "java.util.Vector", "Quit game", "/logo.png", "Options"};
    QTest::newRow("untranslated") << true << false << QStringList{"java.util.Vector", "Quit game", "/logo.png"};
    QTest::newRow("no technical") << false << true << QStringList{"Play", "Quit game", "Options"};
    QTest::newRow("both") << true << true << QStringList{"Quit game"};
  }

  // A literal translated while "untranslated only" is on stays in view until the filter changes.
  void switchesHideTranslatedAndTechnicalLiterals() {
    QFETCH(bool, untranslatedOnly);
    QFETCH(bool, hideTechnical);
    QFETCH(QStringList, shown);
    const QString path = fixtures.copy(QStringLiteral("Kinds"), work);
    // Side-file entries go by position: Play (0) and Options (4) are translated, and positions 1
    // to 3 are left empty.
    WriteSideFile(path, {"Igrat", "", "", "", "Nastroyki"});
    Workbench window;
    window.open(path);
    Switch(window, "UntranslatedOnly")->setChecked(untranslatedOnly);
    Switch(window, "HideTechnical")->setChecked(hideTechnical);
    QCOMPARE(Shown(window), shown);

    // Quit game is in every data row's list, so this is its shown row, which translate takes.
    const int quit = static_cast<int>(shown.indexOf(QStringLiteral("Quit game")));
    window.translate(quit, QStringLiteral("Vyhod"));
    // In the document Quit game is row 2, whatever its shown row.
    QCOMPARE(window.translation(2), QStringLiteral("Vyhod"));
    // Even with untranslated only on, the freshly translated row keeps its place because the
    // criteria have not changed.
    QCOMPARE(Shown(window), shown);
  }

  // Each step of typing, with the source edited between some, shows exactly what a filter made
  // afresh would: a narrower filter that looks again only at the rows the last one showed must
  // still find a row changed since, and must not trust what an earlier, wider filter hid.
  void everyStepShowsWhatAFreshFilterWould() {
    // Each step first changes the source, if at all, then sets new criteria. The criteria fields,
    // in brace order, are the text, untranslated only and hide technical.
    struct Step {
      LiteralFilter::Criteria criteria;
      std::function<void(QStandardItemModel&)> before;
    };
    const auto none = [](QStandardItemModel&) {};
    // A trace: at "ov", Level 2 is hidden, since neither "Level 2" nor "Уровень 2" holds it.
    // Before "ove" its translation gains "game OVER", so the narrower filter must find a row the
    // last one hid. Step 10 widens again after untranslated only and must bring back translated
    // rows. "ΩΜΈΓΑ" needs case folding of accented Greek. "\U00010428" is the lower-case form of
    // "\U00010400", so it needs case folding beyond 16 bits.
    const std::vector<Step> steps{
        {{"o"}, none},
        {{"ov"}, none},
        {{"ove"}, [](QStandardItemModel& m) { Translate(m, 1, QStringLiteral("Уровень 2, game OVER")); }},
        {{""}, none},
        {{"z"}, none},
        {{""}, none},
        {{"a"}, none},
        {{"a", true}, none},
        {{"an", true}, [](QStandardItemModel& m) { Translate(m, 5, QStringLiteral("Зал славы")); }},
        {{"an", true, true}, none},
        {{"a", false, true}, none},
        {{"ΩΜΈΓΑ"}, none},
        {{"\U00010428"}, none},
        {{"\U00010428 d"}, none},
        {{"5"}, [](QStandardItemModel& m) { Translate(m, 8, QString()); }},
        {{"5", true}, [](QStandardItemModel& m) {
           m.clear();
           Fill(m);
           Add(m, QStringLiteral("Press 5 again"), QString());
         }},
        {{"5 a", true}, none},
        {{"overигра"}, none},
        {{"over"}, none},
    };
    QStandardItemModel source;
    Fill(source);
    LiteralFilter filter;
    filter.setSourceModel(&source);
    // The tester checks the filter's signals and structure through every step.
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // The change comes first, so setCriteria sees the source as it now is. This includes step
      // 15, which clears and refills it with one extra row.
      steps[i].before(source);
      filter.setCriteria(steps[i].criteria);
      const QStringList fresh = Fresh(source, steps[i].criteria);
      // Among the steps, only "z" and "overигра" should find nothing, since no row holds either
      // string whole. This checks the reference itself before the filter is compared with it; the
      // name shadows the empty lambda above.
      const bool none = steps[i].criteria.text == QStringLiteral("z") || steps[i].criteria.text.contains(u'и');
      QVERIFY2(fresh.isEmpty() == none, qPrintable(QString::number(i)));
      QVERIFY2(Texts(filter) == fresh, qPrintable(QStringLiteral("step %1: ").arg(i) + Texts(filter).join(u'|') +
                                                  QStringLiteral(" instead of ") + fresh.join(u'|')));
    }
  }

  // Rows stay until the filter changes, even when their change no longer matches it.
  void aChangedRowStaysUntilTheFilterChanges() {
    QStandardItemModel source;
    Fill(source);
    LiteralFilter filter;
    filter.setSourceModel(&source);
    // With untranslated only on, "press" finds nothing, since Press 5 is translated.
    filter.setCriteria({QStringLiteral("press"), true});
    QCOMPARE(Texts(filter), QStringList{});
    filter.setCriteria({QStringLiteral("o"), true});
    // These are the untranslated rows holding an o. Game over, java.lang.Object and Loaded level
    // hold one too but are translated.
    const QStringList shown{"Options", "/logo.png", "Hall of fame"};
    QCOMPARE(Texts(filter), shown);
    // Options becomes translated, which untranslated only would hide, yet it stays until the next
    // setCriteria.
    Translate(source, 2, QStringLiteral("Настройки"));
    QCOMPARE(Texts(filter), shown);
    // New criteria filter everything again: only Hall of fame holds "of" and is still
    // untranslated.
    filter.setCriteria({QStringLiteral("of"), true});
    QCOMPARE(Texts(filter), QStringList{"Hall of fame"});
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
};

QTEST_MAIN(LiteralFilterTest)
#include "literal_filter_test.moc"
