#include "workbench/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "workbench/widget_text.h"

namespace {
const QString OpenFilter = QStringLiteral("Classes and games (*.class *.jar);;Class files (*.class);;Games (*.jar)");
const QString ClassFilter = QStringLiteral("Class files (*.class)");
const QString JarFilter = QStringLiteral("Games (*.jar)");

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

std::optional<QString> SaveDialog(QWidget* owner, const QString& filter, const QString& suffix) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().constFirst());
}
}  // namespace

void ShowModelMessage(Dialogs& dialogs, const std::string& message) {
  dialogs.inform(nullptr, Dialogs::Icon::None, QStringLiteral("Error"), FromUtf8Message(message));
}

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
