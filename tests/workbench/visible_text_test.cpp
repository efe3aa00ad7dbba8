// How a literal's invisible characters show in a row of the list.
#include <QtTest>

#include "workbench/visible_text.h"

class VisibleTextTest : public QObject {
  Q_OBJECT

private slots:
  void invisibleCharactersGetMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Spaces get a mark only at a line's edge; inner spaces stay plain.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain words") << "Game over" << "Game over";
    QTest::newRow("inner spaces stay") << "Press  5 to go" << "Press  5 to go";
    QTest::newRow("edge spaces") << "  Score: " << "··Score:·";
    QTest::newRow("only spaces") << "   " << "···";
    QTest::newRow("line feed") << "Game\nover" << "Game↵over";
    // CR LF shows as ␍↵ and counts as one break, whereas LF CR is two.
    QTest::newRow("CR LF is one break, of its own mark") << "Game\r\nover" << "Game␍↵over";
    QTest::newRow("lone CR") << "Game\rover" << "Game␍over";
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << "a↵␍b";
    QTest::newRow("spaces at a break are at a line's edge") << "Level 1 \n  Go" << "Level 1·↵··Go";
    QTest::newRow("break at the ends") << "\nHi\n" << "↵Hi↵";
    QTest::newRow("tab") << "Name\tScore" << "Name→Score";
    QTest::newRow("tab at an edge is a tab") << "\t1 " << "→1·";
    // The length is given because the text holds a NUL, which would end a zero-terminated literal.
    QTest::newRow("other controls") << QString::fromUtf16(u"a\u0000b\u001bc\u007f", 6) << "a␀b␛c␡";
    QTest::newRow("other scripts untouched") << "★ Ключ ♥ 开始" << "★ Ключ ♥ 开始";
  }

  void invisibleCharactersGetMarks() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // VisibleText must turn each text into exactly its shown form.
    QCOMPARE(VisibleText(text), shown);
  }
};

QTEST_MAIN(VisibleTextTest)
#include "visible_text_test.moc"
