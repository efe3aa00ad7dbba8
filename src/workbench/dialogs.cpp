#include "workbench/dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "workbench/widget_text.h"

namespace {
// Asked for each time, as the language is installed after the program starts.
QString OpenFilter() {
  return QCoreApplication::translate("Dialogs", "Classes and games (*.class *.jar);;Class files (*.class);;Games (*.jar)");
}
QString ClassFilter() { return QCoreApplication::translate("Dialogs", "Class files (*.class)"); }
QString JarFilter() { return QCoreApplication::translate("Dialogs", "Games (*.jar)"); }
QString CatalogFilter() { return QCoreApplication::translate("Dialogs", "PO catalogs (*.po *.pot)"); }
QString PoFilter() { return QCoreApplication::translate("Dialogs", "PO catalogs (*.po)"); }
QString PotFilter() { return QCoreApplication::translate("Dialogs", "PO templates (*.pot)"); }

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
  return Chosen(QFileDialog::getOpenFileName(owner, QString(), QString(), OpenFilter()));
}

std::optional<QString> QtDialogs::openFolder(QWidget* owner) {
  return Chosen(QFileDialog::getExistingDirectory(owner));
}

std::optional<QString> QtDialogs::saveClassFile(QWidget* owner) {
  return SaveDialog(owner, ClassFilter(), QStringLiteral("class"));
}

std::optional<QString> QtDialogs::saveJarFile(QWidget* owner) { return SaveDialog(owner, JarFilter(), QStringLiteral("jar")); }

std::optional<QString> QtDialogs::openCatalogFile(QWidget* owner) {
  return Chosen(QFileDialog::getOpenFileName(owner, QString(), QString(), CatalogFilter()));
}

std::optional<QString> QtDialogs::saveCatalogFile(QWidget* owner) {
  QFileDialog dialog(owner);
  const QString templates = PotFilter();
  MakeSaveDialog(dialog, PoFilter() + QStringLiteral(";;") + templates, QStringLiteral("po"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, templates](const QString& filter) {
    dialog.setDefaultSuffix(filter == templates ? QStringLiteral("pot") : QStringLiteral("po"));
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

namespace {
// A row is gone to by double-clicking it, Enter or "Go To"; Close goes nowhere.
std::optional<int> GoToRow(QWidget* owner, const QString& caption, QAbstractItemView* rows, QSize size) {
  QDialog dialog(owner);
  dialog.setWindowTitle(caption);
  rows->setParent(&dialog);
  rows->setCurrentIndex(rows->model()->index(0, 0));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  buttons->addButton(QCoreApplication::translate("Dialogs", "&Go To"), QDialogButtonBox::AcceptRole)->setDefault(true);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(rows);
  layout->addWidget(buttons);
  QObject::connect(rows, &QAbstractItemView::activated, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.resize(size);
  if (dialog.exec() != QDialog::Accepted || !rows->currentIndex().isValid()) return std::nullopt;
  return rows->currentIndex().row();
}
}  // namespace

std::optional<int> QtDialogs::chooseLine(QWidget* owner, const QString& caption, const QStringList& lines) {
  auto* list = new QListWidget;
  list->addItems(lines);
  return GoToRow(owner, caption, list, {640, 360});
}

std::optional<int> QtDialogs::chooseRow(QWidget* owner, const QString& caption, const QStringList& columns,
                                        const QList<QStringList>& rows) {
  auto* table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns.size()));
  table->setHorizontalHeaderLabels(columns);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < rows.size(); ++row) {
    for (int column = 0; column < rows[row].size() && column < columns.size(); ++column) {
      table->setItem(row, column, new QTableWidgetItem(rows[row][column]));
    }
  }
  table->resizeColumnsToContents();
  return GoToRow(owner, caption, table, {800, 360});
}
