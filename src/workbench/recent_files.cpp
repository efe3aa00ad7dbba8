/*
 * Keeps the recent paths as one list under a single settings key, read and written whole on each
 * call.
 */
#include "workbench/recent_files.h"

#include <QSettings>

namespace recent_files {
namespace {
const QString kRecentPathsKey = QStringLiteral("recent/paths");

void Store(const QStringList& paths) { QSettings().setValue(kRecentPathsKey, paths); }
}  // namespace

QStringList Paths() { return QSettings().value(kRecentPathsKey).toStringList().mid(0, kKept); }

void Add(const QString& path) {
  QStringList paths = Paths();
  // Removing before prepending moves a repeated path to the front rather than listing it twice.
  paths.removeAll(path);
  paths.prepend(path);
  Store(paths.mid(0, kKept));
}

void Remove(const QString& path) {
  QStringList paths = Paths();
  paths.removeAll(path);
  Store(paths);
}

void Clear() { QSettings().remove(kRecentPathsKey); }
}  // namespace recent_files
