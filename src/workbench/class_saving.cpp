#include <QFile>
#include <QStatusBar>

#include "classfile/string_literals.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

void TForm1::Save1Click() {
  if (!ClassLoaded) return;
  StoreTypedText();
  WriteClass(FileName);
}

void TForm1::SaveAs1Click() {
  if (!ClassLoaded) return;
  StoreTypedText();
  const std::optional<QString> chosen = dialogs.saveClassFile(this);
  if (!chosen) return;
  const std::string path = QFile::encodeName(*chosen).toStdString();
  if (!WriteClass(path)) return;
  FileName = path;
  ShowOpenCaption();
}

// The class on disk, the items and Modified change only when the whole file is in place.
bool TForm1::WriteClass(const std::string& path) {
  const Status saved =
      model->changeAll([&](ItemList& items) { return SaveTranslatedClass(*CurrentClass, items, path); });
  if (!saved) {
    dialogs.inform(this, Dialogs::Icon::Error, QStringLiteral("Error"), FromUtf8Message(saved.error().message));
    return false;
  }
  Modified = false;
  ListBox1Click();  // the chosen literal's text is now what was its translation
  statusBar()->showMessage(QStringLiteral("Saved ") + QFile::decodeName(path.c_str()));
  return true;
}
