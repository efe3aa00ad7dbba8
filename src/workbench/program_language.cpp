#include "workbench/program_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <algorithm>
#include <limits>

namespace {
std::unique_ptr<QTranslator> Loaded(const QLocale& language, const QString& file, const QStringList& folders) {
  auto translator = std::make_unique<QTranslator>();
  for (const QString& folder : folders) {
    if (translator->load(language, file, QStringLiteral("_"), folder)) return translator;
  }
  return nullptr;
}
}  // namespace

QStringList ProgramTranslationFolders() {
  const QString beside = QCoreApplication::applicationDirPath();
  return {beside + QStringLiteral("/../share/verdalune/translations"), beside + QStringLiteral("/translations")};
}

// The user's languages are taken one at a time: Qt's own search would go past a preferred English,
// which has no file, to a later language that has one.
ProgramLanguage InstallProgramLanguage(const QStringList& folders) {
  ProgramLanguage installed;
  for (const QString& wanted : QLocale().uiLanguages()) {
    const QLocale language(wanted);
    if (language.language() == QLocale::English) break;
    std::unique_ptr<QTranslator> ours = Loaded(language, QStringLiteral("verdalune"), folders);
    if (!ours) continue;
    // Without Qt's own, the standard buttons stay English: the window is still usable.
    if (std::unique_ptr<QTranslator> qt = Loaded(language, QStringLiteral("qtbase"),
                                                 {QLibraryInfo::path(QLibraryInfo::TranslationsPath)})) {
      QCoreApplication::installTranslator(qt.get());
      installed.translators.push_back(std::move(qt));
    }
    QCoreApplication::installTranslator(ours.get());
    installed.translators.push_back(std::move(ours));
    installed.chosen = QLocale::languageToCode(language.language());
    break;
  }
  return installed;
}

int PluralCount(std::size_t count) {
  return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}
