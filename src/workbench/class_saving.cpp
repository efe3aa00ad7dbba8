/*
 * Implements Save and Save As for the open document, reporting where it went in the status bar.
 * Both take in the typed text first. WriteClass then saves in place or to a path, refreshes the
 * list, and on success marks the document saved and reshows the chosen literal.
 */
#include <QFile>
#include <QStatusBar>

#include "document/document.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

namespace {
// e.g. "Saved a.class; first notice; second notice", with the in-place remark after the name when
// the mode calls for it.
QString Saved(const SaveReport& report) {
  QString said = QStringLiteral("Saved ") + QFile::decodeName(report.target.c_str());
  if (report.mode == SaveMode::WrittenInPlace) {
    said += QStringLiteral(" (written in place: its folder takes no new files)");
  }
  for (const std::string& notice : report.notices) said += QStringLiteral("; ") + FromUtf8Message(notice);
  return said;
}
}  // namespace

void TForm1::Save1Click() {
  if (!ClassLoaded) return;
  StoreTypedText();
  WriteClass({});
}

void TForm1::SaveAs1Click() {
  // A folder has no single file to save as.
  if (!ClassLoaded || CurrentDocument->kind() == DocumentKind::Folder) return;
  StoreTypedText();
  const bool game = CurrentDocument->kind() == DocumentKind::Jar;
  const std::optional<QString> chosen = game ? dialogs.saveJarFile(this) : dialogs.saveClassFile(this);
  if (!chosen) return;
  const std::string path = QFile::encodeName(*chosen).toStdString();
  // A jar saved elsewhere leaves the opened jar as FileName; a class saved to a new file becomes
  // the open one and the caption follows.
  if (!WriteClass(path) || game) return;
  FileName = path;
  ShowOpenCaption();
}

// The files on disk, the items and Modified change only when the save has succeeded.
bool TForm1::WriteClass(const std::optional<std::string>& path) {
  const Result<SaveReport> saved = path ? CurrentDocument->saveAs(*path) : CurrentDocument->save();
  // The list is refreshed before the result is checked, on failure too.
  model->allChanged();
  if (!saved) {
    dialogs.inform(this, Dialogs::Icon::Error, QStringLiteral("Error"), FromUtf8Message(saved.error().describe()));
    return false;
  }
  MarkSaved();
  ListBox1Click();  // a class's chosen literal's text is now what was its translation
  statusBar()->showMessage(Saved(*saved));
  return true;
}
