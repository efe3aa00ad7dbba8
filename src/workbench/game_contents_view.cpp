// What every entry of the game holds, and how much of its text can be translated: the texts found
// by code, by a name in the game's data or by their shape, and those listed but not writable, each
// with the reason.
#include "document/game_contents.h"
#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"

namespace {
// Other breaks out of the switch to the shared return below, which also covers any value outside
// the listed enumerators.
QString RoleText(EntryRole role) {
  switch (role) {
    case EntryRole::Classes: return TForm1::tr("classes");
    case EntryRole::Text: return TForm1::tr("text");
    case EntryRole::ReadOnlyText: return TForm1::tr("read-only text");
    case EntryRole::NoText: return TForm1::tr("binary without text");
    case EntryRole::Image: return TForm1::tr("image");
    case EntryRole::Sound: return TForm1::tr("sound");
    case EntryRole::Font: return TForm1::tr("font");
    case EntryRole::Other: break;
  }
  return TForm1::tr("other");
}

// An entry with no evidence gives an empty string, so its "Found by" cell is blank; Shape breaks
// out to the final return, like Other above.
QString EvidenceText(const std::optional<Evidence>& evidence) {
  if (!evidence) return {};
  switch (*evidence) {
    case Evidence::Code: return TForm1::tr("code");
    case Evidence::DataName: return TForm1::tr("a name in data");
    case Evidence::Shape: break;
  }
  return TForm1::tr("shape");
}

// Columns follow the header list in GameContentsClick. When the entry has no units, both counts
// are left blank rather than shown as 0, e.g. an image entry has empty "Units" and "To translate"
// cells.
QStringList Row(const EntrySurvey& entry) {
  const bool units = entry.units > 0;
  return {QString::fromStdString(entry.name), RoleText(entry.role), units ? QString::number(entry.units) : QString(),
          units ? QString::number(entry.texts) : QString(), EvidenceText(entry.evidence),
          QString::fromStdString(entry.reason)};
}
}  // namespace

void TForm1::GameContentsClick() {
  if (!ClassLoaded) return;
  // Done before the survey so that a translation still in the editor is counted.
  StoreTypedText();
  const GameSurvey survey = SurveyGame(*CurrentDocument);
  QList<QStringList> rows;
  for (const EntrySurvey& entry : survey.entries) rows << Row(entry);
  const QString caption =
      tr("Game Contents: %1 of %2 text strings can be translated").arg(survey.editable).arg(survey.texts);
  const std::optional<int> chosen = dialogs.chooseRow(
      this, caption, {tr("Entry"), tr("What it is"), tr("Units"), tr("To translate"), tr("Found by"), tr("Why")}, rows);
  // Rows were built in the order of survey.entries, so the chosen row index is that entry's index;
  // a cancelled dialog or out-of-range index does nothing.
  if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= survey.entries.size()) return;
  const EntrySurvey& entry = survey.entries[static_cast<std::size_t>(*chosen)];
  const std::vector<DocumentPart>& parts = CurrentDocument->parts();
  for (std::size_t part = 0; part < parts.size(); ++part) {
    // Every part with the entry's name and at least one unit gets its first literal chosen, not
    // only the first such part; parts without units are skipped.
    if (parts[part].name == entry.name && !parts[part].units.empty()) ListPanel->chooseLiteral(part, 0);
  }
}
