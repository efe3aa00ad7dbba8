// How a row of the list is drawn: the literal's text, under it the translation, and what marks
// them. A list of its own over a model that gives the list model's roles.
#include <QListView>
#include <QStandardItemModel>
#include <QtTest>

#include "analysis/kind.h"
#include "analysis/translation_length.h"
#include "list_pixels.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

namespace {
struct Literal {
  QString text;
  QString translation;
  Kind kind = Kind::Text;
};

QStandardItem* Item(const Literal& literal) {
  const std::u16string text = FromWidgetText(literal.text), translation = FromWidgetText(literal.translation);
  auto* item = new QStandardItem;
  item->setData(literal.text, Qt::DisplayRole);
  item->setData(literal.text, StringListModel::SourceTextRole);
  item->setData(literal.translation, StringListModel::TranslationRole);
  item->setData(!literal.translation.isEmpty(), StringListModel::TranslatedRole);
  item->setData(static_cast<int>(literal.kind), StringListModel::KindRole);
  item->setData(LengthRatio(text, translation), StringListModel::LengthRatioRole);
  item->setData(TooLong(text, translation), StringListModel::TooLongRole);
  return item;
}

// A shown and active list of `literals`, drawn by the delegate.
class ShownList {
public:
  explicit ShownList(const std::vector<Literal>& literals) {
    for (const Literal& literal : literals) model.appendRow(Item(literal));
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.setUniformItemSizes(true);
    view.resize(320, 400);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
  }

  QImage render() {
    QCoreApplication::processEvents();
    return view.viewport()->grab().toImage();
  }
  QRect row(int row) const { return view.visualRect(model.index(row, 0)); }
  // The first (text) or second (translation) line of a row, inside its margins.
  QRect line(int row, int which) const {
    const int height = view.fontMetrics().height();
    const QRect whole = this->row(row);
    return {whole.left() + 6, whole.top() + 1 + which * height, whole.width() - 10, height};
  }
  QColor color(QPalette::ColorRole role) const { return view.palette().color(QPalette::Active, role); }
  void select(int row) {
    view.setFocus();
    view.setCurrentIndex(model.index(row, 0));
  }

  QStandardItemModel model;
  StringItemDelegate delegate;
  QListView view;
};
}  // namespace

class StringItemDelegateTest : public QObject {
  Q_OBJECT

private slots:
  // The list lays a whole game out at once only while every row is as high as the first.
  void rowsAreTwoLinesHighAndAllAlike() {
    ShownList list({{"Play", ""}, {"Game\nover\n\n", "Игра\nокончена"}, {"Go", "Вперёд, в бой, скорее!"}, {"", ""}});
    const int lines = 2 * list.view.fontMetrics().height();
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
    QTest::addColumn<QString>("ink");  // of the translation line: green, warning, muted or dimmed
    QTest::addColumn<bool>("mark");    // a long translation's ratio at the line's right end
    QTest::newRow("untranslated: a muted dash") << "Quit game" << "" << Kind::Text << false << "muted" << false;
    QTest::newRow("translated: green") << "Quit game" << "Выход" << Kind::Text << false << "green" << false;
    QTest::newRow("just within the ratio") << "Continue" << "Продолжить!!" << Kind::Text << false << "green" << false;
    QTest::newRow("too long: warned and marked")
        << "Go" << "Вперёд, в бой, скорее, пока не поздно!" << Kind::Text << false << "warning" << true;
    QTest::newRow("technical: dimmed") << "/logo.png" << "/лого.png" << Kind::Technical << false << "dimmed" << false;
    QTest::newRow("debug: dimmed") << "Level saved" << "Сохранено" << Kind::Debug << false << "dimmed" << false;
    QTest::newRow("unknown: green") << "Quit game" << "Выход" << Kind::Unknown << false << "green" << false;
    QTest::newRow("selected: readable") << "Quit game" << "Выход" << Kind::Text << true << "readable" << false;
    QTest::newRow("selected and too long: readable, still marked")
        << "Go" << "Вперёд, в бой, скорее, пока не поздно!" << Kind::Text << true << "readable" << true;
  }

  void theTranslationLineTellsItsState() {
    QFETCH(QString, text);
    QFETCH(QString, translation);
    QFETCH(Kind, kind);
    QFETCH(bool, selected);
    QFETCH(QString, ink);
    QFETCH(bool, mark);
    ShownList list({{QStringLiteral("Other"), QString()}, {text, translation, kind}});
    if (selected) list.select(1);
    const QColor background = list.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor textColor = list.color(QPalette::Text);
    const QImage image = list.render();
    const QRect line = list.line(1, 1);
    const QColor drawn = Ink(image, line, background);
    const QString seen = drawn.name();

    if (ink == QStringLiteral("green")) QVERIFY2(Near(drawn, TranslatedColor), qPrintable(seen));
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
    // The text's line above keeps its own colour whatever the translation.
    if (!selected && (kind == Kind::Text || kind == Kind::Unknown)) {
      const QColor first = Ink(image, list.line(1, 0), background);
      QVERIFY2(Near(first, translation.isEmpty() ? textColor : TranslatedColor), qPrintable(first.name()));
    }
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
