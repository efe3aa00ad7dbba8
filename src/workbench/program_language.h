#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <cstddef>
#include <memory>
#include <vector>

// The window's texts in the first of the user's languages (QLocale::uiLanguages(), which honours
// LANGUAGE) that the program speaks: English is its own, any other needs its translation. Qt's
// own texts (the standard buttons) follow in the same language. The translators stay installed
// while this lives.
class ProgramLanguage {
public:
  // Empty for English, the program's own language; else the language installed ("ru").
  const QString& name() const { return chosen; }

private:
  friend ProgramLanguage InstallProgramLanguage(const QStringList& folders);
  QString chosen;
  std::vector<std::unique_ptr<QTranslator>> translators;
};

// Where the program's translations are: beside the installed program
// (<bindir>/../share/verdalune/translations), or in the build tree, beside the program built.
QStringList ProgramTranslationFolders();

// Looks for the translations in `folders`, in order; the application must exist.
ProgramLanguage InstallProgramLanguage(const QStringList& folders = ProgramTranslationFolders());

// A count as tr() takes it to choose a plural form; a count beyond int reads as the largest.
int PluralCount(std::size_t count);
