// The window's file commands: opening, closing, saving, recent files, dropped files and the
// exchange of catalogs. Each asks the user what it needs first and changes the document last.
#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QStatusBar>
#include <QStringList>
#include <QUndoStack>

#include "document/carry_over.h"
#include "document/catalog_exchange.h"
#include "document/document.h"
#include "document/memory_feed.h"
#include "workbench/help_text.h"
#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"
#include "workbench/program_language.h"
#include "workbench/recent_files.h"
#include "workbench/target_languages.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_editor.h"
#include "workbench/translation_undo.h"
#include "workbench/widget_text.h"

namespace {
// What reading the side files found that the user should know, in a line for the status bar.
QString SideFileSummary(const Document& document) {
  std::size_t utf8 = 0, unused = 0, withoutData = 0;
  // UTF-8 is worth telling only where Windows-1251 is the rule.
  const bool windows1251 = DefaultSideFileEncoding(document.language()) == SideFileEncoding::Windows1251;
  for (const DocumentPart& part : document.parts()) {
    if (!part.sideFile) continue;
    utf8 += windows1251 && part.sideFile->encoding != SideFileEncoding::Windows1251;
    unused += part.sideFile->unusableKeyCount;
    withoutData += !part.sideFile->dataSection;
  }
  QStringList said;
  if (utf8 > 0) {
    said << (document.parts().size() == 1 ? TForm1::tr("Side file read as UTF-8")
                                          : TForm1::tr("%n side files read as UTF-8", nullptr, PluralCount(utf8)));
  }
  if (withoutData > 0) said << TForm1::tr("%n side file(s) without a [data] section", nullptr, PluralCount(withoutData));
  if (unused > 0) said << TForm1::tr("%n keys of the side file were not used", nullptr, PluralCount(unused));
  return said.join(QStringLiteral("; "));
}

QString ProblemList(const Document& document) {
  QStringList lines;
  for (const OpenProblem& problem : document.problems()) {
    lines << QString::fromStdString(problem.className) + QStringLiteral(": ") + FromUtf8Message(problem.error.describe());
  }
  return lines.join(u'\n');
}

QString Saved(const SaveReport& report) {
  const QString target = QFile::decodeName(report.target.c_str());
  QString said = report.mode == SaveMode::WrittenInPlace
                     ? TForm1::tr("Saved %1 (written in place: its folder takes no new files)").arg(target)
                     : TForm1::tr("Saved %1").arg(target);
  for (const std::string& notice : report.notices) said += QStringLiteral("; ") + FromUtf8Message(notice);
  return said;
}

// One local class, jar or folder: the window shows one document at a time.
QString DroppedPath(const QMimeData* dropped) {
  if (!dropped || !dropped->hasUrls() || dropped->urls().size() != 1) return {};
  const QUrl url = dropped->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

// Lines of the import's summary that name messages: enough to find them, not a wall of text.
constexpr std::size_t kListedNotes = 10;

// A template is for translating afresh: its translations stay empty, as tools expect of one.
bool IsTemplate(const QString& path) { return path.endsWith(QStringLiteral(".pot"), Qt::CaseInsensitive); }

QString Exported(const CatalogExport& exported, const QString& path) {
  QString said = TForm1::tr("Exported %n messages to %1", nullptr, PluralCount(exported.messages.size())).arg(path);
  if (!exported.uncarried.empty()) {
    QStringList which;
    for (const std::string& context : exported.uncarried) which << FromUtf8Message(context);
    const int left = PluralCount(exported.uncarried.size());
    said += QStringLiteral("; ") +
            (left == 1 ? TForm1::tr("1 literal left out, whose text a catalog cannot carry exactly: %1")
                       : TForm1::tr("%n literals left out, whose text a catalog cannot carry exactly: %1", nullptr, left))
                .arg(which.join(QStringLiteral(", ")));
  }
  return said;
}

void ListNotes(QStringList& lines, const QString& heading, const std::vector<ImportNote>& notes) {
  if (notes.empty()) return;
  lines << QString() << heading;
  for (std::size_t i = 0; i < notes.size() && i < kListedNotes; ++i) {
    lines << FromUtf8Message(notes[i].context + ": " + notes[i].detail);
  }
  if (notes.size() > kListedNotes) lines << TForm1::tr("and %n more", nullptr, PluralCount(notes.size() - kListedNotes));
}

QString ImportSummary(const ImportReport& report) {
  QStringList lines{TForm1::tr("Applied %n translations.", nullptr, PluralCount(report.applied))};
  if (report.toReview > 0) lines << TForm1::tr("%n of them were fuzzy and need review.", nullptr, PluralCount(report.toReview));
  if (report.skippedFuzzy > 0) lines << TForm1::tr("Skipped %n fuzzy messages.", nullptr, PluralCount(report.skippedFuzzy));
  if (report.skippedEmpty > 0) {
    lines << TForm1::tr("Skipped %n untranslated messages.", nullptr, PluralCount(report.skippedEmpty));
  }
  ListNotes(lines,
            TForm1::tr("Not applied, %n messages whose literal is no longer in the game as they say:", nullptr,
                       PluralCount(report.mismatched.size())),
            report.mismatched);
  return lines.join(u'\n');
}
}  // namespace

// The new one is chosen before the open one is closed: a cancelled choice leaves it open.
void TForm1::Open2Click() {
  if (std::optional<QString> path = dialogs.openClassFile(this); path && CloseClass()) LoadClass(*path);
}

void TForm1::OpenFolderClick() {
  if (std::optional<QString> path = dialogs.openFolder(this); path && CloseClass()) LoadClass(*path);
}

void TForm1::OpenClassFile(const QString& path) {
  guarded([this, &path] {
    if (CloseClass()) LoadClass(path);
  });
}

// A large game may take a while: a progress dialog comes up after half a second and can cancel.
// Nothing when it was cancelled or could not be opened, which is told.
std::unique_ptr<Document> TForm1::OpenWithProgress(const QString& path, const QString& language) {
  QProgressDialog progress(tr("Opening %1").arg(path), tr("Cancel"), 0, 0, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  OpenOptions options;
  options.progress = [&progress](std::size_t done, std::size_t total) {
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(done));
    return !progress.wasCanceled();
  };
  options.language = language.toStdString();
  Result<std::unique_ptr<Document>> opened = Document::Open(QFile::encodeName(path).toStdString(), options);
  progress.reset();
  if (!opened) {
    if (opened.error().code == ECANCELED) return nullptr;
    dialogs.inform(this, Dialogs::Icon::Error, tr("Error"), FromUtf8Message(opened.error().describe()));
    return nullptr;
  }
  return std::move(*opened);
}

void TForm1::LoadClass(const QString& path) {
  FileName = QFile::encodeName(path).toStdString();
  const QString language = target_languages::For(QFileInfo(path).absoluteFilePath());
  if (std::unique_ptr<Document> opened = OpenWithProgress(path, language)) ShowClass(std::move(opened));
}

// Another version of the game, or another game of the series, gives its translations to the
// literals of the same texts here, in one step to undo.
void TForm1::TakeTranslationsClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const std::optional<QString> chosen = dialogs.openClassFile(this);
  if (!chosen) return;
  const std::unique_ptr<Document> earlier = OpenWithProgress(*chosen, QString::fromStdString(CurrentDocument->language()));
  if (!earlier) return;
  const CarryReport report = CarryTranslations(*earlier, *CurrentDocument);
  PushEdits(tr("Take Translations"), report.edits);
  dialogs.inform(this, Dialogs::Icon::Information, tr("Take Translations"),
                 tr("%1; %2.\n%3; %4.", "the four counts of a take")
                     .arg(tr("Carried %n translations", nullptr, PluralCount(report.carried)),
                          tr("%n more to review", nullptr, PluralCount(report.toReview)),
                          tr("%n texts have no translation there", nullptr, PluralCount(report.fresh)),
                          tr("%n translations there have no text here", nullptr, PluralCount(report.gone))));
}

// A document without literals is told about here and is no failure.
void TForm1::ShowClass(std::unique_ptr<Document> opened) {
  if (!opened->problems().empty()) {
    dialogs.inform(this, Dialogs::Icon::Warning, tr("Attention"),
                   tr("Some classes could not be opened:") + u'\n' + ProblemList(*opened));
  }
  if (opened->literalCount() == 0) {
    dialogs.inform(this, Dialogs::Icon::Information, tr("Attention"), tr("Where is no strings in file"));
    return;
  }
  CurrentDocument = std::move(opened);
  model->setDocument(CurrentDocument.get());
  ListBox1->setEnabled(true);
  ClassLoaded = true;
  undoStack->clear();
  ListPanel->clearFilter();
  ShowModified();
  ListBox1Click();
  LoadGameFonts();
  SaveAs1->setEnabled(CurrentDocument->kind() != DocumentKind::Folder);
  QStringList said{SideFileSummary(*CurrentDocument)};
  for (const std::string& notice : CurrentDocument->recoveryNotices()) said << FromUtf8Message(notice);
  said.removeAll(QString());
  statusBar()->showMessage(said.join(QStringLiteral("; ")));
  recent_files::Add(QFileInfo(QFile::decodeName(FileName.c_str())).absoluteFilePath());
  ShowRecentFiles();
}

void TForm1::ShowModified() {
  if (!ClassLoaded) {
    setWindowTitle(product::Name);
    setWindowModified(false);
    return;
  }
  // A language other than Russian is named, as the files saved are named after it.
  const std::string& language = CurrentDocument->language();
  const QString into = language == kRussian ? QString() : QStringLiteral(" (") + QString::fromStdString(language) + u')';
  setWindowTitle(QStringLiteral("[") + QFile::decodeName(FileName.c_str()) + into + QStringLiteral("][*] - ") + product::Name);
  setWindowModified(modified());
}

bool TForm1::CloseClass() {
  if (!ClassLoaded) return true;
  // A translation still being typed is taken in first, so that the question covers it.
  StoreTypedText();
  if (modified()) {
    switch (dialogs.ask(this, tr("Save"), tr("Save Russian Text?"))) {
      case Dialogs::Answer::Cancel: return false;
      case Dialogs::Answer::Yes:
        if (!SaveTranslations()) return false;
        break;
      case Dialogs::Answer::No: break;
    }
  }
  ClassLoaded = false;
  Panel1->showNothing();
  ListBox1->setEnabled(false);
  undoStack->clear();
  model->setDocument(nullptr);
  CurrentDocument.reset();
  LoadGameFonts();
  ShowModified();
  ShowChosenPlace();
  SaveAs1->setEnabled(true);
  return true;
}

bool TForm1::SaveTranslations() {
  if (!ClassLoaded) return true;
  const std::vector<MemoryEntry> learnt = EntriesToRemember(*CurrentDocument, CurrentDocument->modifiedPlaces());
  const Status saved = CurrentDocument->saveTranslations();
  if (!saved) {
    dialogs.inform(this, Dialogs::Icon::Error, product::Name, FromUtf8Message(saved.error().describe()));
    return false;
  }
  MarkSaved();
  Remember(learnt);
  return true;
}

void TForm1::Close1Click() { CloseClass(); }

void TForm1::Exit1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  guarded([this, &canClose] { canClose = CloseClass(); });
  if (canClose) SaveLayout();
  event->setAccepted(canClose);
}


void TForm1::Save1Click() {
  if (!ClassLoaded) return;
  StoreTypedText();
  WriteClass({});
}

void TForm1::SaveAs1Click() {
  if (!ClassLoaded || CurrentDocument->kind() == DocumentKind::Folder) return;
  StoreTypedText();
  const bool game = CurrentDocument->kind() == DocumentKind::Jar;
  const std::optional<QString> chosen = game ? dialogs.saveJarFile(this) : dialogs.saveClassFile(this);
  if (!chosen) return;
  const std::string path = QFile::encodeName(*chosen).toStdString();
  if (!WriteClass(path) || game) return;
  FileName = path;
  ShowModified();
}

// The files on disk and the document change only when the save has succeeded. A class saved in
// place takes its translations in as its texts, which the steps before it do not know: a new
// history begins.
bool TForm1::WriteClass(const std::optional<std::string>& path) {
  if (!FitCharsets()) return false;
  // Taken before the save, which makes a class's translations its texts.
  const std::vector<MemoryEntry> learnt = EntriesToRemember(*CurrentDocument, CurrentDocument->modifiedPlaces());
  const Result<SaveReport> saved = path ? CurrentDocument->saveAs(*path) : CurrentDocument->save();
  if (!saved) {
    dialogs.inform(this, Dialogs::Icon::Error, tr("Error"), FromUtf8Message(saved.error().describe()));
    return false;
  }
  if (CurrentDocument->kind() != DocumentKind::Jar) {
    undoStack->clear();
    model->allChanged();
  }
  MarkSaved();
  statusBar()->showMessage(Saved(*saved));
  Remember(learnt);
  return true;
}

// A resource whose charset cannot hold its translations is fixed as a translator would fix it by
// hand, with the user's leave: the game's charset literal becomes "UTF-8", one step to undo. A
// game that names its charset in no literal is not written.
bool TForm1::FitCharsets() {
  const std::vector<CharsetMisfit> misfits = CurrentDocument->charsetMisfits();
  if (misfits.empty()) return true;
  QStringList told;
  for (const CharsetMisfit& misfit : misfits) told << FromUtf8Message(misfit.describe(*CurrentDocument));
  const bool fixable = std::all_of(misfits.begin(), misfits.end(), [](const CharsetMisfit& misfit) { return misfit.literal.has_value(); });
  if (!fixable) {
    dialogs.inform(this, Dialogs::Icon::Error, tr("Error"), told.join(u'\n'));
    return false;
  }
  const QString question = told.join(u'\n') + QStringLiteral("\n\n") + tr("Change the game's charset to UTF-8 and save?");
  if (dialogs.ask(this, tr("Save"), question) != Dialogs::Answer::Yes) return false;
  undoStack->push(new EditCommand(*model, tr("Change Charset to UTF-8"), CurrentDocument->charsetFixes()));
  return true;
}

// Numbered for the keyboard, the first nine; "&" in a path is shown as it is. The old entries go
// later, as the one chosen may be what asks for the new list.
void TForm1::ShowRecentFiles() {
  for (QAction* old : OpenRecent1->actions()) {
    OpenRecent1->removeAction(old);
    old->deleteLater();
  }
  const QStringList paths = recent_files::Paths();
  for (int i = 0; i < paths.size(); ++i) {
    QString caption = paths[i];
    caption.replace(u'&', QStringLiteral("&&"));
    if (i < 9) caption = QStringLiteral("&%1 ").arg(i + 1) + caption;
    const QString path = paths[i];
    connect(OpenRecent1->addAction(caption), &QAction::triggered, this,
            [this, path] { guarded([this, path] { OpenRecent(path); }); });
  }
  OpenRecent1->addSeparator();
  QAction* clear = OpenRecent1->addAction(tr("Clear"));
  clear->setObjectName(QStringLiteral("ClearRecent1"));
  clear->setEnabled(!paths.isEmpty());
  connect(clear, &QAction::triggered, this, guardedSlot(&TForm1::ClearRecentClick));
}

void TForm1::OpenRecent(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recent_files::Remove(path);
    ShowRecentFiles();
    dialogs.inform(this, Dialogs::Icon::Warning, tr("Open Recent"),
                   tr("%1 is no longer there; it is taken off the list.").arg(path));
    return;
  }
  if (CloseClass()) LoadClass(path);
}

void TForm1::ClearRecentClick() {
  recent_files::Clear();
  ShowRecentFiles();
}


void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedPath(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedPath(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  OpenClassFile(path);
}


void TForm1::ExportClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const std::optional<QString> chosen = dialogs.saveCatalogFile(this);
  if (!chosen) return;
  const Result<CatalogExport> exported = SaveCatalog(
      *CurrentDocument, {.translations = !IsTemplate(*chosen)}, QFile::encodeName(*chosen).toStdString());
  if (!exported) {
    dialogs.inform(this, Dialogs::Icon::Error, tr("Error"), FromUtf8Message(exported.error().describe()));
    return;
  }
  statusBar()->showMessage(Exported(*exported, *chosen));
}

// The catalog's translations join the document as one undoable step; nothing is written until
// the user saves. A translation no class file can hold stops the whole import, as a save would.
void TForm1::ImportClick() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const std::optional<QString> chosen = dialogs.openCatalogFile(this);
  if (!chosen) return;
  const Result<PoCatalog> catalog = LoadCatalog(QFile::encodeName(*chosen).toStdString());
  if (!catalog) {
    dialogs.inform(this, Dialogs::Icon::Error, tr("Error"), FromUtf8Message(catalog.error().describe()));
    return;
  }
  if (!CheckCatalogLanguage(*CurrentDocument, *catalog, QFile::encodeName(*chosen).toStdString())) {
    dialogs.inform(this, Dialogs::Icon::Error, tr("Import"),
                   tr("%1 holds translations into %2, and this game is translated into %3. Nothing was imported; "
                      "File > Target Language... gives the game another language.")
                       .arg(*chosen, QString::fromStdString(catalog->header.language),
                            QString::fromStdString(CurrentDocument->language())));
    return;
  }
  const ImportReport report = ImportCatalog(*CurrentDocument, *catalog, {});
  if (!report.tooLong.empty()) {
    QStringList lines{tr("Nothing was imported.")};
    ListNotes(lines, tr("%n translations are too long for a class file:", nullptr, PluralCount(report.tooLong.size())),
              report.tooLong);
    dialogs.inform(this, Dialogs::Icon::Error, tr("Import"), lines.join(u'\n'));
    return;
  }
  PushEdits(tr("Import"), report.edits);
  dialogs.inform(this, report.mismatched.empty() ? Dialogs::Icon::Information : Dialogs::Icon::Warning,
                 tr("Import"), ImportSummary(report));
}
