// Translations a side file kept for another text than the literal now at their position: the
// class changed since they were made. They are not applied; the user is told how many, and can
// list them and go to each literal to translate it anew.
#include <QAction>
#include <QLabel>

#include "document/document.h"
#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"
#include "workbench/program_language.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

namespace {
struct NotAppliedTranslation {
  std::size_t part;
  const SourceMismatch* kept;
};

std::vector<NotAppliedTranslation> NotAppliedIn(const Document* document) {
  std::vector<NotAppliedTranslation> found;
  if (!document) return found;
  for (std::size_t part = 0; part < document->parts().size(); ++part) {
    const std::optional<SideFileLoad>& load = document->parts()[part].sideFile;
    if (!load) continue;
    for (const SourceMismatch& kept : load->mismatches) found.push_back({part, &kept});
  }
  return found;
}

QString NotAppliedMessage(std::size_t count) {
  return count == 1 ? TForm1::tr("1 translation was made for another text and was not applied")
                    : TForm1::tr("%n translations were made for other texts and were not applied", nullptr,
                                 PluralCount(count));
}

// The class, the side file's line, the text the translation was made for, the text now, the translation.
QStringList Row(const Document& document, const NotAppliedTranslation& entry) {
  const DocumentPart& part = document.parts()[entry.part];
  const TextUnit* now = document.unit({entry.part, entry.kept->position});
  return {QString::fromStdString(part.name), QString::number(entry.kept->line), ToWidgetText(entry.kept->madeFor),
          now ? ToWidgetText(now->source) : QString(), ToWidgetText(entry.kept->translation)};
}
}  // namespace

// Follows the document the list shows, which a closing window has already let go of.
void TForm1::ShowNotApplied() {
  const std::size_t count = NotAppliedIn(model->shownDocument()).size();
  NotApplied1->setEnabled(count > 0);
  NotAppliedLabel->setVisible(count > 0);
  NotAppliedLabel->setText(count > 0 ? QStringLiteral("<a href=\"not-applied\">%1</a>").arg(NotAppliedMessage(count))
                                     : QString());
}

void TForm1::NotAppliedClick() {
  if (!ClassLoaded) return;
  const std::vector<NotAppliedTranslation> entries = NotAppliedIn(CurrentDocument.get());
  if (entries.empty()) return;
  StoreTypedText();
  QList<QStringList> rows;
  for (const NotAppliedTranslation& entry : entries) rows << Row(*CurrentDocument, entry);
  const std::optional<int> chosen =
      dialogs.chooseRow(this, tr("Translations Not Applied"),
                        {tr("Class"), tr("Line"), tr("Made for"), tr("Text now"), tr("Translation")}, rows);
  if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= entries.size()) return;
  const NotAppliedTranslation& entry = entries[static_cast<std::size_t>(*chosen)];
  ListPanel->chooseLiteral(entry.part, entry.kept->position);
}
