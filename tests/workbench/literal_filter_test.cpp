// The filter above the list: what it shows, and that editing through it reaches the right literal.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include "sidefile/side_file.h"
#include "window_fixture.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
QStringList Shown(const Workbench& window) {
  QStringList texts;
  const QAbstractItemModel* shown = window.list()->model();
  for (int row = 0; row < shown->rowCount(); ++row) texts << shown->index(row, 0).data().toString();
  return texts;
}

QCheckBox* Switch(const Workbench& window, const char* name) {
  return window.form.findChild<QCheckBox*>(QString::fromLatin1(name));
}
}  // namespace

class LiteralFilterTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.compile();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void typedTextFindsLiteralsInAnyCase_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("latin") << "Greeter" << "ill" << QStringList{"HILL MILL LIMIT"};
    QTest::newRow("several") << "Greeter" << "O" << QStringList{"Hello, world", "Goodbye"};
    QTest::newRow("cyrillic") << "Scripts" << "КЛЮЧ" << QStringList{"★ Ключ ♥"};
    QTest::newRow("greek") << "Scripts" << "ΩΜΈΓΑ" << QStringList{"Ωμέγα"};
    QTest::newRow("nothing") << "Greeter" << "zzz" << QStringList{};
    QTest::newRow("in a translation") << "Greeter" << "пок" << QStringList{"Goodbye"};
  }

  void typedTextFindsLiteralsInAnyCase() {
    QFETCH(QString, fixture);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    const QString path = fixtures.copy(fixture, work);
    QFile::remove(QString::fromStdString(SideFilePath(path.toStdString())));
    if (fixture == QStringLiteral("Greeter")) WriteSideFile(path, {"", "", "", Cp1251(QStringLiteral("Пока"))});
    Workbench window;
    window.open(path);
    window.list()->setFocus();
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
    window.translate(0, QStringLiteral("Пока"));
    window.clickRow(0);

    QCOMPARE(window.translation(3), QStringLiteral("Пока"));
    for (int row : {0, 1, 2}) QCOMPARE(window.translation(row), QString());
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Goodbye"));
    QCOMPARE(window.form.findChild<QLabel*>(QStringLiteral("PlaceLabel"))->text(), path + QStringLiteral(": 3"));
    QVERIFY(window.form.modified());

    window.key(Qt::Key_Return);
    window.key(Qt::Key_End, Qt::ControlModifier);
    window.type(QStringLiteral("!"));
    window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->clear();
    QCOMPARE(window.translation(3), QStringLiteral("Пока!"));
    QCOMPARE(Shown(window).size(), 4);
  }

  void switchesHideTranslatedAndTechnicalLiterals_data() {
    QTest::addColumn<bool>("untranslatedOnly");
    QTest::addColumn<bool>("hideTechnical");
    QTest::addColumn<QStringList>("shown");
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
    WriteSideFile(path, {"Igrat", "", "", "", "Nastroyki"});
    Workbench window;
    window.open(path);
    Switch(window, "UntranslatedOnly")->setChecked(untranslatedOnly);
    Switch(window, "HideTechnical")->setChecked(hideTechnical);
    QCOMPARE(Shown(window), shown);

    const int quit = static_cast<int>(shown.indexOf(QStringLiteral("Quit game")));
    window.translate(quit, QStringLiteral("Vyhod"));
    QCOMPARE(window.translation(2), QStringLiteral("Vyhod"));
    QCOMPARE(Shown(window), shown);
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
};

QTEST_MAIN(LiteralFilterTest)
#include "literal_filter_test.moc"
