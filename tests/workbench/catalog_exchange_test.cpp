// File > Export... and Import...: the open document's literals out to a PO catalog and back.
#include <QAction>
#include <QDir>
#include <QProcess>
#include <QStatusBar>
#include <QtTest>

#include "catalog/po_writer.h"
#include "document/catalog_exchange.h"
#include "window_fixture.h"
#include "workbench/string_list_model.h"

namespace {
// QFile::encodeName gives the file system's local 8-bit form, so temporary paths with any
// characters reach LoadCatalog and Document::Open as the file system expects.
std::string Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The rows a catalog offers: every literal but the technical and debug ones.
int TranslatableRows(const Workbench& window) {
  int rows = 0;
  const StringListModel& model = window.form.items();
  for (int row = 0; row < model.rowCount(); ++row) {
    // The bool adds 0 or 1, counting rows whose kind is neither Technical nor Debug.
    rows += model.kind(row) != Kind::Technical && model.kind(row) != Kind::Debug;
  }
  return rows;
}

QStringList Translations(const Workbench& window) {
  QStringList texts;
  // One entry per row, technical rows included, so list positions match row numbers.
  for (int row = 0; row < window.form.items().rowCount(); ++row) texts << window.translation(row);
  return texts;
}

CatalogMessage Message(std::string context, std::string source, std::string translation) {
  CatalogMessage message;
  message.context = std::move(context);
  message.source = std::move(source);
  message.translation = std::move(translation);
  return message;
}

// Translations in several scripts, with a line break, edge spaces and quotes, as a tool would
// fill them in.
const QStringList Filled{QStringLiteral("Привет, \"мир\""), QStringLiteral(" Γειά σου\nκόσμε "),
                         QStringLiteral("你好"), QStringLiteral("До свидания")};
}  // namespace

// initTestCase fails the whole run at once if the fixtures' check reports a problem. init gives
// each test a fresh folder holding a copy of Greeter. Dialogs are scripted: paths are pushed onto
// saveAnswers or openAnswers before the action that asks for a file is triggered, and the message
// boxes shown are checked through dialogs.boxes.
class CatalogExchangeTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void init() {
    // A new QTemporaryDir per test replaces the last one, whose folder is removed along with it.
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    classPath = fixtures.copy(QStringLiteral("Greeter"), *work);
  }

  // A literal marked debug is left out with the technical ones.
  void exportWritesTheDocumentWithTheTranslationsTypedSoFar() {
    Workbench window;
    window.open(classPath);
    window.clickRow(1);
    // Row 1 is marked debug so the export below must leave out context Greeter.class:1.
    window.action("MarkDebug1")->trigger();
    window.translate(0, QStringLiteral("Привет"));
    const QString po = work->filePath(QStringLiteral("greeter.po"));
    window.dialogs.saveAnswers.push_back(po);
    window.action("Export1")->trigger();

    const Result<PoCatalog> catalog = LoadCatalog(Path(po));
    // The error text is only built when loading failed; on success the message is empty.
    QVERIFY2(catalog.ok(), catalog ? "" : catalog.error().describe().c_str());
    QCOMPARE(static_cast<int>(catalog->messages.size()), TranslatableRows(window));
    // A message's context is the class file name and the row number, joined by a colon.
    QCOMPARE(catalog->messages.front().context, std::string("Greeter.class:0"));
    for (const CatalogMessage& message : catalog->messages) QVERIFY(message.context != "Greeter.class:1");
    QCOMPARE(QString::fromStdString(catalog->messages.front().source), window.itemText(0));
    QCOMPARE(QString::fromStdString(catalog->messages.front().translation), QStringLiteral("Привет"));
    QCOMPARE(window.form.statusBar()->currentMessage(),
             QStringLiteral("Exported %1 messages to %2").arg(catalog->messages.size()).arg(po));
    // Success is told in the status bar only; no box is shown.
    QVERIFY(window.dialogs.boxes.empty());
  }

  // Saving under a .pot name gives a template: every message's translation is empty, even though
  // row 0 was translated.
  void templateLeavesTheTranslationsOut() {
    Workbench window;
    window.open(classPath);
    window.translate(0, QStringLiteral("Привет"));
    const QString pot = work->filePath(QStringLiteral("greeter.pot"));
    window.dialogs.saveAnswers.push_back(pot);
    window.action("Export1")->trigger();
    const Result<PoCatalog> catalog = LoadCatalog(Path(pot));
    QVERIFY(catalog.ok());
    QVERIFY(!catalog->messages.empty());
    for (const CatalogMessage& message : catalog->messages) QVERIFY(message.translation.empty());
  }

  // File > Take Translations From...: another build of the class gives its translations, as one
  // step to undo.
  void takeTranslationsFromAnotherBuildAsOneUndoableStep() {
    // Two folders, so that both builds carry the same file name, Greeter.class.
    QTemporaryDir earlierFolder, laterFolder;
    const QString earlier = fixtures.copyWithoutSideFile(QStringLiteral("Greeter"), earlierFolder);
    QStringList given;
    {
      Result<std::unique_ptr<Document>> opened = Document::Open(Path(earlier));
      QVERIFY(opened.ok());
      std::vector<Edit> edits;
      // One translation per unit of the first part, numbered so that each one differs.
      for (std::size_t i = 0; i < (*opened)->parts().front().units.size(); ++i) {
        given << QStringLiteral("Перевод %1").arg(i);
        edits.push_back(Edit::Translation({0, i}, given.back().toStdU16String()));
      }
      (*opened)->apply(edits);
      // Stored inside the block, so the opened document goes out of scope before the window opens
      // the later copy.
      QVERIFY((*opened)->saveTranslations().ok());
    }
    Workbench window;
    window.open(fixtures.copyWithoutSideFile(QStringLiteral("Greeter"), laterFolder));
    const QStringList before = Translations(window);
    window.dialogs.openAnswers.push_back(earlier);
    window.action("TakeTranslations1")->trigger();

    QCOMPARE(Translations(window), given);
    QVERIFY(window.form.modified());
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    // Every translation was carried and none was left to review.
    QVERIFY2(window.dialogs.boxes.front().text.startsWith(QStringLiteral("Carried %1 translations; 0 more to review.")
                                                              .arg(given.size())),
             qPrintable(window.dialogs.boxes.front().text));
    // One undo takes back every carried translation and clears the modified flag.
    window.action("Undo1")->trigger();
    QCOMPARE(Translations(window), before);
    QVERIFY(!window.form.modified());
  }

  void importAppliesTheCatalogAsOneUndoableStep() {
    Workbench window;
    window.open(classPath);
    const QString po = filledCatalog(window);
    // Taken right after export, so it is the state the import starts from.
    const QStringList imported = Translations(window);  // still untouched: nothing typed
    window.dialogs.openAnswers.push_back(po);
    window.action("Import1")->trigger();

    const StringListModel& model = window.form.items();
    int filled = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      // Nothing is marked debug here, so only technical rows are left out of the export. The other
      // rows therefore line up one for one with the catalog's messages, cycling through Filled.
      if (model.kind(row) == Kind::Technical) {
        QCOMPARE(window.translation(row), imported[row]);
      } else {
        QCOMPARE(window.translation(row), Filled[filled++ % Filled.size()]);
      }
    }
    QVERIFY(window.form.modified());
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(window.dialogs.boxes.front().caption, QStringLiteral("Import"));
    QCOMPARE(window.dialogs.boxes.front().icon, Dialogs::Icon::Information);
    // The count in the box must equal the number of non-technical rows that were filled.
    QCOMPARE(window.dialogs.boxes.front().text, QStringLiteral("Applied %1 translations.").arg(filled));

    window.action("Undo1")->trigger();
    QCOMPARE(Translations(window), imported);
    QVERIFY(!window.form.modified());
    window.action("Redo1")->trigger();
    // Redo puts the whole import back, starting with row 0's first entry of Filled.
    QCOMPARE(window.translation(0), Filled[0]);
    QVERIFY(window.form.modified());
  }

  void importSaysWhatItDidNotApply() {
    Workbench window;
    window.open(classPath);
    PoCatalog catalog;
    // Message 0's source no longer matches the literal, so it must not apply. Message 1 matches
    // but is fuzzy.
    catalog.messages.push_back(Message("Greeter.class:0", "Not the text any more", "x"));
    catalog.messages.push_back(Message("Greeter.class:1", window.itemText(1).toStdString(), "y"));
    catalog.messages.back().fuzzy = true;
    const QString po = writeCatalog(catalog.messages);
    window.dialogs.openAnswers.push_back(po);
    window.action("Import1")->trigger();

    QCOMPARE(window.translation(0), QString());
    QCOMPARE(window.translation(1), QStringLiteral("y"));  // fuzzy: taken, to review
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    const ScriptedDialogs::Box& box = window.dialogs.boxes.front();
    QCOMPARE(box.icon, Dialogs::Icon::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("Applied 1 translations.\n1 of them were fuzzy and need review.")),
             qPrintable(box.text));
    // The report names the context that was skipped and quotes the literal's current text.
    QVERIFY2(box.text.contains(QStringLiteral("Greeter.class:0: the literal's text is now \"%1\"").arg(window.itemText(0))),
             qPrintable(box.text));
  }

  // A character Windows-1251 lacks, imported into a game whose side file is Windows-1251: the
  // side file becomes UTF-8, its other lines with it, so that the game and the side file hold the
  // same translation and the game reopens with it.
  void anImportedTranslationWindows1251LacksReachesTheGameAndItsSideFileAlike() {
    const QString jar = work->filePath(QStringLiteral("Game.jar"));
    // An empty result means packing succeeded; otherwise it holds the failure, shown by QVERIFY2.
    const QString packed = PackJar(jar, *work, {QStringLiteral("Greeter")});
    QVERIFY2(packed.isEmpty(), qPrintable(packed));
    QVERIFY(QDir(work->path()).mkdir(QStringLiteral("Game.rus")));
    const QString sideClass = work->filePath(QStringLiteral("Game.rus/Greeter.class"));
    // The side file's second line holds ХОЛМ in Windows-1251, which the window must read as row
    // 1's translation.
    WriteSideFile(sideClass, {"", Cp1251(QStringLiteral("ХОЛМ")), "", ""});
    Workbench window;
    window.open(jar);
    QCOMPARE(window.translation(1), QStringLiteral("ХОЛМ"));
    // The check mark is a character Windows-1251 lacks.
    const QString check = QStringLiteral("✓ Готово");
    window.dialogs.openAnswers.push_back(
        writeCatalog({Message("Greeter.class:0", window.itemText(0).toStdString(), check.toStdString())}));
    window.action("Import1")->trigger();
    QCOMPARE(window.translation(0), check);
    window.key(Qt::Key_S, Qt::ControlModifier);

    // Still only the import's summary: saving with Ctrl+S showed no box.
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});  // the import's summary
    QVERIFY(!window.form.modified());
    const QByteArray sideFile = ReadBytes(work->filePath(QStringLiteral("Game.rus/Greeter.rus")));
    // The side file now holds both translations as UTF-8 bytes, the one from Windows-1251
    // rewritten with the new one.
    QVERIFY(sideFile.contains(check.toUtf8()));
    QVERIFY(sideFile.contains(QStringLiteral("ХОЛМ").toUtf8()));
    // The first two of the four stored translations, read back from the side class.
    QCOMPARE(StoredTranslations(sideClass, 4).mid(0, 2), (QStringList{check, QStringLiteral("ХОЛМ")}));
    QProcess java;
    // Runs Greeter from Game_ru.jar with UTF-8 output, so the check mark survives the pipe and the
    // translated lines can be compared exactly.
    java.start(JavaExecutable(), {QStringLiteral("-Dfile.encoding=UTF-8"), QStringLiteral("-Dstdout.encoding=UTF-8"),
                                  QStringLiteral("-cp"), work->filePath(QStringLiteral("Game_ru.jar")),
                                  QStringLiteral("Greeter")});
    // Two minutes, so that a slow JVM start does not fail the test.
    QVERIFY(java.waitForFinished(120000));
    QVERIFY2(java.exitCode() == 0, java.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(java.readAllStandardOutput()),
             check + QStringLiteral("\nХОЛМ\nmain\nGoodbye\n"));

    window.action("Close1")->trigger();
    // Reopening after Close shows both translations read back from what was saved.
    window.open(jar);
    QCOMPARE(window.translation(0), check);
    QCOMPARE(window.translation(1), QStringLiteral("ХОЛМ"));
  }

  // A catalog whose header says de, opened for a game translated into ru, is refused with an error
  // box; no translation or modified flag changes.
  void aCatalogIntoAnotherLanguageChangesNothing() {
    Workbench window;
    window.open(classPath);
    const QString po = work->filePath(QStringLiteral("de.po"));
    CatalogHeader header;
    header.language = "de";
    const std::vector<CatalogMessage> messages{Message("Greeter.class:0", "Hello, world", "Hallo, Welt")};
    const Result<std::string> bytes = WritePoCatalog(messages, header);
    QVERIFY(bytes);
    WriteBytes(po, QByteArray::fromStdString(*bytes));
    window.dialogs.openAnswers.push_back(po);
    window.action("Import1")->trigger();

    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(window.dialogs.boxes.front().icon, Dialogs::Icon::Error);
    QVERIFY2(window.dialogs.boxes.front().text.startsWith(po + QStringLiteral(" holds translations into de, and this game "
                                                                              "is translated into ru.")),
             qPrintable(window.dialogs.boxes.front().text));
    QCOMPARE(window.translation(0), QString());
    QVERIFY(!window.form.modified());
  }

  void brokenCatalogSaysWhereAndChangesNothing() {
    Workbench window;
    window.open(classPath);
    const QString po = work->filePath(QStringLiteral("broken.po"));
    // The third msgid never closes its quote, so parsing fails partway through the file.
    WriteBytes(po, QByteArrayLiteral("msgid \"a\"\nmsgstr \"b\"\nmsgid \"unterminated\n"));
    window.dialogs.openAnswers.push_back(po);
    window.action("Import1")->trigger();

    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(window.dialogs.boxes.front().caption, QStringLiteral("Error"));
    // The error must name the file and a line-numbered place.
    QVERIFY2(window.dialogs.boxes.front().text.contains(po + QStringLiteral(":4: end-of-line within string")),
             qPrintable(window.dialogs.boxes.front().text));
    QVERIFY(!window.form.modified());
    // Undo stays disabled because nothing was pushed as an undoable step.
    QVERIFY(!window.action("Undo1")->isEnabled());
  }

private:
  // The document's catalog with every message translated, from Filled in turn.
  QString filledCatalog(Workbench& window) {
    // The export writes a template here, since the file name ends in .pot.
    const QString pot = work->filePath(QStringLiteral("game.pot"));
    window.dialogs.saveAnswers.push_back(pot);
    window.action("Export1")->trigger();
    Result<PoCatalog> catalog = LoadCatalog(Path(pot));
    // Returns an empty path when the export can't be loaded back, so the caller's import then
    // fails visibly.
    if (!catalog) return {};
    for (std::size_t i = 0; i < catalog->messages.size(); ++i) {
      // Message i takes entry i mod 4 of Filled: the fifth message gets the first text again.
      catalog->messages[i].translation = Filled[static_cast<int>(i % Filled.size())].toStdString();
    }
    return writeCatalog(catalog->messages);
  }

  QString writeCatalog(const std::vector<CatalogMessage>& messages) {
    const Result<std::string> bytes = WritePoCatalog(messages, CatalogHeader{});
    const QString po = work->filePath(QStringLiteral("filled.po"));
    // Writes the file only when WritePoCatalog succeeds, yet still returns the path. Every call
    // uses the same name, filled.po, so a later call overwrites an earlier one.
    if (bytes) WriteBytes(po, QByteArray::fromStdString(*bytes));
    return po;
  }

  CompiledFixtures fixtures;
  // Owned through a pointer so init can replace it with a fresh folder before each test.
  std::unique_ptr<QTemporaryDir> work;
  // The path of the Greeter copy in the current folder, reset by each init.
  QString classPath;
};

QTEST_MAIN(CatalogExchangeTest)
#include "catalog_exchange_test.moc"
