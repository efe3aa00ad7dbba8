// What the list tells of each literal's kind: its roles, its tooltip, and technical ones dimmed.
#include <QTextDocument>
#include <QtTest>

#include "list_pixels.h"
#include "sidefile/side_file.h"
#include "window_fixture.h"
#include "workbench/string_list_model.h"

namespace {
// KindRole gives the kind as an int, so the data columns hold the enum's values as ints.
constexpr int Technical = static_cast<int>(Kind::Technical);
constexpr int Unknown = static_cast<int>(Kind::Unknown);
}  // namespace

class LiteralKindsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    classPath = fixtures.copy(QStringLiteral("Kinds"), work);
  }

  void rolesTellTheKindAndTheUses_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("uses");
    // Row 2, Quit game, is not among these rows. Uses are written as the calling method, an arrow,
    // then the called method.
    QTest::newRow("a line printed") << 0 << "Play" << Unknown << "Kinds.main → java.io.PrintWriter.println";
    QTest::newRow("a class looked up") << 1 << "java.util.Vector" << Technical << "Kinds.main → java.lang.Class.forName";
    QTest::newRow("a resource") << 3 << "/logo.png" << Technical << "Kinds.main → java.lang.Class.getResourceAsStream";
  }

  void rolesTellTheKindAndTheUses() {
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, uses);
    Workbench window;
    window.open(classPath);
    const QModelIndex index = window.shown(row);
    QCOMPARE(index.data(StringListModel::SourceTextRole).toString(), text);
    QCOMPARE(index.data(StringListModel::KindRole).toInt(), kind);
    QCOMPARE(index.data(StringListModel::UsesRole).toString(), uses);
    // The tooltip is read as rendered rich text. It must start with the source on its own line and
    // name both the uses and the kind as KindName spells it.
    QTextDocument shown;
    shown.setHtml(index.data(Qt::ToolTipRole).toString());
    const QString tip = shown.toPlainText();
    QVERIFY2(tip.startsWith(text + u'\n'), qPrintable(tip));
    QVERIFY2(tip.contains(uses), qPrintable(tip));
    QVERIFY2(tip.contains(QString::fromLatin1(KindName(static_cast<Kind>(kind)).data())), qPrintable(tip));
  }

  // Dimmed, yet as readable as any text of the list.
  void technicalLiteralsAreDrawnDimmed() {
    Workbench window;
    window.open(classPath);
    // The list is focused, and its colours are read from the Active group.
    window.list()->setFocus();
    const QPalette palette = window.list()->palette();
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QImage image = window.renderList();
    // Each row is inset 6 pixels on the left, 2 at top and bottom and 4 on the right, leaving out
    // its edges before Ink finds the strongest pixel.
    const QColor plain = Ink(image, window.rowRect(0).adjusted(6, 2, -4, -2), base);
    const QColor dimmed = Ink(image, window.rowRect(1).adjusted(6, 2, -4, -2), base);

    QVERIFY2(Near(plain, text), qPrintable(plain.name()));
    // The dimmed row's contrast against the base must be more than 2 below that of plain text. It
    // must still be at least 4.4, just under the 4.5 to 1 that accessibility guidelines set for
    // normal text.
    QVERIFY2(ContrastRatio(dimmed, base) < ContrastRatio(text, base) - 2, qPrintable(dimmed.name()));
    QVERIFY2(ContrastRatio(dimmed, base) >= 4.4, qPrintable(dimmed.name()));
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
  QString classPath;
};

QTEST_MAIN(LiteralKindsTest)
#include "literal_kinds_test.moc"
