// Where the translation of a text the game keeps in several languages goes: into its own file, into
// a new file for the target language, or over the file of another language.
#include <QLocale>

#include "document/document.h"
#include "workbench/dialogs.h"
#include "workbench/main_window.h"

namespace {
// The language's name in that language itself, built from the code by QLocale.
QString LanguageName(const std::string& code) {
  const QLocale locale(QString::fromStdString(code));
  return locale.nativeLanguageName();
}

// Keeps each dialog line with the choice it applies, so the chosen index leads straight to its
// choice.
struct LanguageOption {
  QString line;
  LanguageChoice choice;
};

// The first two options are always present: a default choice that translates each file in place,
// and adding the document's language as a new one. Then comes one Over option for each distinct
// non-empty code, taken only from groups holding two or more files. Groups {en, de} and {en, fr}
// give Over en, Over de and Over fr, with en once.
std::vector<LanguageOption> LanguageOptions(const Document& document) {
  std::vector<LanguageOption> options = {
      {TForm1::tr("Translate each language's file where it stands"), {}},
      {TForm1::tr("Add %1 as a new language, leaving the game's own as they are").arg(LanguageName(document.language())),
       {LanguageWay::Added, {}}},
  };
  std::vector<std::string> codes;
  for (const LanguageFiles& files : document.languageFiles()) {
    if (files.files.size() < 2) continue;
    for (const LanguageFile& file : files.files) {
      if (file.code.empty() || std::find(codes.begin(), codes.end(), file.code) != codes.end()) continue;
      codes.push_back(file.code);
      options.push_back({TForm1::tr("Write the translation over %1 (%2)")
                             .arg(LanguageName(file.code), QString::fromStdString(file.code)),
                         {LanguageWay::Over, file.code}});
    }
  }
  return options;
}
}  // namespace

void TForm1::LanguageFilesClick() {
  if (!ClassLoaded) return;
  if (CurrentDocument->languageFiles().empty()) {
    dialogs.inform(this, Dialogs::Icon::Information, tr("Language Files"),
                   tr("The game keeps its texts in one language only."));
    return;
  }
  const std::vector<LanguageOption> options = LanguageOptions(*CurrentDocument);
  QStringList lines;
  for (const LanguageOption& option : options) {
    // The option equal to the document's current choice gets a filled marker, the others an empty
    // one.
    const bool current = option.choice == CurrentDocument->languageChoice();
    lines << (current ? QStringLiteral("● ") : QStringLiteral("○ ")) + option.line;
  }
  const std::optional<int> chosen = dialogs.chooseLine(this, tr("Language Files"), lines);
  // Lines were built in the order of options, so the chosen index selects that option; a cancel or
  // out-of-range index does nothing.
  if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= options.size()) return;
  // On failure the message is shown and the window is left unrefreshed.
  if (Status set = CurrentDocument->setLanguageChoice(options[static_cast<std::size_t>(*chosen)].choice); !set) {
    dialogs.inform(this, Dialogs::Icon::Error, tr("Language Files"), QString::fromStdString(set.error().message));
    return;
  }
  ShowModified();
  ShowChosenPlace();
}

// Empty when nothing is loaded or the part index is past the end. A target comes first, then one
// entry per other language: target "ru" and {en: "Start"} give " · into ru · en: Start".
QString TForm1::LanguagesOfPlace(UnitPlace place) const {
  if (!ClassLoaded || place.part >= CurrentDocument->parts().size()) return {};
  QString shown;
  if (const std::optional<std::string> target = CurrentDocument->translationTarget(CurrentDocument->parts()[place.part])) {
    shown += QStringLiteral(" · ") + tr("into %1").arg(QString::fromStdString(*target));
  }
  for (const auto& [code, text] : CurrentDocument->otherLanguages(place)) {
    shown += QStringLiteral(" · ") + QString::fromStdString(code) + QStringLiteral(": ") + QString::fromStdU16String(text);
  }
  return shown;
}
