// The list model on its own: its roles, and editing through setData as a proxy or an undo
// command would.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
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

private:
  TempDir dir;
  std::unique_ptr<Document> document;
  std::unique_ptr<StringListModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

QTEST_MAIN(ListModelTest)
#include "list_model_test.moc"
