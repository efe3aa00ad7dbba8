#include <QFileInfo>
#include <QLabel>
#include <QListView>

#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_progress.h"

namespace {
QString Fraction(const QString& name, const TranslationProgress& progress) {
  return name + QStringLiteral(" %1/%2").arg(progress.translated).arg(progress.translatable);
}
}  // namespace

// The chosen literal's class, then the whole document: "a.class 3/10 · game.jar 12/250".
void TForm1::ShowProgress() {
  if (!ClassLoaded || !CurrentDocument) {
    ProgressLabel->clear();
    return;
  }
  QString said = Fraction(QFileInfo(QFile::decodeName(FileName.c_str())).fileName(), DocumentProgress(*CurrentDocument));
  const QModelIndex chosen = chosenIndex();
  if (chosen.isValid()) {
    const auto part = static_cast<std::size_t>(chosen.data(StringListModel::ClassIndexRole).toULongLong());
    const QString name = QFileInfo(chosen.data(StringListModel::ClassNameRole).toString()).fileName();
    said = Fraction(name, ClassProgress(CurrentDocument->parts().at(part))) + QStringLiteral(" · ") + said;
  }
  ProgressLabel->setText(said);
}
