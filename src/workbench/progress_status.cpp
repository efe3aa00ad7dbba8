/*
 * Fills the progress labels from the document's counts: the whole document's translated share,
 * named by its file name, plus a breakdown of how its literals stand. When a literal is chosen,
 * its class's fraction is put before the document's, joined by a dot. With no class or document
 * loaded, both labels are cleared.
 */
#include <QFileInfo>
#include <QLabel>

#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_progress.h"

namespace {
QString Fraction(const QString& name, const TranslationProgress& progress) {
  return name + QStringLiteral(" %1/%2").arg(progress.translated()).arg(progress.translatable());
}

QString States(const TranslationProgress& progress) {
  return TForm1::tr("%1 done, %2 to review, %3 untranslated")
      .arg(progress.done)
      .arg(progress.toReview)
      .arg(progress.untranslated);
}
}  // namespace

// The chosen literal's class, then the whole document: "a.class 3/10 · game.jar 12/250", and
// beside it how the whole stands: "120 done, 8 to review, 40 untranslated".
void TForm1::ShowProgress() {
  if (!ClassLoaded || !CurrentDocument) {
    ProgressLabel->clear();
    StatesLabel->clear();
    return;
  }
  const TranslationProgress whole = DocumentProgress(*CurrentDocument);
  QString said = Fraction(QFileInfo(QFile::decodeName(FileName.c_str())).fileName(), whole);
  const QModelIndex chosen = chosenIndex();
  if (chosen.isValid()) {
    // The chosen row's class index goes through parts().at, so an index outside the document
    // throws rather than reading past its end.
    const auto part = static_cast<std::size_t>(chosen.data(StringListModel::ClassIndexRole).toULongLong());
    const QString name = QFileInfo(chosen.data(StringListModel::ClassNameRole).toString()).fileName();
    said = Fraction(name, ClassProgress(CurrentDocument->parts().at(part))) + QStringLiteral(" · ") + said;
  }
  ProgressLabel->setText(said);
  StatesLabel->setText(States(whole));
}
