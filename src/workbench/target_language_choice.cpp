#include <QFile>
#include <QFileInfo>

#include "document/document.h"
#include "workbench/dialogs.h"
#include "workbench/main_window.h"
#include "workbench/target_languages.h"

// The side files and the translated game are named after the language, so the game opens again
// in the one chosen, once the save question is answered; the game remembers it.
void TForm1::TargetLanguageClick() {
  if (!ClassLoaded) return;
  const QString current = QString::fromStdString(CurrentDocument->language());
  const std::optional<QString> chosen = dialogs.chooseLanguage(this, current);
  if (!chosen) return;
  const std::optional<std::string> tag = LanguageTag(chosen->toStdString());
  if (!tag) {
    dialogs.inform(this, Dialogs::Icon::Error, tr("Target Language"),
                   tr("\"%1\" is not a language tag, such as ru, de or pt-BR.").arg(*chosen));
    return;
  }
  const QString language = QString::fromStdString(*tag);
  if (language == current) return;
  const QString path = QFile::decodeName(FileName.c_str());
  if (!CloseClass()) return;
  target_languages::Remember(QFileInfo(path).absoluteFilePath(), language);
  LoadClass(path);
}
