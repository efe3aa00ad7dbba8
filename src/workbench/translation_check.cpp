/*
 * Runs the document's consistency check on demand and lets the user go to a finding. Each finding
 * becomes one line naming its class and position. The user picks one line in a list dialog, and
 * the list panel then moves to that literal.
 */
#include "document/consistency.h"
#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

namespace {
// As the command line says it: "class:position: what".
QStringList FindingLines(const Document& document, const std::vector<ConsistencyFinding>& findings) {
  QStringList lines;
  for (const ConsistencyFinding& finding : findings) {
    lines << QString::fromStdString(document.parts()[finding.classIndex].name) + u':' +
                 QString::number(finding.position) + QStringLiteral(": ") + FromUtf8Message(finding.detail);
  }
  return lines;
}
}  // namespace

// The translation being typed counts, as it does for a save.
void TForm1::CheckTranslationsClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const std::vector<ConsistencyFinding> findings = FindInconsistencies(*CurrentDocument);
  const QString caption = tr("Check Translations");
  if (findings.empty()) {
    dialogs.inform(this, Dialogs::Icon::Information, caption, tr("No findings."));
    return;
  }
  const std::optional<int> chosen = dialogs.chooseLine(this, caption, FindingLines(*CurrentDocument, findings));
  // The choice is checked against the findings before it is used as an index, so a dialog that
  // returns no choice or a row out of range does nothing.
  if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= findings.size()) return;
  const ConsistencyFinding& finding = findings[static_cast<std::size_t>(*chosen)];
  ListPanel->chooseLiteral(finding.classIndex, finding.position);
}
