/*
 * Opens, shows and closes one document at a time in the main window. The open commands first get
 * CloseClass's consent, then LoadClass reads the path under a cancellable progress dialog, and
 * ShowClass makes the result the current document, clearing the undo history, the modified state
 * and the panes, and adding the path to the recent files. CloseClass asks to save a modified
 * document before letting it go, and closeEvent lets the window close only when CloseClass agrees.
 * ClassLoaded, CurrentDocument, Modified and FileName are the state these methods share.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTextDocument>
#include <QUndoStack>

#include "document/document.h"
#include "workbench/help_text.h"
#include "workbench/main_window.h"
#include "workbench/recent_files.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"
#include "workbench/widget_text.h"

namespace {
// What reading the side files found that the user should know, in a line for the status bar.
QString SideFileSummary(const Document& document) {
  // Each class's side file adds to these counts. Bools add 0 or 1: one for an encoding other than
  // Windows1251, one for a missing data section. Unusable keys are summed.
  std::size_t utf8 = 0, unused = 0, withoutData = 0;
  for (const DocumentClass& part : document.classes()) {
    if (!part.sideFile) continue;
    utf8 += part.sideFile->encoding != SideFileEncoding::Windows1251;
    unused += part.sideFile->unusableKeyCount;
    withoutData += !part.sideFile->dataSection;
  }
  QStringList said;
  // With a single class the count is left out; with 3 classes and 2 UTF-8 side files it reads "2
  // side files read as UTF-8".
  if (utf8 > 0) said << (document.classes().size() == 1 ? QStringLiteral("Side file read as UTF-8")
                                                          : QStringLiteral("%1 side files read as UTF-8").arg(utf8));
  if (withoutData > 0) said << QStringLiteral("%1 side file(s) without a [data] section").arg(withoutData);
  if (unused > 0) said << QStringLiteral("%1 keys of the side file were not used").arg(unused);
  // Empty when there is nothing to tell, e.g. "Side file read as UTF-8; 1 side file(s) without a
  // [data] section" otherwise.
  return said.join(QStringLiteral("; "));
}

// One line per class that failed to open, as "name: description".
QString ProblemList(const Document& document) {
  QStringList lines;
  for (const OpenProblem& problem : document.problems()) {
    lines << QString::fromStdString(problem.className) + QStringLiteral(": ") + FromUtf8Message(problem.error.describe());
  }
  return lines.join(u'\n');
}
}  // namespace

void TForm1::Open2Click() {
  // The open document is closed before the file dialog, so a Cancel to the save question stops the
  // open, and a cancelled file dialog leaves nothing open.
  if (!CloseClass()) return;
  if (std::optional<QString> path = dialogs.openClassFile(this)) LoadClass(*path);
}

void TForm1::OpenFolderClick() {
  if (!CloseClass()) return;
  if (std::optional<QString> path = dialogs.openFolder(this)) LoadClass(*path);
}

void TForm1::OpenClassFile(const QString& path) {
  guarded([this, &path] {
    if (CloseClass()) LoadClass(path);
  });
}

// A large game may take a while: a progress dialog comes up after half a second and can cancel.
void TForm1::LoadClass(const QString& path) {
  // Set before the open, so FileName holds the new path even when opening fails or is cancelled;
  // ShowClass uses it for the caption and the recent files.
  FileName = QFile::encodeName(path).toStdString();
  // A maximum of 0 makes the dialog a busy indicator until the first report gives a total.
  QProgressDialog progress(QStringLiteral("Opening ") + path, QStringLiteral("Cancel"), 0, 0, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  OpenOptions options;
  // Returns false once Cancel is pressed, which comes back as an ECANCELED error and is passed
  // over without a message.
  options.progress = [&progress](std::size_t done, std::size_t total) {
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(done));
    return !progress.wasCanceled();
  };
  Result<std::unique_ptr<Document>> opened = Document::Open(FileName, options);
  // Hides the dialog before any message box comes up.
  progress.reset();
  if (!opened) {
    if (opened.error().code == ECANCELED) return;
    ShowModelMessage(dialogs, opened.error().message);
    dialogs.inform(this, Dialogs::Icon::Error, QStringLiteral("Error"), QStringLiteral("Error while open file"));
    return;
  }
  ShowClass(std::move(*opened));
}

// A document without literals is told about here and is no failure.
void TForm1::ShowClass(std::unique_ptr<Document> opened) {
  // Classes that failed are only a warning; the rest of the document still opens.
  if (!opened->problems().empty()) {
    dialogs.inform(this, Dialogs::Icon::Warning, QStringLiteral("Attention"),
                   QStringLiteral("Some classes could not be opened:\n") + ProblemList(*opened));
  }
  // Returning here drops the opened document; the window stays as CloseClass left it.
  if (opened->literalCount() == 0) {
    dialogs.inform(this, Dialogs::Icon::Information, QStringLiteral("Attention"),
                   QStringLiteral("Where is no strings in file"));
    return;
  }
  // The window owns the document; the model gets only a raw pointer, so it has to be detached
  // before the document is destroyed.
  CurrentDocument = std::move(opened);
  model->setDocument(CurrentDocument.get());
  ListBox1->setEnabled(true);
  ShowOpenCaption();
  ClassLoaded = true;
  // Undo steps of the previous document cannot apply to this one.
  undoStack->clear();
  SetModified(false);
  ClearPanes();
  // A folder has no single file to save as.
  SaveAs1->setEnabled(CurrentDocument->kind() != DocumentKind::Folder);
  statusBar()->showMessage(SideFileSummary(*CurrentDocument));
  recent_files::Add(QFileInfo(QFile::decodeName(FileName.c_str())).absoluteFilePath());
  ShowRecentFiles();
}

void TForm1::ShowOpenCaption() {
  setWindowTitle(QStringLiteral("[") + QFile::decodeName(FileName.c_str()) + QStringLiteral("] - ") + product::Name);
}

void TForm1::SetModified(bool value) {
  Modified = value;
  if (CurrentDocument) CurrentDocument->setModified(value);
}

bool TForm1::CloseClass() {
  // Nothing open counts as closed.
  if (!ClassLoaded) return true;
  // A translation still being typed is taken in first, so that the question covers it.
  StoreTypedText();
  if (Modified) {
    switch (dialogs.ask(this, QStringLiteral("Save"), QStringLiteral("Save Russian Text?"))) {
      case Dialogs::Answer::Cancel: return false;
      case Dialogs::Answer::Yes:
        // A failed save keeps the document open and the close is refused.
        if (!SaveTranslations()) return false;
        break;
      case Dialogs::Answer::No: break;
    }
  }
  setWindowTitle(product::Name);
  ClassLoaded = false;
  ListBox1->setEnabled(false);
  undoStack->clear();
  // Detached before the reset, so the model never holds a pointer to a destroyed document.
  model->setDocument(nullptr);
  CurrentDocument.reset();
  ClearPanes();
  SaveAs1->setEnabled(true);
  return true;
}

bool TForm1::SaveTranslations() {
  // With nothing open there is nothing to save, which counts as success so that closing goes on.
  if (!ClassLoaded) return true;
  const Status saved = CurrentDocument->saveTranslations();
  if (!saved) {
    dialogs.inform(this, Dialogs::Icon::Error, product::Name, FromUtf8Message(saved.error().describe()));
    return false;
  }
  MarkSaved();
  return true;
}

void TForm1::Close1Click() { CloseClass(); }

void TForm1::Exit1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
  // Stays false unless CloseClass ran and returned true, so the window stays open otherwise.
  bool canClose = false;
  guarded([this, &canClose] { canClose = CloseClass(); });
  // The layout is saved only when the window really closes.
  if (canClose) SaveLayout();
  event->setAccepted(canClose);
}
