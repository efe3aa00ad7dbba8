#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <exception>

#include "workbench/dialogs.h"
#include "workbench/main_window.h"
#include "workbench/program_language.h"

namespace {
// `verdalune PATH` opens that class, so that a file manager's "Open with" works.
QString ClassToOpen(const QApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Translates the string literals of Java class files."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The class file to open."),
                               QStringLiteral("[file]"));
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  return files.isEmpty() ? QString() : QFileInfo(files.constFirst()).absoluteFilePath();
}

void Run(QApplication& app) {
  const QString path = ClassToOpen(app);
  QtDialogs dialogs;
  TForm1 form(dialogs);
  form.show();
  if (!path.isEmpty()) form.OpenClassFile(path);
  QApplication::exec();
}
}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const ProgramLanguage language = InstallProgramLanguage();
  QApplication::setOrganizationName(QStringLiteral("Verdalune"));
  QApplication::setApplicationName(QStringLiteral("Verdalune"));
  QApplication::setApplicationVersion(QStringLiteral("1.1"));
  QApplication::setDesktopFileName(QStringLiteral("verdalune"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("verdalune")));
  try {
    Run(app);
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Verdalune"), QString::fromLocal8Bit(error.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QStringLiteral("Verdalune"), QString());
  }
  return 0;
}
