// A class, jar or folder dropped on the window opens as if chosen in the open dialog.
#include <QMimeData>
#include <QtTest>

#include "window_fixture.h"

namespace {
// The drag entering, then the drop; whether the window took the drop.
bool Drop(TForm1& form, const QList<QUrl>& urls) {
  QMimeData dropped;
  dropped.setUrls(urls);
  // Both events are aimed at the centre of the form.
  const QPoint at = form.rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  // A drag-enter the form does not accept ends the drop here, and no drop event is sent.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  return drop.isAccepted();
}
}  // namespace

class FileDropTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  void aDroppedClassOrFolderOpens_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("class") << false;
    QTest::newRow("folder") << true;
  }

  // In the folder case the directory holding the copied class is dropped instead of the class.
  // Either way, fileName must equal the dropped path and the open dialog must never appear.
  void aDroppedClassOrFolderOpens() {
    QFETCH(bool, folder);
    QTemporaryDir place;
    const QString classPath = fixtures.copy(QStringLiteral("Greeter"), place);
    const QString path = folder ? place.path() : classPath;
    Workbench window;
    QVERIFY(Drop(window.form, {QUrl::fromLocalFile(path)}));
    QVERIFY(window.form.classLoaded());
    QCOMPARE(QString::fromStdString(window.form.fileName()), path);
    QCOMPARE(window.dialogs.openShown, 0);
  }

  void severalFilesOrARemoteOneAreRefused() {
    QTemporaryDir place;
    const QString classPath = fixtures.copy(QStringLiteral("Greeter"), place);
    Workbench window;
    // Two URLs are refused even when they name the same local file, and so is a single non-local
    // URL. Neither drop loads a class.
    QVERIFY(!Drop(window.form, {QUrl::fromLocalFile(classPath), QUrl::fromLocalFile(classPath)}));
    QVERIFY(!Drop(window.form, {QUrl(QStringLiteral("https://example.org/Greeter.class"))}));
    QVERIFY(!window.form.classLoaded());
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
};

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
