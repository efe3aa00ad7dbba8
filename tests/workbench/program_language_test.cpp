// The window in the user's language: Russian under LANGUAGE=ru, English under English and under a
// language the program does not ship, installed through the function main() uses. Qt reads the
// user's languages once, so each LANGUAGE is a run of its own (tests/workbench/CMakeLists.txt).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "window_fixture.h"
#include "workbench/program_language.h"

namespace {
QStringList MenuTexts(const QMenu& menu) {
  QStringList texts;
  for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

// The letter after a single "&", lower-cased; nothing when the text has none.
std::optional<QChar> Accelerator(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1].toLower();
    ++i;
  }
  return std::nullopt;
}

// The texts of the buttons of the question box the desktop shows, which is then cancelled.
QStringList QuestionButtons(QWidget* owner, const QString& caption, const QString& text) {
  QStringList buttons;
  QTimer::singleShot(0, [&buttons] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QMessageBox::StandardButton which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
      buttons << (box->button(which) ? box->button(which)->text() : QString());
    }
    box->button(QMessageBox::Cancel)->click();
  });
  QtDialogs().ask(owner, caption, text);
  return buttons;
}

struct Expected {
  QString installed;
  QString fileMenu;
  QStringList fileItems;
  QString helpStart;
  QString question;
  QStringList buttons;
};

const Expected Russian{"ru",
                       "&Файл",
                       {"&Открыть файл класса...", "Открыть &папку...", "&Недавние файлы", "-", "&Сохранить",
                        "Сохранить &как...", "-", "&Экспорт...", "&Импорт...", "&Взять переводы из...", "&Язык перевода...", "&Файлы языков...", "-",
                        "&Закрыть файл класса", "-", "В&ыход"},
                       "1. Откройте jar-файл игры через меню Файл->Открыть",
                       "Сохранение: Сохранить русский текст?",
                       {"&Да", "&Нет", "Отмена"}};
const Expected English{"",
                       "&File",
                       {"&Open Class File...", "Open &Folder...", "Open &Recent", "-", "&Save", "Save &As...", "-",
                        "&Export...", "&Import...", "&Take Translations From...", "Target &Language...", "Language &Files...", "-",
                        "&Close Class File", "-", "E&xit"},
                       "1. Open the game's jar file with File->Open",
                       "Save: Save Russian Text?",
                       {"&Yes", "&No", "Cancel"}};

// What the window shows under the LANGUAGE of this run; nothing for one the table lacks.
std::optional<Expected> ExpectedUnder(const QByteArray& languages) {
  const std::pair<const char*, const Expected*> table[] = {
      {"ru", &Russian}, {"ru_RU:en", &Russian}, {"de:ru", &Russian},  // one not shipped, then Russian
      {"en", &English}, {"en_GB:ru", &English},                       // English first, though Russian follows
      {"de", &English},                                               // a language not shipped
  };
  for (const auto& [run, expected] : table) {
    if (languages == run) return *expected;
  }
  return std::nullopt;
}

QString Translations() { return QStringLiteral(VERDALUNE_TRANSLATIONS); }
}  // namespace

class ProgramLanguageTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(work.isValid());
    const QString failure = fixtures.check();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const std::optional<Expected> found = ExpectedUnder(qgetenv("LANGUAGE"));
    QVERIFY2(found, qPrintable(QStringLiteral("no expectations under LANGUAGE=") + qEnvironmentVariable("LANGUAGE")));
    expected = *found;
  }

  void windowSpeaksTheUsersLanguage() {
    const ProgramLanguage language = InstallProgramLanguage({Translations()});
    QCOMPARE(language.name(), expected.installed);

    Workbench window;
    auto* file = window.form.menuBar()->findChild<QMenu*>(QStringLiteral("Open1"));
    QVERIFY(file);
    QCOMPARE(file->title(), expected.fileMenu);
    QCOMPARE(MenuTexts(*file), expected.fileItems);
    const QStringList help = window.memo1()->toPlainText().split(u'\n');
    QCOMPARE(help.size(), 11);
    QVERIFY2(help[1].startsWith(expected.helpStart), qPrintable(help[1]));
    QVERIFY2(help.last().endsWith(QStringLiteral(": https://verdalune.example.org/forum")), qPrintable(help.last()));

    window.open(fixtures.copyWithoutSideFile(QStringLiteral("Greeter"), work));
    window.translate(0, QStringLiteral("Привет"));
    window.action("Close1")->trigger();
    QCOMPARE(window.dialogs.questions, QStringList{expected.question});
    QVERIFY(window.form.classLoaded());  // the question was cancelled
    const qsizetype colon = expected.question.indexOf(QStringLiteral(": "));
    QCOMPARE(QuestionButtons(&window.form, expected.question.left(colon), expected.question.mid(colon + 2)),
             expected.buttons);
  }

  // Each menu's keyboard letters in a translation lead to one item each.
  void acceleratorsOfAMenuDiffer() {
    const ProgramLanguage language = InstallProgramLanguage({Translations()});
    if (language.name().isEmpty()) QSKIP("English keeps the keyboard letters it has always had");
    Workbench window;
    QStringList bar;
    for (QAction* action : window.form.menuBar()->actions()) bar << action->text();
    QList<QStringList> menus{bar};
    for (const QMenu* menu : window.form.menuBar()->findChildren<QMenu*>()) menus << MenuTexts(*menu);
    QVERIFY(menus.size() > 4);
    for (const QStringList& texts : menus) {
      QMap<QChar, QString> taken;
      for (const QString& text : texts) {
        const std::optional<QChar> letter = Accelerator(text);
        if (!letter) continue;
        QVERIFY2(!taken.contains(*letter), qPrintable(taken.value(*letter) + QStringLiteral(" and ") + text));
        taken.insert(*letter, text);
      }
    }
  }

  // The folders are looked in, in order, until one holds the translation; none is no failure.
  void translationsAreLookedForInOrder() {
    const QTemporaryDir empty;
    QCOMPARE(InstallProgramLanguage({empty.path()}).name(), QString());
    QCOMPARE(InstallProgramLanguage({empty.path(), Translations()}).name(), expected.installed);
    QCOMPARE(QCoreApplication::translate("TForm1", "&File"), QStringLiteral("&File"));  // uninstalled again
  }

private:
  CompiledFixtures fixtures;
  QTemporaryDir work;
  Expected expected;
};

QTEST_MAIN(ProgramLanguageTest)
#include "program_language_test.moc"
