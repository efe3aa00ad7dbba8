// How a row of the table is drawn: the literal's text, its translation and its state, and what
// marks them. A table of its own over a model that gives the list model's roles in every column.
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include "analysis/kind.h"
#include "analysis/translation_length.h"
#include "list_pixels.h"
#include "workbench/literal_table.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

namespace {
struct Literal {
  QString text;
  QString translation;
  Kind kind = Kind::Text;
  bool toReview = false;
};

QList<QStandardItem*> Items(const Literal& literal) {
  const std::u16string text = FromWidgetText(literal.text), translation = FromWidgetText(literal.translation);
  QList<QStandardItem*> row;
  for (int column = 0; column < LiteralTable::ColumnCount; ++column) {
    auto* item = new QStandardItem;
    item->setData(literal.text, Qt::DisplayRole);
    item->setData(literal.text, StringListModel::SourceTextRole);
    item->setData(literal.translation, StringListModel::TranslationRole);
    item->setData(!literal.translation.isEmpty(), StringListModel::TranslatedRole);
    item->setData(literal.toReview, StringListModel::NeedsReviewRole);
    item->setData(static_cast<int>(literal.kind), StringListModel::KindRole);
    item->setData(LengthRatio(text, translation), StringListModel::LengthRatioRole);
    item->setData(TooLong(text, translation), StringListModel::TooLongRole);
    row << item;
  }
  return row;
}

// A shown and active table of `literals`, drawn by the delegate.
class ShownList {
public:
  explicit ShownList(const std::vector<Literal>& literals) {
    for (const Literal& literal : literals) model.appendRow(Items(literal));
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.header()->resizeSection(LiteralTable::SourceColumn, 120);
    view.header()->resizeSection(LiteralTable::TranslationColumn, 240);
    view.resize(480, 400);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
  }

  QImage render() {
    QCoreApplication::processEvents();
    return view.viewport()->grab().toImage();
  }
  QRect row(int row) const { return view.visualRect(model.index(row, 0)); }
  // A cell of a row, the text's, the translation's or the state's, inside its margins.
  QRect line(int row, int column) const {
    const QRect whole = view.visualRect(model.index(row, column));
    return whole.adjusted(6, 1, -4, -1);
  }
  QColor color(QPalette::ColorRole role) const { return view.palette().color(QPalette::Active, role); }
  void select(int row) {
    view.setFocus();
    view.setCurrentIndex(model.index(row, 0));
  }

  QStandardItemModel model;
  StringItemDelegate delegate;
  QTreeView view;
};
}  // namespace

class StringItemDelegateTest : public QObject {
  Q_OBJECT

private slots:
  // The table lays a whole game out at once only while every row is as high as the first.
  void rowsAreOneLineHighAndAllAlike() {
    ShownList list({{"Play", ""}, {"Game\nover\n\n", "Игра\nокончена"}, {"Go", "Вперёд, в бой, скорее!"}, {"", ""}});
    const int lines = list.view.fontMetrics().height();
    for (int row = 0; row < 4; ++row) {
      QVERIFY2(list.row(row).height() >= lines && list.row(row).height() <= lines + 4,
               qPrintable(QStringLiteral("row %1 is %2 high").arg(row).arg(list.row(row).height())));
      QCOMPARE(list.row(row).height(), list.row(0).height());
    }
  }

  void theTranslationLineTellsItsState_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("ink");  // of the translation: green, review, warning, muted or dimmed
    QTest::addColumn<bool>("mark");    // a long translation's ratio at the line's right end
    QTest::addColumn<bool>("toReview");
    QTest::newRow("untranslated: a muted dash") << "Quit game" << "" << Kind::Text << false << "muted" << false << false;
    QTest::newRow("translated: green") << "Quit game" << "Выход" << Kind::Text << false << "green" << false << false;
    QTest::newRow("just within the ratio") << "Continue" << "Продолжить!!" << Kind::Text << false << "green" << false << false;
    QTest::newRow("too long: warned and marked")
        << "Go" << "Вперёд, в бой, скорее, пока не поздно!" << Kind::Text << false << "warning" << true << false;
    QTest::newRow("technical: dimmed") << "/logo.png" << "/лого.png" << Kind::Technical << false << "dimmed" << false << false;
    QTest::newRow("debug: dimmed") << "Level saved" << "Сохранено" << Kind::Debug << false << "dimmed" << false << false;
    QTest::newRow("unknown: green") << "Quit game" << "Выход" << Kind::Unknown << false << "green" << false << false;
    QTest::newRow("selected: readable") << "Quit game" << "Выход" << Kind::Text << true << "readable" << false << false;
    QTest::newRow("selected and too long: readable, still marked")
        << "Go" << "Вперёд, в бой, скорее, пока не поздно!" << Kind::Text << true << "readable" << true << false;
    QTest::newRow("to review: the review colour") << "Quit game" << "Выход" << Kind::Text << false << "review" << false << true;
    QTest::newRow("to review and too long: warned")
        << "Go" << "Вперёд, в бой, скорее, пока не поздно!" << Kind::Text << false << "warning" << true << true;
  }

  void theTranslationLineTellsItsState() {
    QFETCH(QString, text);
    QFETCH(QString, translation);
    QFETCH(Kind, kind);
    QFETCH(bool, selected);
    QFETCH(QString, ink);
    QFETCH(bool, mark);
    QFETCH(bool, toReview);
    ShownList list({{QStringLiteral("Other"), QString()}, {text, translation, kind, toReview}});
    if (selected) list.select(1);
    const QColor background = list.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor textColor = list.color(QPalette::Text);
    const QImage image = list.render();
    const QRect line = list.line(1, 1);
    const QColor drawn = Ink(image, line, background);
    const QString seen = drawn.name();

    if (ink == QStringLiteral("green")) QVERIFY2(Near(drawn, TranslatedColor), qPrintable(seen));
    if (ink == QStringLiteral("review")) QVERIFY2(Near(drawn, ReviewColor), qPrintable(seen));
    if (ink == QStringLiteral("warning")) QVERIFY2(Near(drawn, TooLongColor), qPrintable(seen));
    // The dash is a thin line that anti-aliasing lightens further; a dimmed translation stays readable.
    if (ink == QStringLiteral("muted")) {
      QVERIFY2(ContrastRatio(drawn, background) < ContrastRatio(textColor, background) - 2, qPrintable(seen));
      QVERIFY2(ContrastRatio(drawn, background) >= 2, qPrintable(seen));
    }
    if (ink == QStringLiteral("dimmed")) {
      QVERIFY2(ContrastRatio(drawn, background) < ContrastRatio(TranslatedColor, background), qPrintable(seen));
      QVERIFY2(ContrastRatio(drawn, background) >= 4.4, qPrintable(seen));
    }
    if (ink == QStringLiteral("readable")) QVERIFY2(ContrastRatio(drawn, background) >= 4.5, qPrintable(seen));
    // The dash and the short translations end far from the right; a mark ends at the margin.
    const int edge = InkRightEdge(image, line, background);
    QVERIFY(edge > line.left());
    if (mark) {
      QVERIFY2(edge > line.right() - 8, qPrintable(QString::number(edge)));
    } else {
      QVERIFY2(edge < line.left() + line.width() / 2, qPrintable(QString::number(edge)));
    }
    // The text's cell beside it keeps its own colour whatever the translation's length.
    if (!selected && (kind == Kind::Text || kind == Kind::Unknown)) {
      const QColor first = Ink(image, list.line(1, 0), background);
      const QColor expected = translation.isEmpty() ? textColor : toReview ? ReviewColor : TranslatedColor;
      QVERIFY2(Near(first, expected), qPrintable(first.name()));
    }
  }

  // The state is said in words, not told by colour alone: each state's words take their own room,
  // in the colour the text's marker has.
  void theStateCellSaysTheState() {
    ShownList list({{"Quit game", ""}, {"Quit game", "Выход"}, {"Quit game", "Выход", Kind::Text, true}});
    const QColor base = list.color(QPalette::Base);
    const QImage image = list.render();
    const QColor textColor = list.color(QPalette::Text);
    const QColor untranslated = Ink(image, list.line(0, LiteralTable::StateColumn), base);
    QVERIFY2(ContrastRatio(untranslated, base) < ContrastRatio(textColor, base), qPrintable(untranslated.name()));
    QVERIFY(Near(Ink(image, list.line(1, LiteralTable::StateColumn), base), TranslatedColor));
    QVERIFY(Near(Ink(image, list.line(2, LiteralTable::StateColumn), base), ReviewColor));
    QVERIFY(Near(image.pixelColor(list.row(2).left() + 1, list.row(2).center().y()), ReviewColor));
    QVERIFY(Near(image.pixelColor(list.row(1).left() + 1, list.row(1).center().y()), TranslatedColor));
    int edges[3];
    for (int row = 0; row < 3; ++row) edges[row] = InkRightEdge(image, list.line(row, LiteralTable::StateColumn), base);
    QVERIFY2(edges[1] < edges[2] && edges[1] < edges[0], qPrintable(QStringLiteral("%1 %2 %3").arg(edges[0]).arg(edges[1]).arg(edges[2])));
  }

  // Line breaks, tabs and spaces at the edges take room in the row, where a glance sees them.
  void invisibleCharactersShowInBothLines_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("trailing spaces") << "  ";
    QTest::newRow("line break") << "\n";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("tab") << "\t";
  }

  void invisibleCharactersShowInBothLines() {
    QFETCH(QString, suffix);
    ShownList list({{"Menu", "Меню"}, {"Menu" + suffix, "Меню" + suffix}});
    const QColor base = list.color(QPalette::Base);
    const QImage image = list.render();
    for (const int which : {0, 1}) {
      const int plain = InkRightEdge(image, list.line(0, which), base);
      const int marked = InkRightEdge(image, list.line(1, which), base);
      QVERIFY2(marked > plain + 2, qPrintable(QStringLiteral("line %1: %2 against %3").arg(which).arg(marked).arg(plain)));
    }
  }
};

QTEST_MAIN(StringItemDelegateTest)
#include "string_item_delegate_test.moc"
