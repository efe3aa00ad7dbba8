#pragma once

#include <QStringList>
#include <optional>
#include <stdexcept>

#include "workbench/dialogs.h"

// Answers every file dialog with the bench's own file, declines everything asked, and keeps any
// message the window shows: a figure taken beside one cannot be trusted.
class BenchDialogs : public Dialogs {
public:
  std::optional<QString> file;
  QStringList messages;

  std::optional<QString> openClassFile(QWidget*) override { return file; }
  std::optional<QString> openFolder(QWidget*) override { return file; }
  std::optional<QString> saveClassFile(QWidget*) override { return file; }
  std::optional<QString> saveJarFile(QWidget*) override { return file; }
  std::optional<QString> openCatalogFile(QWidget*) override { return std::nullopt; }
  std::optional<QString> saveCatalogFile(QWidget*) override { return std::nullopt; }
  std::optional<int> chooseLine(QWidget*, const QString&, const QStringList&) override { return std::nullopt; }
  Answer ask(QWidget*, const QString&, const QString&) override { return Answer::No; }
  void inform(QWidget*, Icon, const QString& caption, const QString& text) override {
    messages << caption + QStringLiteral(": ") + text;
  }

  void throwIfTold() const {
    if (!messages.isEmpty()) throw std::runtime_error(messages.join(u'\n').toStdString());
  }
};
