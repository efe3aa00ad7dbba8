#include "workbench/target_languages.h"

#include <QSettings>
#include <QVariantMap>

#include "document/target_language.h"

namespace target_languages {
namespace {
// One map, as a path's slashes would make settings groups of a key.
const QString kLanguagesKey = QStringLiteral("targetLanguages/byGame");
const QString kRussianTag = QString::fromLatin1(kRussian.data(), static_cast<qsizetype>(kRussian.size()));
}  // namespace

QString For(const QString& path) { return QSettings().value(kLanguagesKey).toMap().value(path, kRussianTag).toString(); }

void Remember(const QString& path, const QString& language) {
  QSettings settings;
  QVariantMap languages = settings.value(kLanguagesKey).toMap();
  // Russian needs no entry: the settings keep only games that differ from it.
  if (language == kRussianTag) languages.remove(path);
  else languages.insert(path, language);
  settings.setValue(kLanguagesKey, languages);
}
}  // namespace target_languages
