// The list model on its own: its roles, and editing through setData as a proxy or an undo
// command would.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "classfile/class_bytes.h"
#include "document/document.h"
#include "support/temp_dir.h"
#include "workbench/string_list_model.h"

namespace {
// A class with the literals "Start" and "开始" (in that pool order).
std::vector<uint8_t> TwoLiterals() {
  ClassBytes b;
  b.header(5).utf8("Start").string(1).u1(1).u2(6).raw({0xE5, 0xBC, 0x80, 0xE5, 0xA7, 0x8B}).string(3);
  return b.classInfo().noMembers().u2(0).bytes;
}
// The tooltip as a reader sees it. Qt shows a tooltip as rich text when it looks like some.
QString ShownTip(const QModelIndex& index) {
  const QString tip = index.data(Qt::ToolTipRole).toString();
  if (!Qt::mightBeRichText(tip)) return QStringLiteral("not rich text: ") + tip;
  QTextDocument shown;
  shown.setHtml(tip);
  return shown.toPlainText();
}
}  // namespace

class ListModelTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    const std::string path = dir.file("a.class");
    WriteFileBytes(path, TwoLiterals());
    Result<std::unique_ptr<Document>> opened = Document::Open(path);
    QVERIFY(opened.ok());
    document = std::move(*opened);
    document->classes()[0].items[1].record.translation = u"Начать";
    model = std::make_unique<StringListModel>();
    tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setDocument(document.get());
  }

  void cleanup() {
    tester.reset();
    model.reset();
    document.reset();
  }

  void rolesGiveTheExactTexts() {
    const QModelIndex second = model->index(1);
    QCOMPARE(second.data(Qt::DisplayRole).toString(), QStringLiteral("开始"));
    QCOMPARE(second.data(StringListModel::SourceTextRole).toString(), QStringLiteral("开始"));
    QCOMPARE(second.data(StringListModel::TranslationRole).toString(), QStringLiteral("Начать"));
    QCOMPARE(second.data(StringListModel::TranslatedRole).toBool(), true);
    QCOMPARE(second.data(StringListModel::PositionRole).toInt(), 1);
    QCOMPARE(second.data(StringListModel::ClassNameRole).toString(), QString::fromStdString(dir.file("a.class")));
    QCOMPARE(model->index(0).data(StringListModel::TranslatedRole).toBool(), false);
  }

  void setDataChangesTheTranslationAndSaysSo() {
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(model->setData(model->index(0), QStringLiteral("Старт ★")));
    QCOMPARE(model->item(0).record.translation, std::u16string(u"Старт ★"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model->index(0));
    QVERIFY(model->setData(model->index(1), QString()));
    QVERIFY(model->item(1).record.translation.empty());
    QCOMPARE(model->index(1).data(StringListModel::TranslatedRole).toBool(), false);
  }

  void setDataRefusesWhatItDoesNotHold() {
    QStringListModel other({QStringLiteral("x"), QStringLiteral("y")});
    QVERIFY(!model->setData(other.index(1), QStringLiteral("stray")));
    QVERIFY(!model->setData(model->index(0), QStringLiteral("text"), Qt::DisplayRole));
    QVERIFY(!model->setData(model->index(5), QStringLiteral("beyond")));
    QVERIFY(model->item(1).record.translation == u"Начать");
    QVERIFY(model->item(0).record.translation.empty());
  }

  // Markup in either text shows as written, and so do line breaks and spaces at the edges.
  void theTooltipShowsBothTextsAsTheyStand() {
    QCOMPARE(ShownTip(model->index(0)), QStringLiteral("Start\nNot translated\nunknown"));
    QCOMPARE(ShownTip(model->index(1)), QStringLiteral("开始\nНачать\nunknown"));
    QVERIFY(model->setData(model->index(1), QStringLiteral("<b>Go</b> & \"run\"\n  now ")));
    QCOMPARE(ShownTip(model->index(1)),
             QStringLiteral("开始\n<b>Go</b> & \"run\"\n  now \nThe translation is 6.0 times as long as the source "
                            "(24 characters wide against 4).\nunknown"));
  }

  // The check follows the translation as it is typed, and says so to the views.
  void aLongTranslationIsToldInItsRolesAndTooltip() {
    const QModelIndex start = model->index(0);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(model->setData(start, QStringLiteral("Начать игру заново")));
    QCOMPARE(start.data(StringListModel::TooLongRole).toBool(), true);
    QCOMPARE(start.data(StringListModel::LengthRatioRole).toDouble(), 18.0 / 5);
    const auto roles = changed.first().at(2).value<QList<int>>();
    QVERIFY(roles.contains(StringListModel::TooLongRole) && roles.contains(Qt::ToolTipRole));
    QVERIFY2(ShownTip(start).contains(
                 QStringLiteral("The translation is 3.6 times as long as the source (18 characters wide against 5).")),
             qPrintable(ShownTip(start)));

    QVERIFY(model->setData(start, QStringLiteral("Старт")));
    QCOMPARE(start.data(StringListModel::TooLongRole).toBool(), false);
    QCOMPARE(start.data(StringListModel::LengthRatioRole).toDouble(), 1.0);
    QCOMPARE(ShownTip(start), QStringLiteral("Start\nСтарт\nunknown"));
  }

private:
  TempDir dir;
  std::unique_ptr<Document> document;
  std::unique_ptr<StringListModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

QTEST_MAIN(ListModelTest)
#include "list_model_test.moc"
