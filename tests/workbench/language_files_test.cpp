// A game that keeps its texts in several languages, translated as a new language through the window.
#include <QLabel>
#include <QtTest>

#include "support/data_game.h"
#include "window_fixture.h"
#include "workbench/string_list_model.h"

namespace {
// Both the file the text comes from and the text itself must match, since the same text can appear
// in several language files.
int RowOfText(const Workbench& window, const QString& name, const QString& text) {
  for (int row = 0; row < window.shownCount(); ++row) {
    if (window.shown(row).data(StringListModel::ClassNameRole).toString() == name && window.itemText(row) == text) return row;
  }
  return -1;
}

QString PlaceOf(const Workbench& window) { return window.form.findChild<QLabel*>(QStringLiteral("PlaceLabel"))->text(); }

// Runs the saved game with a language code and keeps the first four lines of its output.
QString GameOpening(const std::string& jar, const std::string& code) {
  return QString::fromStdString(RunDataGame(jar, code).out).section(u'\n', 0, 3);
}
}  // namespace

class LanguageFilesTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    // Each test builds the game in a new directory; a failed build shows its output.
    dir = std::make_unique<TempDir>();
    const ShellRun built = BuildDataGame(*dir);
    QVERIFY2(built.code == 0, built.out.c_str());
  }

  void aNewLanguageIsChosenShownAndSavedBesideTheGamesOwn() {
    {
      Workbench window;
      window.open(QString::fromStdString(dir->file("Data.jar")));
      const int row = RowOfText(window, QStringLiteral("t/en.bin"), QStringLiteral("Options"));
      QVERIFY(row >= 0);
      // Scrolling first brings the row into view, so clickRow reaches it.
      window.list()->scrollTo(window.shown(row));
      window.clickRow(row);
      // The place label names the file and entry, followed by the German text of the same entry.
      QVERIFY2(PlaceOf(window).endsWith(QStringLiteral("t/en.bin: 1 · de: Optionen")), qPrintable(PlaceOf(window)));

      window.dialogs.lineAnswers.push_back(1);
      window.action("LanguageFiles1")->trigger();
      QCOMPARE(window.dialogs.listsShown.size(), std::size_t{1});
      QCOMPARE(window.dialogs.listsShown[0].value(0), QStringLiteral("● Translate each language's file where it stands"));
      QCOMPARE(window.dialogs.listsShown[0].value(3), QStringLiteral("○ Write the translation over Deutsch (de)"));
      // Choosing a language modifies the form, and the place label now names the new file
      // t/ru.bin.
      QVERIFY(window.form.modified());
      QVERIFY2(PlaceOf(window).endsWith(QStringLiteral("t/en.bin: 1 · into t/ru.bin · de: Optionen")),
               qPrintable(PlaceOf(window)));

      window.translate(row, QStringLiteral("Настройки"));
      window.key(Qt::Key_S, Qt::ControlModifier);
      QVERIFY(!window.form.modified());
    }
    const std::string saved = dir->file("Data_ru.jar");
    // Saving writes Data_ru.jar. Run in "ru" it shows the typed translation; run in "en" it still
    // shows the original texts.
    QCOMPARE(GameOpening(saved, "ru"), QStringLiteral("Русский\nNew game\nНастройки\nQuit"));
    QCOMPARE(GameOpening(saved, "en"), QStringLiteral("English\nNew game\nOptions\nQuit"));

    // The choice is the game's: it opens with it again.
    Workbench again;
    again.open(QString::fromStdString(dir->file("Data.jar")));
    again.dialogs.lineAnswers.push_back(std::nullopt);
    again.action("LanguageFiles1")->trigger();
    QCOMPARE(again.dialogs.listsShown.at(0).value(1).left(2), QStringLiteral("● "));
  }

  void aGameOfOneLanguageSaysSo() {
    // Without the German table and the table of languages, nothing is kept per language.
    QCOMPARE(RunShell("zip -q -d " + Quoted(dir->file("Data.jar")) + " t/de.bin t/langs.bin").code, 0);
    Workbench window;
    window.open(QString::fromStdString(dir->file("Data.jar")));
    window.action("LanguageFiles1")->trigger();
    // No list is shown, a single box says why, and the form stays unmodified.
    QVERIFY(window.dialogs.listsShown.empty());
    QCOMPARE(window.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(window.dialogs.boxes[0].text, QStringLiteral("The game keeps its texts in one language only."));
    QVERIFY(!window.form.modified());
  }

private:
  std::unique_ptr<TempDir> dir;
};

QTEST_MAIN(LanguageFilesTest)
#include "language_files_test.moc"
