#include <QFile>
#include <QStatusBar>
#include <QStringList>
#include <QUndoStack>

#include "document/catalog_exchange.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_undo.h"
#include "workbench/widget_text.h"

namespace {
// Lines of the import's summary that name messages: enough to find them, not a wall of text.
constexpr std::size_t kListedNotes = 10;

// A template is for translating afresh: its translations stay empty, as tools expect of one.
bool IsTemplate(const QString& path) { return path.endsWith(QStringLiteral(".pot"), Qt::CaseInsensitive); }

QString Exported(const CatalogExport& exported, const QString& path) {
  QString said = QStringLiteral("Exported %1 messages to %2").arg(exported.messages.size()).arg(path);
  if (!exported.uncarried.empty()) {
    said += QStringLiteral("; %1 literals left out, whose text a catalog cannot carry exactly")
                .arg(exported.uncarried.size());
  }
  return said;
}

void ListNotes(QStringList& lines, const QString& heading, const std::vector<ImportNote>& notes) {
  if (notes.empty()) return;
  lines << QString() << heading.arg(notes.size());
  for (std::size_t i = 0; i < notes.size() && i < kListedNotes; ++i) {
    lines << FromUtf8Message(notes[i].context + ": " + notes[i].detail);
  }
  if (notes.size() > kListedNotes) lines << QStringLiteral("and %1 more").arg(notes.size() - kListedNotes);
}

QString ImportSummary(const ImportReport& report) {
  QStringList lines{QStringLiteral("Applied %1 translations.").arg(report.applied)};
  if (report.skippedFuzzy > 0) lines << QStringLiteral("Skipped %1 fuzzy messages.").arg(report.skippedFuzzy);
  if (report.skippedEmpty > 0) lines << QStringLiteral("Skipped %1 untranslated messages.").arg(report.skippedEmpty);
  ListNotes(lines, QStringLiteral("Not applied, %1 messages whose literal is no longer in the game as they say:"),
            report.mismatched);
  ListNotes(lines,
            QStringLiteral("%1 translations have characters their Windows-1251 side file cannot hold; saving keeps "
                           "them as they will read back:"),
            report.lossy);
  return lines.join(u'\n');
}
}  // namespace

void TForm1::ExportClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const std::optional<QString> chosen = dialogs.saveCatalogFile(this);
  if (!chosen) return;
  const Result<CatalogExport> exported = SaveCatalog(
      *CurrentDocument, {.technical = false, .translations = !IsTemplate(*chosen)}, QFile::encodeName(*chosen).toStdString());
  if (!exported) {
    dialogs.inform(this, Dialogs::Icon::Error, QStringLiteral("Error"), FromUtf8Message(exported.error().describe()));
    return;
  }
  statusBar()->showMessage(Exported(*exported, *chosen));
}

// The catalog's translations join the document as one undoable step; nothing is written until
// the user saves, and a new side file's encoding is left to the save, as for typed translations.
void TForm1::ImportClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const std::optional<QString> chosen = dialogs.openCatalogFile(this);
  if (!chosen) return;
  const Result<PoCatalog> catalog = LoadCatalog(QFile::encodeName(*chosen).toStdString());
  if (!catalog) {
    dialogs.inform(this, Dialogs::Icon::Error, QStringLiteral("Error"), FromUtf8Message(catalog.error().describe()));
    return;
  }
  const ImportReport report =
      ImportCatalog(*CurrentDocument, *catalog, {.sideFiles = true, .newSideFiles = std::nullopt});
  RecordImport(report);
  ListBox1Click();  // the chosen literal may have a new translation
  const bool notAll = !report.mismatched.empty() || !report.lossy.empty();
  dialogs.inform(this, notAll ? Dialogs::Icon::Warning : Dialogs::Icon::Information, QStringLiteral("Import"),
                 ImportSummary(report));
}

// The import has already set the translations in the document: each is put back, and the undo
// stack sets them again, so that Undo takes the whole import back.
void TForm1::RecordImport(const ImportReport& report) {
  if (report.changed.empty()) return;
  std::vector<LiteralTranslation> before, after;
  for (const ImportedTranslation& change : report.changed) {
    std::u16string& translation = CurrentDocument->classes()[change.part].items[change.position].record.translation;
    after.push_back({change.part, change.position, std::exchange(translation, change.previous)});
    before.push_back({change.part, change.position, change.previous});
  }
  undoStack->push(new TranslationCommand(*model, QStringLiteral("Import"), std::move(before), std::move(after)));
}
