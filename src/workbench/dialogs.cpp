#include "workbench/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "workbench/widget_text.h"

namespace {
const QString OpenFilter = QStringLiteral("Classes and games (*.class *.jar);;Class files (*.class);;Games (*.jar)");
const QString ClassFilter = QStringLiteral("Class files (*.class)");
const QString JarFilter = QStringLiteral("Games (*.jar)");
const QString CatalogFilter = QStringLiteral("PO catalogs (*.po *.pot)");
const QString PoFilter = QStringLiteral("PO catalogs (*.po)");
const QString PotFilter = QStringLiteral("PO templates (*.pot)");

QMessageBox::Icon BoxIcon(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

std::optional<QString> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> Run(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().constFirst());
}

void MakeSaveDialog(QFileDialog& dialog, const QString& filter, const QString& suffix) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
}

std::optional<QString> SaveDialog(QWidget* owner, const QString& filter, const QString& suffix) {
  QFileDialog dialog(owner);
  MakeSaveDialog(dialog, filter, suffix);
  return Run(dialog);
}
}  // namespace

std::optional<QString> QtDialogs::openClassFile(QWidget* owner) {
  return Chosen(QFileDialog::getOpenFileName(owner, QString(), QString(), OpenFilter));
}

std::optional<QString> QtDialogs::openFolder(QWidget* owner) {
  return Chosen(QFileDialog::getExistingDirectory(owner));
}

std::optional<QString> QtDialogs::saveClassFile(QWidget* owner) {
  return SaveDialog(owner, ClassFilter, QStringLiteral("class"));
}

std::optional<QString> QtDialogs::saveJarFile(QWidget* owner) { return SaveDialog(owner, JarFilter, QStringLiteral("jar")); }

std::optional<QString> QtDialogs::openCatalogFile(QWidget* owner) {
  return Chosen(QFileDialog::getOpenFileName(owner, QString(), QString(), CatalogFilter));
}

std::optional<QString> QtDialogs::saveCatalogFile(QWidget* owner) {
  QFileDialog dialog(owner);
  MakeSaveDialog(dialog, PoFilter + QStringLiteral(";;") + PotFilter, QStringLiteral("po"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(filter == PotFilter ? QStringLiteral("pot") : QStringLiteral("po"));
  });
  return Run(dialog);
}

Dialogs::Answer QtDialogs::ask(QWidget* owner, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  owner);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

void QtDialogs::inform(QWidget* owner, Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, owner);
  box.exec();
}

// A line is gone to by double-clicking it, Enter or "Go To".
std::optional<int> QtDialogs::chooseLine(QWidget* owner, const QString& caption, const QStringList& lines) {
  QDialog dialog(owner);
  dialog.setWindowTitle(caption);
  auto* list = new QListWidget(&dialog);
  list->addItems(lines);
  list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  buttons->addButton(QStringLiteral("&Go To"), QDialogButtonBox::AcceptRole)->setDefault(true);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.resize(640, 360);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return list->currentRow();
}
