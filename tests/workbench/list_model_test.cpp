// The list model on its own: its roles, and edits passed on to the document as an undo command
// passes them.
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
  // The tests address the two literals as positions {0, 0} and {0, 1}, following the pool order
  // written here, and the model lists them as rows 0 and 1 in that order.
  ClassBytes b;
  b.header(5).utf8("Start").string(1).u1(1).u2(6).raw({0xE5, 0xBC, 0x80, 0xE5, 0xA7, 0x8B}).string(3);
  return b.classInfo().noMembers().u2(0).bytes;
}
// The tooltip as a reader sees it. Qt shows a tooltip as rich text when it looks like some.
QString ShownTip(const QModelIndex& index) {
  const QString tip = index.data(Qt::ToolTipRole).toString();
  // When Qt would show the tooltip as plain text, the marker prefix makes every comparison against
  // rendered text fail, so the tests require a tooltip written as rich text.
  if (!Qt::mightBeRichText(tip)) return QStringLiteral("not rich text: ") + tip;
  // Rendering through QTextDocument turns escaped markup back into the characters written and line
  // breaks into newlines, which is what the expected strings spell out.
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
    // Row 1 starts translated and row 0 does not; the role and tooltip tests rely on both states.
    const Edit translated = Edit::Translation({0, 1}, u"Начать");
    document->apply({&translated, 1});
    model = std::make_unique<StringListModel>();
    // The tester is attached before setDocument, so it also checks the signals the model sends
    // while taking the document.
    tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setDocument(document.get());
  }

  // Torn down in the reverse of the order built: the tester watches the model, and the model was
  // given only a raw pointer to the document.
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

  void editsChangeTheDocumentAndSaySoAndGiveTheirUndo() {
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // apply returns the edits that would undo it. Applying those edits gives back one edit of
    // their own, and row 0 is untranslated again.
    const std::vector<Edit> undo = model->apply({{Edit::Translation({0, 0}, u"Старт ★")}});
    QCOMPARE(model->unit(0).translation, std::u16string(u"Старт ★"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model->index(0));
    QCOMPARE(model->apply(undo).size(), 1u);
    QVERIFY(!model->unit(0).translated());
  }

  void editsOfNothingChangeNothingAndSayNothing() {
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // None of these changes anything, so there is no undo edit and no dataChanged. The first
    // repeats row 1's current translation, the second names position 5 beyond the two literals,
    // and the third has 3 in the first field, where the tests use only 0.
    QVERIFY(model->apply({{Edit::Translation({0, 1}, u"Начать"), Edit::Translation({0, 5}, u"beyond"),
                           Edit::Translation({3, 0}, u"stray")}})
                .empty());
    QCOMPARE(changed.size(), 0);
    QVERIFY(model->unit(1).translation == u"Начать");
    QVERIFY(!model->unit(0).translated());
  }

  // Markup in either text shows as written, and so do line breaks and spaces at the edges.
  void theTooltipShowsBothTextsAsTheyStand() {
    // The tooltip's lines in turn are the source, the translation or "Not translated", then the
    // kind name. Row 1's translation, 6 characters against a source 4 wide, gets no length line.
    QCOMPARE(ShownTip(model->index(0)), QStringLiteral("Start\nNot translated\nunknown"));
    QCOMPARE(ShownTip(model->index(1)), QStringLiteral("开始\nНачать\ntext"));
    model->apply({{Edit::Translation({0, 1}, u"<b>Go</b> & \"run\"\n  now ")}});
    // Each of the source's two wide characters counts 2, giving a width of 4. The translation has
    // 24 characters with the newline included, so 24 / 4 = 6.0.
    QCOMPARE(ShownTip(model->index(1)),
             QStringLiteral("开始\n<b>Go</b> & \"run\"\n  now \nThe translation is 6.0 times as long as the source "
                            "(24 characters wide against 4).\ntext"));
  }

  // The check follows the translation as it is typed, and says so to the views.
  void aLongTranslationIsToldInItsRolesAndTooltip() {
    const QModelIndex start = model->index(0);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->apply({{Edit::Translation({0, 0}, u"Начать игру заново")}});
    QCOMPARE(start.data(StringListModel::TooLongRole).toBool(), true);
    // 18 characters against the 5 of "Start" gives 3.6.
    QCOMPARE(start.data(StringListModel::LengthRatioRole).toDouble(), 18.0 / 5);
    QVERIFY2(changed.first().at(2).value<QList<int>>().isEmpty(), "every role of the row may have changed");
    QVERIFY2(ShownTip(start).contains(
                 QStringLiteral("The translation is 3.6 times as long as the source (18 characters wide against 5).")),
             qPrintable(ShownTip(start)));

    // Back to 5 characters against 5, a ratio of 1.0, so both roles clear and the tooltip loses
    // its length line.
    model->apply({{Edit::Translation({0, 0}, u"Старт")}});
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
