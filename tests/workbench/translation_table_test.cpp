// The translator's table: a header per class with its progress, keys that pass over headers,
// groups closed and opened, and the columns and the grouping remembered.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QtTest>

#include "window_fixture.h"
#include "workbench/literal_table.h"
#include "workbench/string_list_model.h"

namespace {
LiteralTable& Table(const Workbench& window) { return *window.list()->table(); }

QStringList Headers(const Workbench& window) {
  QStringList texts;
  for (int row = 0; row < Table(window).rowCount(); ++row) texts << Table(window).index(row, 0).data().toString();
  return texts;
}

// A literal's class as the list model names it, which its header shows.
QString ClassOf(const Workbench& window, int row) {
  return window.shown(row).data(StringListModel::ClassNameRole).toString();
}

QModelIndex Header(const Workbench& window, std::size_t part) { return Table(window).headerOf(part); }

void ClickArrow(Workbench& window, std::size_t part) {
  const QRect header = window.list()->visualRect(Header(window, part));
  QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(header.left() + 4, header.center().y()));
}
}  // namespace

// A folder of Greeter.class ("Hello, world", "HILL MILL LIMIT", "main", "Goodbye") and Kinds.class
// ("Play" translated, "java.util.Vector" technical, "Quit game", "/logo.png" technical, "Options"):
// literals 0-3 under the first header, 4-8 under the second.
class TranslationTableTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void init() {
    folder = std::make_unique<QTemporaryDir>();
    fixtures.copy(QStringLiteral("Greeter"), *folder);
    WriteSideFile(fixtures.copy(QStringLiteral("Kinds"), *folder), {"Igrat"});
    window = std::make_unique<Workbench>();
    window->list()->setFocus();
    window->open(folder->path());
    QCOMPARE(window->shownCount(), 9);
  }

  void cleanup() {
    window->dialogs.answers.push_back(Dialogs::Answer::No);
    window.reset();
    folder.reset();
  }

  // Technical literals are not counted; the header follows every translation, and the table stays
  // a consistent model through typing, filtering and regrouping.
  void eachClassHasAHeaderWithItsProgress() {
    QAbstractItemModelTester tester(&Table(*window), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString greeter = ClassOf(*window, 0), kinds = ClassOf(*window, 4);
    QCOMPARE(Headers(*window), (QStringList{greeter + QStringLiteral(" \u2014 0/4"), kinds + QStringLiteral(" \u2014 1/3")}));
    QCOMPARE(Table(*window).rowCount(Header(*window, 0)), 4);
    QCOMPARE(Table(*window).rowCount(Header(*window, 1)), 5);
    QCOMPARE(Table(*window).headerData(LiteralTable::TranslationColumn, Qt::Horizontal).toString(), QStringLiteral("Translation"));

    window->translate(1, QStringLiteral("Holm"));
    QCOMPARE(Headers(*window).first(), greeter + QStringLiteral(" \u2014 1/4"));
    // Hidden by the filter, a literal still counts in its header.
    window->form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->setText(QStringLiteral("good"));
    QCOMPARE(Headers(*window), QStringList{greeter + QStringLiteral(" \u2014 1/4")});
    window->translate(0, QStringLiteral("Poka"));
    QCOMPARE(Headers(*window), QStringList{greeter + QStringLiteral(" \u2014 2/4")});
    window->form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->clear();
    window->action("GroupByClass1")->trigger();
    QCOMPARE(Table(*window).rowCount(), 9);
    QVERIFY(!Table(*window).isHeader(Table(*window).index(0, 0)));
    window->action("GroupByClass1")->trigger();
    QCOMPARE(Headers(*window).size(), 2);
  }

  // From each place, the key lands on a literal, never on a header; at either end the choice stays.
  void keysPassOverHeaders_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Down into the next class") << 3 << int(Qt::Key_Down) << 4;
    QTest::newRow("Up into the class before") << 4 << int(Qt::Key_Up) << 3;
    QTest::newRow("Up at the first literal") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("Down at the last literal") << 8 << int(Qt::Key_Down) << 8;
    QTest::newRow("Home") << 6 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 1 << int(Qt::Key_End) << 8;
    QTest::newRow("Page Up") << 8 << int(Qt::Key_PageUp) << 0;
  }

  void keysPassOverHeaders() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    window->clickRow(from);
    window->key(key);
    QCOMPARE(window->chosenRow(), to);
    QCOMPARE(window->memo1()->toPlainText(), window->itemText(to));
  }

  // A header is never chosen: a click on it chooses nothing, Enter on it closes and opens it, and
  // the keys pass over a closed group as over its header.
  void aClosedGroupIsPassedOver() {
    window->clickRow(2);
    const QRect header = window->list()->visualRect(Header(*window, 0));
    QTest::mouseClick(window->list()->viewport(), Qt::LeftButton, Qt::NoModifier, header.center());
    QVERIFY(window->list()->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(window->memo1()->toPlainText(), QString());
    window->key(Qt::Key_Return);
    QVERIFY(!window->list()->isExpanded(Header(*window, 0)));
    window->key(Qt::Key_Down);
    QCOMPARE(window->chosenRow(), 4);
    window->key(Qt::Key_Up);
    QCOMPARE(window->chosenRow(), 4);

    window->list()->setCurrentIndex(Header(*window, 0));
    window->key(Qt::Key_Return);
    QVERIFY(window->list()->isExpanded(Header(*window, 0)));
    window->key(Qt::Key_Down);
    QCOMPARE(window->chosenRow(), 0);
  }

  // Closed by its arrow, a group stays closed while the filter changes what is shown; F3 opens it
  // to reach what is left to translate there.
  void aGroupStaysClosedThroughTheFilterUntilF3GoesInto() {
    ClickArrow(*window, 1);
    QVERIFY(!window->list()->isExpanded(Header(*window, 1)));
    auto* filter = window->form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"));
    filter->setText(QStringLiteral("zzz"));
    QCOMPARE(Table(*window).rowCount(), 0);
    filter->setText(QStringLiteral("o"));
    QVERIFY(!window->list()->isExpanded(Header(*window, 1)));
    QVERIFY(window->list()->isExpanded(Header(*window, 0)));
    filter->clear();
    QVERIFY(!window->list()->isExpanded(Header(*window, 1)));
    ClickArrow(*window, 1);
    QVERIFY(window->list()->isExpanded(Header(*window, 1)));
    ClickArrow(*window, 1);

    window->clickRow(3);
    window->key(Qt::Key_F3);
    QCOMPARE(window->chosenRow(), 6);
    QVERIFY(window->list()->isExpanded(Header(*window, 1)));
  }

  void switchingTheGroupingKeepsTheChosenLiteral() {
    window->clickRow(5);
    window->action("GroupByClass1")->trigger();
    QVERIFY(!window->action("GroupByClass1")->isChecked());
    QCOMPARE(Table(*window).rowCount(), 9);
    QCOMPARE(window->chosenRow(), 5);
    QCOMPARE(window->memo1()->toPlainText(), QStringLiteral("java.util.Vector"));
    window->key(Qt::Key_Down);
    QCOMPARE(window->chosenRow(), 6);
    window->action("GroupByClass1")->trigger();
    QCOMPARE(window->chosenRow(), 6);
    QCOMPARE(window->memo1()->toPlainText(), QStringLiteral("Quit game"));
  }

  // The column titles' context menu offers the grouping too, as file managers offer theirs.
  void theColumnTitlesOfferTheGrouping() {
    QCOMPARE(window->list()->header()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(window->list()->header()->actions().contains(window->action("GroupByClass1")));
  }

  void columnWidthsAndGroupingAreRememberedInANewWindow() {
    window->list()->header()->resizeSection(LiteralTable::SourceColumn, 137);
    window->list()->header()->resizeSection(LiteralTable::TranslationColumn, 91);
    window->action("GroupByClass1")->trigger();
    window->dialogs.answers.push_back(Dialogs::Answer::No);
    QVERIFY(window->form.close());

    Workbench next;
    QCOMPARE(next.list()->header()->sectionSize(LiteralTable::SourceColumn), 137);
    QCOMPARE(next.list()->header()->sectionSize(LiteralTable::TranslationColumn), 91);
    QVERIFY(!next.action("GroupByClass1")->isChecked());
    next.open(folder->path());
    QCOMPARE(next.list()->table()->rowCount(), 9);
    next.action("GroupByClass1")->trigger();
    QVERIFY(next.form.close());
    Workbench grouped;
    QVERIFY(grouped.action("GroupByClass1")->isChecked());
  }

private:
  CompiledFixtures fixtures;
  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<Workbench> window;
};

QTEST_MAIN(TranslationTableTest)
#include "translation_table_test.moc"
