// The texts a game keeps in resources, translated and saved through the window.
#include <QLabel>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>

#include "support/resource_game.h"
#include "window_fixture.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
// "帮助\n按5键开始\n" in GBK.
const std::vector<uint8_t> kHelpGbk = {0xb0, 0xef, 0xd6, 0xfa, 0x0a, 0xb0, 0xb4, 0x35,
                                       0xbc, 0xfc, 0xbf, 0xaa, 0xca, 0xbc, 0x0a};

// The row of the unit `text` of the part `name`, or -1.
int RowOf(const Workbench& window, const QString& name, const QString& text) {
  for (int row = 0; row < window.shownCount(); ++row) {
    const QModelIndex index = window.shown(row);
    if (index.data(StringListModel::ClassNameRole).toString() == name && window.itemText(row) == text) return row;
  }
  return -1;
}

// Brings the row into view first: resources come after every class.
void TranslateUnit(Workbench& window, const QString& name, const QString& text, const QString& translation) {
  const int row = RowOf(window, name, text);
  QVERIFY2(row >= 0, qPrintable(name + u' ' + text));
  window.list()->scrollTo(window.shown(row));
  window.translate(row, translation);
}

QString GameOutput(const std::string& jar) {
  const ShellRun run = RunResourceGame(jar);
  return run.code == 0 ? QString::fromStdString(run.out) : QStringLiteral("failed: ") + QString::fromStdString(run.out);
}
}  // namespace

class ResourceGameTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    dir = std::make_unique<TempDir>();
    const ShellRun built = BuildResourceGame(*dir, kHelpGbk);
    QVERIFY2(built.code == 0, built.out.c_str());
  }

  void everyKindOfResourceIsTranslatedAndTheGameRuns() {
    Workbench window;
    window.open(QString::fromStdString(dir->file("Game.jar")));
    TranslateUnit(window, QStringLiteral("m.properties"), QStringLiteral("Saír"), QStringLiteral("Salir"));
    TranslateUnit(window, QStringLiteral("help.txt"), QStringLiteral("帮助"), QStringLiteral("说明"));
    TranslateUnit(window, QStringLiteral("d.dat"), QStringLiteral("Sword"), QStringLiteral("Меч"));
    TranslateUnit(window, QStringLiteral("META-INF/MANIFEST.MF"), QStringLiteral("Aventura"), QStringLiteral("Приключение"));
    window.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(window.dialogs.boxes.empty());
    QVERIFY(window.dialogs.questions.isEmpty());
    QVERIFY(!window.form.modified());
    QCOMPARE(GameOutput(dir->file("Game_ru.jar")),
             QStringLiteral("Jogar\nSalir\nInstruções\n说明\n按5键开始\n\n100 Меч 10 Cuts well\n101 Shield 20 Stops arrows\n"));
  }

  // Cyrillic in a file the game reads as ISO-8859-1: the window offers to change the game's
  // charset literal, one step of Undo.
  void aCharsetTooSmallIsWidenedWithLeaveAsOneStep() {
    Workbench window;
    window.open(QString::fromStdString(dir->file("Game.jar")));
    TranslateUnit(window, QStringLiteral("m.properties"), QStringLiteral("Jogar"), QStringLiteral("Играть"));
    const int literal = RowOf(window, QStringLiteral("q.class"), QStringLiteral("ISO8859_1"));
    QVERIFY(literal >= 0);

    window.dialogs.answers.push_back(Dialogs::Answer::No);
    window.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.dialogs.questions.size(), 1);
    QVERIFY2(window.dialogs.questions.front().contains(QStringLiteral("ISO-8859-1 has no")),
             qPrintable(window.dialogs.questions.front()));
    QVERIFY(!QFile::exists(QString::fromStdString(dir->file("Game_ru.jar"))));
    QCOMPARE(window.translation(literal), QString());
    QVERIFY(window.form.modified());

    window.dialogs.answers.push_back(Dialogs::Answer::Yes);
    window.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.translation(literal), QStringLiteral("UTF-8"));
    QVERIFY(!window.form.modified());
    QCOMPARE(GameOutput(dir->file("Game_ru.jar")).section(u'\n', 0, 0), QStringLiteral("Играть"));

    window.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.translation(literal), QString());
    QCOMPARE(window.translation(RowOf(window, QStringLiteral("m.properties"), QStringLiteral("Jogar"))),
             QStringLiteral("Играть"));
  }

  // Records whose file holds its own length cannot be rewritten safely: they are listed, the open
  // says why, and the lower pane takes no typing for them.
  // A number in front may be an offset, so nothing may move: each text keeps its bytes.
  void recordsWhoseOffsetsAreNotKnownAreEditedWithinTheirBytes() {
    std::vector<uint8_t> records = {0, 0, 0, 19};
    PutUtf(records, "Sword");
    PutUtf(records, "Shield");
    WriteFileBytes(dir->file("classes/d.dat"), records);
    const ShellRun updated = RunShell("cd " + Quoted(dir->file("classes")) + " && zip -q -X " + Quoted(dir->file("Game.jar")) + " d.dat");
    QVERIFY2(updated.code == 0, updated.out.c_str());

    Workbench window;
    window.open(QString::fromStdString(dir->file("Game.jar")));
    QVERIFY(window.dialogs.boxes.empty());
    const int row = RowOf(window, QStringLiteral("d.dat"), QStringLiteral("Shield"));
    QVERIFY(row >= 0);
    window.list()->scrollTo(window.shown(row));
    window.clickRow(row);
    QVERIFY(window.memo2()->isEnabled());
    const QString place = window.form.findChild<QLabel*>(QStringLiteral("PlaceLabel"))->text();
    QVERIFY2(place.endsWith(QStringLiteral("in place: 6 of 6 bytes")), qPrintable(place));
  }

  // Every entry is listed with what it holds; the one gone to chooses its first text.
  void gameContentsTellsEachEntryAndGoesToItsTexts() {
    Workbench window;
    window.open(QString::fromStdString(dir->file("Game.jar")));
    window.dialogs.lineAnswers.push_back(5);
    window.action("GameContents1")->trigger();
    QCOMPARE(window.dialogs.tablesShown.size(), std::size_t{1});
    const QList<QStringList>& table = window.dialogs.tablesShown[0];
    QCOMPARE(table.value(0), (QStringList{"Entry", "What it is", "Units", "To translate", "Found by", "Why"}));
    QCOMPARE(table.value(1).value(0), QStringLiteral("META-INF/MANIFEST.MF"));
    QCOMPARE(table.value(6), (QStringList{"d.dat", "text", "4", "4", "code", ""}));
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Sword"));
  }

private:
  std::unique_ptr<TempDir> dir;
};

QTEST_MAIN(ResourceGameTest)
#include "resource_game_test.moc"
