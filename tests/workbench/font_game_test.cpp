// A game that draws its texts with its own font: the translation drawn with it under the panes,
// and Font > Add Letters giving it the letters the translations need, one step of Undo.
#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include "support/font_games.h"
#include "window_fixture.h"
#include "workbench/string_list_model.h"

namespace {
// Scans only the rows currently shown and returns the first whose text matches, or -1 when none
// does.
int RowOf(const Workbench& window, const QString& text) {
  for (int row = 0; row < window.shownCount(); ++row) {
    if (window.itemText(row) == text) return row;
  }
  return -1;
}

// The preview's pixels in the red of a character the font lacks; -1 when no preview is shown.
int MissingMarks(const Workbench& window) {
  // -1 when the preview is absent or hidden, unlike 0, which means it is shown with no missing
  // letters.
  const QLabel* preview = window.form.findChild<QLabel*>(QStringLiteral("FontPreviewLabel"));
  if (!preview || preview->isHidden()) return -1;
  // Converting to RGB32 makes each pixel comparable with qRgb; only exact matches of that colour
  // are counted.
  const QImage image = preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(0xff, 0x20, 0x20) ? 1 : 0;
  }
  return red;
}
}  // namespace

class FontGameTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    // Each test builds a new game in a new directory, with a translation for "Start", so no state
    // carries over between tests.
    dir = std::make_unique<TempDir>();
    game = BuildFontGame(*dir, FontForm::Row);
    WriteText(dir->file("Font.rus/a.rus"), "[data]\r\n2=\xD1\xF2\xE0\xF0\xF2\r\n");  // "Start": "Старт"
  }

  void addedLettersDrawInThePreviewAndGoIntoTheSavedGame() {
    Workbench window;
    window.open(QString::fromStdString(game));
    const int start = RowOf(window, QStringLiteral("Start"));
    QVERIFY(start >= 0);
    window.clickRow(start);
    // The translation of "Start" uses letters the font lacks, so the preview shows marks and Add
    // Letters is offered.
    QVERIFY(MissingMarks(window) > 0);
    QVERIFY(window.action("AddLetters1")->isEnabled());

    window.action("AddLetters1")->trigger();
    // Adding letters shows no message box, and afterwards the preview has no marks left.
    QVERIFY(window.dialogs.boxes.empty());
    QCOMPARE(MissingMarks(window), 0);
    const int map = RowOf(window, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?"));
    // The letters added are appended to the translation of the font's map row.
    QCOMPARE(window.translation(map), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?СТАР"));

    window.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window.form.modified());
    // The saved jar is cut into one glyph per added letter. There are four, and each must contain
    // a '#'.
    const std::vector<std::string> cut = CutByGame(dir->file("Font_ru.jar"), FontForm::Row, "СТАР");
    QCOMPARE(cut.size(), std::size_t{4});
    for (const std::string& glyph : cut) QVERIFY2(glyph.find('#') != std::string::npos, glyph.c_str());
  }

  void undoTakesTheLettersOutOfTheMap() {
    Workbench window;
    window.open(QString::fromStdString(game));
    window.clickRow(RowOf(window, QStringLiteral("Start")));
    window.action("AddLetters1")->trigger();
    QCOMPARE(MissingMarks(window), 0);
    // One Ctrl+Z must clear the map row's translation entirely.
    window.key(Qt::Key_Z, Qt::ControlModifier);
    const int map = RowOf(window, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?"));
    QCOMPARE(window.translation(map), QString());
    // Clicking "Start" again redraws the preview against the restored font, so the marks are back.
    window.clickRow(RowOf(window, QStringLiteral("Start")));
    QVERIFY(MissingMarks(window) > 0);
  }

private:
  std::unique_ptr<TempDir> dir;
  std::string game;
};

QTEST_MAIN(FontGameTest)
#include "font_game_test.moc"
