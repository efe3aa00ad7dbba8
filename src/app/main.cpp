/*
 * Starts the desktop workbench. Help and version requests are answered first, without a display;
 * otherwise it builds the QApplication, names it, installs the program language and runs the main
 * form. The form opens the class file named on the command line, if there is one. Any exception
 * that escapes the run is shown in a message box rather than ending the process.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <algorithm>
#include <exception>
#include <span>
#include <string_view>

#include "workbench/dialogs.h"
#include "workbench/main_window.h"
#include "workbench/program_language.h"

namespace {
// `verdalune PATH` opens that class, so that a file manager's "Open with" works.
void DescribeArguments(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Translates the string literals of Java class files."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The class file to open."),
                               QStringLiteral("[file]"));
}

QString ClassToOpen(const QApplication& app) {
  QCommandLineParser parser;
  DescribeArguments(parser);
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  // Only the first positional argument is used. A relative path becomes absolute against the
  // current working directory, so "a.class" opens from wherever the program was started.
  return files.isEmpty() ? QString() : QFileInfo(files.constFirst()).absoluteFilePath();
}

// Help and version are answered before a QApplication, which needs a display, exists.
bool AsksForHelpOrVersion(int argc, char* argv[]) {
  // Skips argv[0], the program's own name, so that only the real arguments are matched.
  const std::span<char*> args(argv + 1, argv + argc);
  return std::any_of(args.begin(), args.end(), [](std::string_view arg) {
    return arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version";
  });
}

void NameApplication() {
  QCoreApplication::setOrganizationName(QStringLiteral("Verdalune"));
  QCoreApplication::setApplicationName(QStringLiteral("Verdalune"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VERDALUNE_VERSION));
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
  if (AsksForHelpOrVersion(argc, argv)) {
    const QCoreApplication core(argc, argv);
    NameApplication();
    QCommandLineParser parser;
    DescribeArguments(parser);
    parser.process(core);  // prints the help or the version and exits
  }
  QApplication app(argc, argv);
  NameApplication();
  // Held in a local until main returns, so the installed language outlives the event loop.
  const ProgramLanguage language = InstallProgramLanguage();
  QApplication::setDesktopFileName(QStringLiteral("verdalune"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("verdalune")));
  try {
    Run(app);
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Verdalune"), QString::fromLocal8Bit(error.what()));
  } catch (...) {
    // An exception of an unknown kind has no text to show, so the box names only the program.
    QMessageBox::critical(nullptr, QStringLiteral("Verdalune"), QString());
  }
  // The exit status is 0 even after an error box was shown.
  return 0;
}
