// Choosing literals, typing their translations, and how the list draws them.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>

#include "list_pixels.h"
#include "sidefile/side_file.h"
#include "text/code_page.h"
#include "window_fixture.h"
#include "workbench/literal_table.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"
#include "workbench/widget_text.h"

class EditingTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void init() {
    classPath = fixtures.copy(QStringLiteral("Greeter"), work);
    QFile::remove(QString::fromStdString(SideFilePath(classPath.toStdString())));
  }

  // Row 0 is still being edited when row 2 is clicked. The typed text must land in row 0, not in
  // the row just chosen. The panes then show row 2 ("main", untranslated), and the focus is back
  // on the list.
  void clickingAnotherItemWhileTypingStoresIntoTheEditedItem() {
    Workbench window;
    window.open(classPath);
    window.clickRow(0);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("abc"));
    window.clickRow(2);

    QCOMPARE(window.translation(0), QStringLiteral("abc"));
    QCOMPARE(window.translation(2), QString());
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("main"));
    QCOMPARE(window.memo2()->toPlainText(), QString());
    QCOMPARE(window.focus(), window.list());
    QVERIFY(window.form.modified());
  }

  // Enter with no class open must leave the focus on the list. Once a class is open, Down moves
  // from row 1 to row 2, Enter moves into the lower pane, and Tab is checked to alternate the
  // focus between the list and the lower pane.
  void enterTabAndDoubleClickMoveTheFocus() {
    Workbench window;
    window.list()->setFocus();
    window.key(Qt::Key_Return);
    QCOMPARE(window.focus(), window.list());

    window.open(classPath);
    window.clickRow(1);
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("HILL MILL LIMIT"));
    window.key(Qt::Key_Down);
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("main"));
    window.key(Qt::Key_Return);
    QCOMPARE(window.focus(), window.memo2());
    QCOMPARE(window.memo2()->toPlainText(), QString());
    window.key(Qt::Key_Tab);
    QCOMPARE(window.focus(), window.list());
    window.key(Qt::Key_Tab);
    QCOMPARE(window.focus(), window.memo2());
    window.key(Qt::Key_Tab);

    // A double click is checked to put the focus in the lower pane and show row 3. Nothing was
    // typed anywhere, so the form must still be unmodified.
    window.doubleClickRow(3);
    QCOMPARE(window.focus(), window.memo2());
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Goodbye"));
    QVERIFY(!window.form.modified());
  }

  // Enter inside the lower pane adds a line break instead of ending the edit, so the stored text
  // holds "\n" between the two typed lines; Tab ends the edit. The status bar stays empty because
  // these letters need no switch away from Windows-1251.
  void cyrillicTranslationIsStoredExactly() {
    Workbench window;
    window.open(classPath);
    window.clickRow(1);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Холм,"));
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("мельница"));
    window.key(Qt::Key_Tab);

    QCOMPARE(window.translation(1), QStringLiteral("Холм,\nмельница"));
    QVERIFY(window.form.modified());
    QVERIFY(window.form.statusBar()->currentMessage().isEmpty());
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("HILL MILL LIMIT"));
    QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("Холм,\nмельница"));
  }

  // A Windows-1251 side file cannot hold some translations as typed: characters beyond the code
  // page, and those its own escapes take (№ and ~ for line breaks, an underscore at either end
  // for a space). Storing one says that the side file becomes UTF-8, its other lines with it, and
  // the translation reads back as typed.
  void whatWindows1251CannotHoldMakesTheSideFileUtf8_data() {
    // typed is stored into row 0. utf8 says whether storing it must announce the switch of the
    // side file to UTF-8.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("beyond the code page") << QStringLiteral("日本 ok") << true;
    QTest::newRow("numero sign") << QStringLiteral("Дом №5") << true;
    QTest::newRow("tilde") << QStringLiteral("a~b") << true;
    QTest::newRow("final underscore") << QStringLiteral("name_") << true;
    // An underscore inside the text takes no escape, so unlike the "final underscore" row it keeps
    // Windows-1251.
    QTest::newRow("inner underscore") << QStringLiteral("a_b") << false;
    QTest::newRow("plain Russian") << QStringLiteral("Холм") << false;
  }

  void whatWindows1251CannotHoldMakesTheSideFileUtf8() {
    QFETCH(QString, typed);
    QFETCH(bool, utf8);
    // The side file starts in Windows-1251 with only row 1 translated. After saving, that
    // untouched line shows which encoding the whole file was written in.
    WriteSideFile(classPath, {"", Cp1251(QStringLiteral("ХОЛМ")), "", ""});
    Workbench window;
    window.open(classPath);
    window.translate(0, typed);
    QCOMPARE(window.translation(0), typed);
    // The message is read straight after storing row 0, before anything else can replace it.
    const QString message = window.form.statusBar()->currentMessage();
    if (utf8) {
      QCOMPARE(message, QStringLiteral("Windows-1251 cannot hold this translation as typed: the side file of %1 will "
                                       "be saved in UTF-8")
                            .arg(classPath));
    } else {
      QVERIFY2(message.isEmpty(), qPrintable(message));
    }
    // Said of that translation, not of the next one, which the code page holds.
    window.translate(2, QStringLiteral("главный"));
    QVERIFY2(window.form.statusBar()->currentMessage().isEmpty(), qPrintable(window.form.statusBar()->currentMessage()));

    // Closing asks whether to save. The queued Yes answers it, so the side file is written before
    // it is read back below.
    window.dialogs.answers.push_back(Dialogs::Answer::Yes);
    window.action("Close1")->trigger();
    const QByteArray sideFile = ReadBytes(QString::fromStdString(SideFilePath(classPath.toStdString())));
    // Exactly one encoding of ХОЛМ must be in the saved bytes: the UTF-8 form when the file
    // switched, the Windows-1251 form when it did not.
    QCOMPARE(sideFile.contains(QStringLiteral("ХОЛМ").toUtf8()), utf8);
    QCOMPARE(sideFile.contains(QByteArray::fromStdString(Cp1251(QStringLiteral("ХОЛМ")))), !utf8);
    // Four entries are read back. Row 3 was never translated and comes back as an empty string.
    QCOMPARE(StoredTranslations(classPath, 4), (QStringList{typed, QStringLiteral("ХОЛМ"), QStringLiteral("главный"), QString()}));
    // Reopening reads row 0 from the saved file, so this checks the round trip through disk, not
    // just the model.
    window.open(classPath);
    QCOMPARE(window.translation(0), typed);
  }

  // The side file starts out in UTF-8, so opening reports that in the status bar. A translation
  // holding characters that would force a switch from Windows-1251 then stores with no warning and
  // survives save and reopen unchanged.
  void aUtf8SideFileKeepsEverythingAndWarnsOfNothing() {
    WriteBytes(QString::fromStdString(SideFilePath(classPath.toStdString())), "\xEF\xBB\xBF[data]\r\n0=\r\n");
    Workbench window;
    window.open(classPath);
    QVERIFY2(window.form.statusBar()->currentMessage().contains(QStringLiteral("UTF-8")),
             qPrintable(window.form.statusBar()->currentMessage()));
    window.translate(0, QStringLiteral("日本 №5 ~_"));
    QVERIFY(window.form.statusBar()->currentMessage().isEmpty());
    window.dialogs.answers.push_back(Dialogs::Answer::Yes);
    window.action("Close1")->trigger();
    window.open(classPath);
    QCOMPARE(window.translation(0), QStringLiteral("日本 №5 ~_"));
  }

  void leavingWithoutTypingChangesNothing_data() {
    // Each row is the raw side-file value for row 1, including line ends and bytes that a careless
    // round trip could rewrite.
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("untranslated") << QByteArray();
    QTest::newRow("plain") << QByteArray("Holm");
    QTest::newRow("CR LF from an older side file") << QByteArray("line one\r\nline two\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb");
    QTest::newRow("LF") << QByteArray("a\nb");
    QTest::newRow("no-break space") << QByteArray("10\xA0\xEC");
    QTest::newRow("spaces at both ends") << QByteArray("  x  ");
  }

  // Row 1's pane is entered and left twice without typing: once by Tab, once by clicking row 2.
  // Neither exit may mark the form modified or alter the stored value.
  void leavingWithoutTypingChangesNothing() {
    QFETCH(QByteArray, stored);
    WriteSideFile(classPath, {"", stored.toStdString(), "", ""});
    Workbench window;
    window.open(classPath);
    window.clickRow(1);
    window.key(Qt::Key_Return);
    window.key(Qt::Key_Tab);
    window.clickRow(1);
    window.key(Qt::Key_Return);
    window.clickRow(2);

    QVERIFY(!window.form.modified());
    // Expected text is the stored bytes decoded as Windows-1251 and passed through ToWidgetText.
    // Leaving the pane must not have changed it beyond that.
    QCOMPARE(window.translation(1), ToWidgetText(Windows1251().decode(stored.toStdString())));
  }

  // Clicking the upper pane while editing row 3 stores "Poka" into row 3 and moves the focus to
  // that pane. Both panes keep showing row 3.
  void clickingTheUpperPaneEndsTheEditing() {
    Workbench window;
    window.open(classPath);
    window.clickRow(3);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("Poka"));
    QTest::mouseClick(window.memo1()->viewport(), Qt::LeftButton);

    QCOMPARE(window.translation(3), QStringLiteral("Poka"));
    QCOMPARE(window.focus(), window.memo1());
    QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("Goodbye"));
    QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("Poka"));
  }

  // However the focus goes between the panes, the list and the filter, a translation nobody typed
  // into stays as it was, and the panes go on showing it.
  void movingTheFocusKeepsTheTranslation_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("Enter, Tab, Enter, Tab") << QStringList{"Enter", "Tab", "Enter", "Tab"};
    QTest::newRow("lower, upper, lower, filter") << QStringList{"lower", "upper", "lower", "filter"};
    QTest::newRow("upper alone") << QStringList{"upper"};
  }

  void movingTheFocusKeepsTheTranslation() {
    QFETCH(QStringList, steps);
    // Row 1 starts translated from the side file. Every focus step below must leave that value
    // exactly as it was.
    WriteSideFile(classPath, {"", Cp1251(QStringLiteral("Холм")), "", ""});
    Workbench window;
    window.open(classPath);
    // Row 0 is translated so the form is modified. That makes closing ask exactly one question and
    // then save, so the file can be checked.
    window.translate(0, QStringLiteral("Привет"));  // so that closing saves the side file
    window.clickRow(1);
    // The progress label and the undo count are sampled first; a stray commit would change either
    // one.
    const auto* progress = window.form.findChild<QLabel*>(QStringLiteral("ProgressLabel"));
    const QString progressBefore = progress->text();
    const auto* history = window.form.findChild<QUndoStack*>();
    const int historyBefore = history->count();
    // The checks run after every step, not only at the end. A step that commits would fail even if
    // a later step restored the text.
    for (const QString& step : steps) {
      if (step == QStringLiteral("Enter")) window.key(Qt::Key_Return);
      if (step == QStringLiteral("Tab")) window.key(Qt::Key_Tab);
      if (step == QStringLiteral("lower")) QTest::mouseClick(window.memo2()->viewport(), Qt::LeftButton);
      if (step == QStringLiteral("upper")) QTest::mouseClick(window.memo1()->viewport(), Qt::LeftButton);
      if (step == QStringLiteral("filter")) {
        QTest::mouseClick(window.form.findChild<QLineEdit*>(QStringLiteral("FilterEdit")), Qt::LeftButton);
      }
      QCOMPARE(window.translation(1), QStringLiteral("Холм"));
      QCOMPARE(progress->text(), progressBefore);
      QCOMPARE(history->count(), historyBefore);
      QCOMPARE(window.memo1()->toPlainText(), QStringLiteral("HILL MILL LIMIT"));
      QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("Холм"));
    }

    window.dialogs.answers.push_back(Dialogs::Answer::Yes);
    window.action("Close1")->trigger();
    // Only the save question is asked, none about the row that was merely focused.
    QCOMPARE(window.dialogs.questions.size(), 1);
    // The saved file holds row 0's typed text and row 1's original text side by side.
    QCOMPARE(StoredTranslations(classPath, 4).mid(0, 2), (QStringList{"Привет", "Холм"}));
  }

  // While another window is active, the typed text lives only in the pane: row 0 stays
  // untranslated and the form unmodified.
  void anotherWindowTakingTheFocusCommitsNothing() {
    Workbench window;
    window.open(classPath);
    window.clickRow(0);
    window.key(Qt::Key_Return);
    window.type(QStringLiteral("abc"));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(window.translation(0), QString());
    QCOMPARE(window.memo2()->toPlainText(), QStringLiteral("abc"));
    QVERIFY(!window.form.modified());

    // Reactivating the window must give the focus back to the lower pane. Only the Tab that
    // follows stores the text.
    window.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QCOMPARE(window.focus(), window.memo2());
    window.key(Qt::Key_Tab);
    QCOMPARE(window.translation(0), QStringLiteral("abc"));
  }

  // Selected items are checked for readability rather than for a colour: the text colour there
  // follows the style's highlight.
  void drawingFollowsTheTable_data() {
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("ink");
    QTest::addColumn<int>("background");
    // Negative values are markers, not palette roles: -1 means the translated colour, -2 means a
    // contrast check. Non-negative values are cast to QPalette::ColorRole.
    const int text = QPalette::Text, green = -1, readable = -2;
    const int base = QPalette::Base, highlight = QPalette::Highlight;
    QTest::newRow("untranslated, not selected") << false << "none" << text << base;
    QTest::newRow("translated, not selected") << true << "none" << green << base;
    QTest::newRow("untranslated, selected in the focused list") << false << "list" << readable << highlight;
    QTest::newRow("translated, selected in the focused list") << true << "list" << readable << highlight;
    QTest::newRow("untranslated, selected while the pane has the focus") << false << "pane" << readable << highlight;
    QTest::newRow("translated, selected while the pane has the focus") << true << "pane" << readable << highlight;
  }

  void drawingFollowsTheTable() {
    QFETCH(bool, translated);
    QFETCH(QString, focus);
    QFETCH(int, ink);
    QFETCH(int, background);
    constexpr int readable = -2;
    // Only row 3 has a translation, so row 3 draws as translated and row 1 as untranslated.
    WriteSideFile(classPath, {"", "", "", "Poka"});
    Workbench window;
    window.open(classPath);
    const int row = translated ? 3 : 1;
    // "none" focuses the list without choosing a row, "list" clicks the row, and "pane" clicks it
    // and then presses Enter into the lower pane.
    if (focus == QStringLiteral("none")) window.list()->setFocus();
    if (focus != QStringLiteral("none")) window.clickRow(row);
    if (focus == QStringLiteral("pane")) window.key(Qt::Key_Return);

    const QPalette palette = window.list()->palette();
    const QColor expectedBackground = palette.color(QPalette::Active, static_cast<QPalette::ColorRole>(background));
    const QImage image = window.renderList();
    const QRect rect = window.rowRect(row);
    // The background is sampled five pixels in from the row's right edge, where no text is drawn.
    QCOMPARE(image.pixelColor(rect.right() - 5, rect.center().y()), expectedBackground);
    // Two pixels in from the left lies the marker. It must be TranslatedColor on a translated row
    // and plain background on any other row.
    const QColor marker = image.pixelColor(rect.left() + 2, rect.center().y());
    QVERIFY2(Near(marker, translated ? TranslatedColor : expectedBackground), qPrintable(marker.name()));
    // Ink is taken from the row's inside, starting six pixels from the left, so the marker strip
    // is not counted as text.
    const QColor drawn = Ink(image, rect.adjusted(6, 2, -4, -2), expectedBackground);
    if (ink == readable) {
      // For selected rows the colour comes from the style, so only legibility is checked: the ink
      // must reach at least 4.5:1 against the background.
      const double contrast = ContrastRatio(drawn, expectedBackground);
      QVERIFY2(contrast >= 4.5, qPrintable(drawn.name() + QStringLiteral(" reads at %1:1").arg(contrast)));
      return;
    }
    // -1 stands for TranslatedColor; any other value is looked up as a palette role.
    const QColor expectedInk =
        ink == -1 ? TranslatedColor : palette.color(QPalette::Active, static_cast<QPalette::ColorRole>(ink));
    QVERIFY2(Near(drawn, expectedInk), qPrintable(drawn.name() + QStringLiteral(" instead of ") + expectedInk.name()));
  }

  // The translation shows in a cell of its own beside the text, whose cell stays as it was.
  void theTranslationShowsBesideItsText() {
    Workbench window;
    window.open(classPath);
    window.clickRow(1);
    const QColor highlight = window.list()->palette().color(QPalette::Active, QPalette::Highlight);
    const QRect text = window.rowRect(1, LiteralTable::SourceColumn);
    const QRect translation = window.rowRect(1, LiteralTable::TranslationColumn);
    const QImage before = window.renderList();
    // Both edges are measured with row 1 selected and untranslated, so the second render can be
    // compared like for like.
    const int textEdge = InkRightEdge(before, text, highlight);
    const int dashEdge = InkRightEdge(before, translation, highlight);
    window.translate(1, QStringLiteral("Холм и мельница"));
    // Clicking row 1 again keeps it selected, so the second render uses the same highlight
    // background.
    window.clickRow(1);
    const QImage image = window.renderList();

    QVERIFY(translation.left() >= text.right());
    // The source text spans more than 40 pixels. The empty translation cell shows only a short
    // mark that ends within 40 pixels of the cell's left edge.
    QVERIFY(textEdge > text.left() + 40);
    QVERIFY(dashEdge > translation.left() && dashEdge < translation.left() + 40);
    QVERIFY(Near(image.pixelColor(text.left() + 2, text.center().y()), TranslatedColor));
    // The source text's right edge may move by at most one pixel: the translation neither shifts
    // nor overdraws the source cell.
    QVERIFY(std::abs(InkRightEdge(image, text, highlight) - textEdge) <= 1);
    // The translated text must reach at least 40 pixels past where the empty mark ended.
    QVERIFY(InkRightEdge(image, translation, highlight) > dashEdge + 40);
  }

private:
  // fixtures is checked once in initTestCase, work holds the copied class, and classPath is reset
  // by init before every test.
  CompiledFixtures fixtures;
  QTemporaryDir work;
  QString classPath;
};

QTEST_MAIN(EditingTest)
#include "editing_test.moc"
