// Writing the translated class: Save, Save As, the saves that fail, and the class on a JVM.
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStatusBar>
#include <QtTest>

#include "classfile/class_file.h"
#include "list_pixels.h"
#include "window_fixture.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"
#include "workbench/widget_text.h"

namespace {
// The literals of the class on disk, as the window would list them.
QStringList LiteralsOnDisk(const QString& path) {
  // QFile::encodeName turns the path into the local 8-bit file-name encoding that LoadClassFile
  // takes as a std::string.
  const Result<std::unique_ptr<ClassFile>> cls = LoadClassFile(QFile::encodeName(path).toStdString());
  // A file that does not load gives a list no expected list can equal, so the comparison fails and
  // shows this value.
  if (!cls) return {QStringLiteral("<not a class>")};
  ItemList items;
  (*cls)->collectStrings(items);
  QStringList texts;
  // ToWidgetText turns each literal's stored text into the QString the window shows.
  for (const StringItem& item : items) texts << ToWidgetText(item.text);
  return texts;
}

// The source text of every shown row, not its translation.
QStringList ItemTexts(const Workbench& window) {
  QStringList texts;
  for (int row = 0; row < window.shownCount(); ++row) texts << window.itemText(row);
  return texts;
}

// Greeter's four literals in the order they are listed: the state the class is in before any save.
const QStringList GreeterLiterals{QStringLiteral("Hello, world"), QStringLiteral("HILL MILL LIMIT"),
                                  QStringLiteral("main"), QStringLiteral("Goodbye")};
}  // namespace

class SavingTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // Each test gets a new temporary folder and a new copy of Greeter. Replacing the unique_ptr
  // removes the previous folder.
  void init() {
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    classPath = fixtures.copy(QStringLiteral("Greeter"), *work);
  }

  void saveWritesTheTranslationsIntoTheClass() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Privet"));
    window.translate(1, QStringLiteral("Холм"));
    window.key(Qt::Key_S, Qt::ControlModifier);

    QVERIFY(window.dialogs.boxes.empty());
    const QStringList translated{QStringLiteral("Privet"), QStringLiteral("Холм"), QStringLiteral("main"),
                                 QStringLiteral("Goodbye")};
    // Saving writes the translations into the class itself. They then become the source texts on
    // disk and in the list, and the translation column empties.
    QCOMPARE(LiteralsOnDisk(classPath), translated);
    QCOMPARE(ItemTexts(window), translated);
    QCOMPARE(window.translation(0), QString());
    QCOMPARE(window.translation(1), QString());
    QVERIFY(!window.form.modified());
    QVERIFY(window.form.classLoaded());
    // "[*]" is Qt's placeholder for the modified mark, and windowTitle() returns it as written.
    QCOMPARE(window.form.windowTitle(), QStringLiteral("[") + classPath + QStringLiteral("][*] - Verdalune"));

    // Row 3 is chosen so that row 1 is not highlighted. Row 1 must then not show the translated
    // colour, because its translation is now its source.
    window.clickRow(3);
    const QColor base = window.list()->palette().color(QPalette::Active, QPalette::Base);
    QVERIFY(!Near(Ink(window.renderList(), window.rowRect(1), base), TranslatedColor));
  }

  void saveAsWritesANewFileAndWorksOnIt() {
    const QByteArray original = ReadBytes(classPath);
    const QString newPath = work->filePath(QStringLiteral("Renamed.class"));
    Workbench window;
    window.open(classPath);
    window.translate(3, QStringLiteral("Poka"));
    // The queued path answers the save dialog, and saveShown counts how often that dialog
    // appeared.
    window.dialogs.saveAnswers.push_back(newPath);
    window.action("SaveAs1")->trigger();

    QCOMPARE(window.dialogs.saveShown, 1);
    QVERIFY(window.dialogs.boxes.empty());
    // Save As leaves the class it was opened from byte for byte as it was.
    QCOMPARE(ReadBytes(classPath), original);
    QCOMPARE(LiteralsOnDisk(newPath).last(), QStringLiteral("Poka"));
    QCOMPARE(window.form.fileName(), newPath.toStdString());
    QCOMPARE(window.form.windowTitle(), QStringLiteral("[") + newPath + QStringLiteral("][*] - Verdalune"));
    QVERIFY(!window.form.modified());

    window.translate(2, QStringLiteral("glavnaya"));
    // Ctrl+S now writes to the new file. The original stays unchanged and the new file gains
    // "glavnaya".
    window.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(classPath), original);
    QCOMPARE(LiteralsOnDisk(newPath), (QStringList{"Hello, world", "HILL MILL LIMIT", "glavnaya", "Poka"}));
  }

  void saveAsCancelledChangesNothing() {
    const QByteArray original = ReadBytes(classPath);
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Privet"));
    // No path is queued for the save dialog, so it ends as cancelled. The translation, the list,
    // the modified mark and the file name must all stay as they were.
    window.action("SaveAs1")->trigger();

    QCOMPARE(window.dialogs.saveShown, 1);
    QCOMPARE(window.translation(0), QStringLiteral("Privet"));
    QCOMPARE(ItemTexts(window), GreeterLiterals);
    QVERIFY(window.form.modified());
    QCOMPARE(window.form.fileName(), classPath.toStdString());
    QCOMPARE(ReadBytes(classPath), original);
  }

  void savingWithoutAClassDoesNothing() {
    Workbench window;
    // With no class open, neither Save nor Save As shows a dialog or a message box.
    window.key(Qt::Key_S, Qt::ControlModifier);
    window.action("SaveAs1")->trigger();
    QCOMPARE(window.dialogs.saveShown, 0);
    QVERIFY(window.dialogs.boxes.empty());
  }

  void textStillBeingTypedIsPartOfTheSave() {
    Workbench window;
    window.open(classPath);
    window.clickRow(0);
    window.key(Qt::Key_Return);
    // The typed text is never stored with Tab before Ctrl+S, yet the save must include it.
    window.type(QStringLiteral("abc"));
    window.key(Qt::Key_S, Qt::ControlModifier);

    QStringList expected = GreeterLiterals;
    expected[0] = QStringLiteral("abc");
    QCOMPARE(LiteralsOnDisk(classPath), expected);
    QCOMPARE(window.focus(), window.memo2());
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("abc"));
    // After the save, "abc" is the source shown in the upper pane and the lower pane is empty,
    // while focus stays there.
    QCOMPARE(window.memo2()->toPlainText(), QString());
    QVERIFY(!window.form.modified());
    QCOMPARE(window.form.statusBar()->currentMessage(), QStringLiteral("Saved ") + classPath);
    // Leaving the pane afterwards must not count as a new change.
    window.key(Qt::Key_Tab);
    QVERIFY(!window.form.modified());
  }

  void failedSaveLeavesFileAndWindowAsTheyWere_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<QString>("saying");
    // target is a path inside the work folder, where empty means Save over the opened class.
    // saying is a phrase the error box must contain.
    QTest::newRow("a folder stands where the class was") << "save" << QString() << false << "Unable to write to";
    QTest::newRow("the chosen folder is missing") << "save as" << "missing/Greeter.class" << false
                                                  << "Unable to write to";
    QTest::newRow("a folder stands at the chosen name") << "save as" << "Taken.class" << false << "Unable to write to";
    QTest::newRow("a translation too long for a class file") << "save" << QString() << true << "too long";
  }

  void failedSaveLeavesFileAndWindowAsTheyWere() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(bool, tooLong);
    QFETCH(QString, saying);
    const QByteArray original = ReadBytes(classPath);
    Workbench window;
    window.open(classPath);
    window.translate(1, QStringLiteral("Holm"));
    if (tooLong) {
      window.clickRow(0);
      window.key(Qt::Key_Return);
      // 'Ж' takes two bytes in a class file's modified UTF-8, so 40000 of them make 80000 bytes.
      // That is past the 65535 a constant-pool string's two-byte length can hold.
      window.memo2()->insertPlainText(QString(40000, QChar(u'Ж')));
      window.key(Qt::Key_Tab);
    }
    // A folder made at the chosen name means nothing can be written there.
    if (target == QStringLiteral("Taken.class")) QVERIFY(QDir(work->path()).mkdir(target));
    // For a plain Save, the class file is swapped for a folder of the same name. The window still
    // holds the class it loaded, but writing back fails.
    if (command == QStringLiteral("save") && !tooLong) {
      QVERIFY(QFile::remove(classPath));
      QVERIFY(QDir().mkdir(classPath));
    }
    // The path the error box must name: the opened class for Save, the chosen target for Save As.
    const QString written = target.isEmpty() ? classPath : work->filePath(target);

    if (command == QStringLiteral("save")) window.key(Qt::Key_S, Qt::ControlModifier);
    if (command == QStringLiteral("save as")) {
      window.dialogs.saveAnswers.push_back(written);
      window.action("SaveAs1")->trigger();
    }

    QCOMPARE(window.dialogs.boxes.size(), 1u);
    const ScriptedDialogs::Box& box = window.dialogs.boxes.front();
    QCOMPARE(box.icon, Dialogs::Icon::Error);
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QVERIFY2(box.text.contains(saying), qPrintable(box.text));
    // A translation that is too long fails before any file is involved, so the box need not name a
    // path.
    if (!tooLong) QVERIFY2(box.text.contains(written), qPrintable(box.text));
    QCOMPARE(ItemTexts(window), GreeterLiterals);
    QCOMPARE(window.translation(1), QStringLiteral("Holm"));
    QVERIFY(window.form.modified());
    QCOMPARE(window.form.fileName(), classPath.toStdString());
    QCOMPARE(window.form.windowTitle(), QStringLiteral("[") + classPath + QStringLiteral("][*] - Verdalune"));
    // Where the class is still a file, it must be untouched.
    if (QFileInfo(classPath).isFile()) QCOMPARE(ReadBytes(classPath), original);
    // Only files are listed, so the folders made above do not appear. Any other file left behind,
    // such as a partly written copy, would make the lists differ.
    QCOMPARE(QDir(work->path()).entryList(QDir::Files), (QFileInfo(classPath).isFile() ? QStringList{"Greeter.class"}
                                                                                         : QStringList{}));
  }

  // Enter types the line break the literal's own text uses, whichever it is, and the label says
  // which; the saved class holds that kind.
  void aTypedLineBreakTakesTheLiteralsKind_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("label");
    // Rows 0, 1 and 2 of the Breaks fixture hold texts with CR LF, LF and CR breaks, in that
    // order.
    QTest::newRow("CR LF") << 0 << QStringLiteral("\r\n") << QStringLiteral("Line breaks: CR LF");
    QTest::newRow("LF") << 1 << QStringLiteral("\n") << QStringLiteral("Line breaks: LF");
    QTest::newRow("CR") << 2 << QStringLiteral("\r") << QStringLiteral("Line breaks: CR");
  }

  void aTypedLineBreakTakesTheLiteralsKind() {
    QFETCH(int, row);
    QFETCH(QString, lineBreak);
    QFETCH(QString, label);
    const QString path = fixtures.copy(QStringLiteral("Breaks"), *work);
    const QStringList sources{QStringLiteral("Hello\r\nWorld"), QStringLiteral("Two\nLines"), QStringLiteral("Only\rCR")};
    Workbench window;
    window.open(path);
    QCOMPARE(ItemTexts(window).mid(0, 3), sources);
    window.clickRow(row);
    const auto* breaks = window.form.findChild<QLabel*>(QStringLiteral("LineBreakLabel"));
    QVERIFY(breaks);
    QCOMPARE(breaks->text(), label);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Один"));
    // Return in the lower pane types a break. The pane shows it as "\n", but the stored
    // translation uses the row's own kind: for row 0 that gives "Один\r\nДва".
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Два"));
    window.key(Qt::Key_Tab);
    const QString translated = QStringLiteral("Один") + lineBreak + QStringLiteral("Два");
    QCOMPARE(window.translation(row), translated);
    QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("Один\nДва"));
    window.key(Qt::Key_S, Qt::ControlModifier);

    QVERIFY(window.dialogs.boxes.empty());
    QStringList expected = sources;
    expected[row] = translated;
    QCOMPARE(LiteralsOnDisk(path).mid(0, 3), expected);
    // Opening the saved class again must list the translated text with the same break.
    window.open(path);
    QCOMPARE(window.itemText(row), translated);
  }

  void translatedClassRunsOnTheJvm() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Привет, мир"));
    window.translate(2, QStringLiteral("главная"));
    window.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(window.dialogs.boxes.empty());

    // The UTF-8 properties make the JVM print in UTF-8, so the output can be read with fromUtf8.
    // The wait is at most 120000 ms, two minutes.
    QProcess java;
    java.start(JavaExecutable(), {QStringLiteral("-Dfile.encoding=UTF-8"), QStringLiteral("-Dstdout.encoding=UTF-8"),
                                  QStringLiteral("-cp"), work->path(), QStringLiteral("Greeter")});
    QVERIFY(java.waitForFinished(120000));
    QVERIFY2(java.exitCode() == 0, java.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(java.readAllStandardOutput()),
             QStringLiteral("Привет, мир\nHILL MILL LIMIT\nглавная\nGoodbye\n"));
  }

  // A game of two classes, packed without a manifest entry as old phone games are, with its JAD.
  void translatedGameIsSavedBesideItsSourceAndRuns() {
    fixtures.copy(QStringLiteral("Scripts"), *work);
    const QString jar = work->filePath(QStringLiteral("Game.jar"));
    const QString packed = PackJar(jar, *work, {QStringLiteral("Greeter"), QStringLiteral("Scripts")});
    QVERIFY2(packed.isEmpty(), qPrintable(packed));
    // The JAD gives the jar's size as 1. The translated JAD must give the real size of the
    // translated jar instead.
    WriteBytes(work->filePath(QStringLiteral("Game.jad")),
               "MIDlet-Name: Game\r\nMIDlet-Jar-URL: Game.jar\r\nMIDlet-Jar-Size: 1\r\n");
    const QByteArray source = ReadBytes(jar);

    Workbench window;
    window.open(jar);
    const QStringList scripts{QStringLiteral("开始游戏"), QStringLiteral("Ωμέγα"), QStringLiteral("★ Ключ ♥")};
    // The game's name, from its JAD, comes after the classes.
    const QStringList texts = GreeterLiterals + scripts + QStringList{QStringLiteral("Game")};
    // Greeter's four literals come first, then Scripts' three, then "Game" from the JAD's
    // MIDlet-Name.
    QCOMPARE(ItemTexts(window), texts);
    window.clickRow(5);
    // Row 5 is Scripts' second literal, and the place label shows it as 1.
    QCOMPARE(window.form.findChild<QLabel*>(QStringLiteral("PlaceLabel"))->text(), QStringLiteral("Scripts.class: 1"));
    window.translate(0, QStringLiteral("Привет, мир"));
    // Row 4 is Scripts' first literal, "开始游戏".
    window.translate(4, QStringLiteral("Начать игру"));
    window.key(Qt::Key_S, Qt::ControlModifier);

    QVERIFY(window.dialogs.boxes.empty());
    const QString translated = work->filePath(QStringLiteral("Game_ru.jar"));
    QVERIFY2(window.form.statusBar()->currentMessage().startsWith(QStringLiteral("Saved ") + translated),
             qPrintable(window.form.statusBar()->currentMessage()));
    QVERIFY(!window.form.modified());
    // A game is saved to Game_ru.jar beside it and Game.jar keeps its bytes. Unlike a class save,
    // the window keeps the original source and holds the text as a translation.
    QCOMPARE(ReadBytes(jar), source);
    QCOMPARE(window.itemText(0), GreeterLiterals[0]);
    QCOMPARE(window.translation(0), QStringLiteral("Привет, мир"));
    // The translations are also kept in one side file per class, in the Game.rus folder.
    QVERIFY(QFile::exists(work->filePath(QStringLiteral("Game.rus/Greeter.rus"))));
    QVERIFY(QFile::exists(work->filePath(QStringLiteral("Game.rus/Scripts.rus"))));
    const QByteArray jad = ReadBytes(work->filePath(QStringLiteral("Game_ru.jad")));
    QVERIFY2(jad.contains("MIDlet-Jar-URL: Game_ru.jar\r\n"), jad.constData());
    // The translated JAD points at the translated jar and gives its size in bytes.
    QVERIFY2(jad.contains("MIDlet-Jar-Size: " + QByteArray::number(QFileInfo(translated).size()) + "\r\n"),
             jad.constData());

    // Each class runs from the translated jar. Greeter's "main" stays untranslated here because
    // only rows 0 and 4 were translated.
    for (const auto& [name, printed] :
         {std::pair{QStringLiteral("Greeter"), QStringLiteral("Привет, мир\nHILL MILL LIMIT\nmain\nGoodbye\n")},
          std::pair{QStringLiteral("Scripts"), QStringLiteral("Начать игру\nΩμέγα\n★ Ключ ♥\n")}}) {
      QProcess java;
      java.start(JavaExecutable(), {QStringLiteral("-Dfile.encoding=UTF-8"), QStringLiteral("-Dstdout.encoding=UTF-8"),
                                    QStringLiteral("-cp"), translated, name});
      QVERIFY(java.waitForFinished(120000));
      QVERIFY2(java.exitCode() == 0, java.readAllStandardError().constData());
      QCOMPARE(QString::fromUtf8(java.readAllStandardOutput()), printed);
    }

    // Closing and opening the original jar again brings the translations back from the side files.
    window.action("Close1")->trigger();
    window.open(jar);
    QCOMPARE(ItemTexts(window), texts);
    QCOMPARE(window.translation(4), QStringLiteral("Начать игру"));
  }

  // The language names the game's side files and translated copy: choosing another saves or gives
  // up what is typed, opens the game again in it, and the game keeps it.
  void aTargetLanguageNamesTheGamesFilesAndIsRememberedForTheGame() {
    fixtures.copy(QStringLiteral("Scripts"), *work);
    const QString jar = work->filePath(QStringLiteral("Game.jar"));
    const QString packed = PackJar(jar, *work, {QStringLiteral("Greeter"), QStringLiteral("Scripts")});
    QVERIFY2(packed.isEmpty(), qPrintable(packed));
    Workbench window;
    window.open(jar);
    window.translate(0, QStringLiteral("Привет, мир"));
    QAction* choose = window.action("TargetLanguage1");
    QVERIFY(choose);

    window.dialogs.languageAnswers = {QStringLiteral("pt-br")};
    window.dialogs.answers = {Dialogs::Answer::Cancel};
    // There is an unsaved translation, so choosing pt-br first asks to save. Cancel keeps Russian
    // and the typed text, and the chooser was shown once, with ru.
    choose->trigger();
    QCOMPARE(window.dialogs.languagesShown, QStringList{QStringLiteral("ru")});
    QCOMPARE(window.dialogs.questions, QStringList{QStringLiteral("Save: Save Russian Text?")});
    QVERIFY(!window.form.windowTitle().contains(QStringLiteral("pt-BR")));
    QCOMPARE(window.translation(0), QStringLiteral("Привет, мир"));

    window.dialogs.languageAnswers = {QStringLiteral("Deutsch")};
    // "Deutsch" is refused with a message box, and the window stays modified.
    choose->trigger();
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(window.dialogs.boxes[0].text, QStringLiteral("\"Deutsch\" is not a language tag, such as ru, de or pt-BR."));
    QVERIFY(window.form.modified());

    window.dialogs.languageAnswers = {QStringLiteral("pt-br")};
    window.dialogs.answers = {Dialogs::Answer::Yes};
    // Yes saves the Russian side files, then opens the game again under pt-BR, written with an
    // upper-case region. There are no pt-BR translations yet, so row 0 is empty.
    choose->trigger();
    QVERIFY(QFile::exists(work->filePath(QStringLiteral("Game.rus/Greeter.rus"))));
    QVERIFY2(window.form.windowTitle().contains(QStringLiteral(" (pt-BR)]")), qPrintable(window.form.windowTitle()));
    QCOMPARE(window.translation(0), QString());
    window.translate(0, QStringLiteral("Olá, mundo"));
    window.key(Qt::Key_S, Qt::ControlModifier);
    // The copy and the side folder are named after pt-BR, while the side file keeps the .rus name.
    // The earlier save wrote side files but no Game_ru.jar.
    QVERIFY(QFile::exists(work->filePath(QStringLiteral("Game_pt-BR.jar"))));
    QVERIFY(QFile::exists(work->filePath(QStringLiteral("Game.pt-BR/Greeter.rus"))));
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("Game_ru.jar"))));

    window.action("Close1")->trigger();
    // Opened again, the game comes back in pt-BR. "RU" is accepted and returns to the Russian side
    // files.
    window.open(jar);
    QCOMPARE(window.translation(0), QStringLiteral("Olá, mundo"));
    window.dialogs.languageAnswers = {QStringLiteral("RU")};
    choose->trigger();
    QCOMPARE(window.translation(0), QStringLiteral("Привет, мир"));
  }

private:
  CompiledFixtures fixtures;
  // Held by pointer so that init can replace the folder before each test.
  std::unique_ptr<QTemporaryDir> work;
  QString classPath;
};

QTEST_MAIN(SavingTest)
#include "saving_test.moc"
