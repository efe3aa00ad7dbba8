// The list model on its own: its roles, and editing through setData as a proxy or an undo
// command would.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

#include "workbench/string_list_model.h"

class ListModelTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    model = std::make_unique<StringListModel>();
    tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setItems({{u"Start", {1, {}, 2}}, {u"开始", {3, u"Начать", 4}}});
  }

  void rolesGiveTheExactTexts() {
    const QModelIndex second = model->index(1);
    QCOMPARE(second.data(Qt::DisplayRole).toString(), QStringLiteral("开始"));
    QCOMPARE(second.data(StringListModel::SourceTextRole).toString(), QStringLiteral("开始"));
    QCOMPARE(second.data(StringListModel::TranslationRole).toString(), QStringLiteral("Начать"));
    QCOMPARE(second.data(StringListModel::TranslatedRole).toBool(), true);
    QCOMPARE(second.data(StringListModel::PositionRole).toInt(), 1);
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

private:
  std::unique_ptr<StringListModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

QTEST_MAIN(ListModelTest)
#include "list_model_test.moc"
