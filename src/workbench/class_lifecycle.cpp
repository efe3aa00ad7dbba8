#include <QCloseEvent>
#include <QTextDocument>
#include <QFile>
#include <QListView>

#include "sidefile/side_file.h"
#include "workbench/help_text.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

void TForm1::Open2Click() {
  if (!CloseClass()) return;
  if (std::optional<QString> path = dialogs.openClassFile(this)) LoadClass(*path);
}

void TForm1::OpenClassFile(const QString& path) {
  guarded([this, &path] {
    if (CloseClass()) LoadClass(path);
  });
}

void TForm1::LoadClass(const QString& path) {
  FileName = QFile::encodeName(path).toStdString();
  try {
    Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(FileName);
    if (!loaded) {
      ShowModelMessage(dialogs, loaded.error().message);
    } else if (ShowClass(std::move(*loaded))) {
      return;
    }
  } catch (...) {
  }
  dialogs.inform(this, Dialogs::Icon::Error, QStringLiteral("Error"), QStringLiteral("Error while open file"));
}

// False when nothing was loaded; a class without literals is told about here and is no failure.
bool TForm1::ShowClass(std::unique_ptr<ClassFile> loaded) {
  if (!loaded) return false;
  ItemList items;
  loaded->collectStrings(items);
  if (items.empty()) {
    dialogs.inform(this, Dialogs::Icon::Information, QStringLiteral("Attention"),
                   QStringLiteral("Where is no strings in file"));
    return true;
  }
  // A side file that is missing or cannot be read leaves the items untranslated.
  const Result<SideFileLoad> sideFile = ReadTranslations(SideFilePath(FileName), items);
  SideEncoding = sideFile ? sideFile->encoding : SideFileEncoding::Windows1251;
  model->setItems(std::move(items));
  CurrentClass = std::move(loaded);
  ListBox1->setEnabled(true);
  ClearPanes();
  ShowOpenCaption();
  ClassLoaded = true;
  Modified = false;
  return true;
}

void TForm1::ShowOpenCaption() {
  setWindowTitle(QStringLiteral("[") + QFile::decodeName(FileName.c_str()) + QStringLiteral("] - ") + product::Name);
}

bool TForm1::CloseClass() {
  if (!ClassLoaded) return true;
  // A translation still being typed is taken in first, so that the question covers it.
  StoreTypedText();
  if (Modified) {
    switch (dialogs.ask(this, QStringLiteral("Save"), QStringLiteral("Save Russian Text?"))) {
      case Dialogs::Answer::Cancel: return false;
      case Dialogs::Answer::Yes:
        if (!SaveTranslations()) return false;
        break;
      case Dialogs::Answer::No: break;
    }
  }
  setWindowTitle(product::Name);
  ClassLoaded = false;
  CurrentClass.reset();
  ListBox1->setEnabled(false);
  model->clear();
  ClearPanes();
  return true;
}

bool TForm1::SaveTranslations() {
  if (!ClassLoaded) return true;
  const Status saved = ::SaveTranslations(SideFilePath(FileName), model->items(), SideEncoding);
  if (!saved) dialogs.inform(this, Dialogs::Icon::Error, product::Name, QString::fromLocal8Bit(saved.error().message));
  return saved.ok();
}

void TForm1::Close1Click() { CloseClass(); }

void TForm1::Exit1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  guarded([this, &canClose] { canClose = CloseClass(); });
  if (canClose) SaveLayout();
  event->setAccepted(canClose);
}
