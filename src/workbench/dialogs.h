#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QWidget;

// Every file dialog and message box of the window goes through here, so that tests can answer
// them without a display.
class Dialogs {
public:
  enum class Icon { None, Information, Warning, Error };
  enum class Answer { Yes, No, Cancel };

  virtual ~Dialogs() = default;

  // The chosen path, or nothing when the user cancelled: a class or a jar.
  virtual std::optional<QString> openClassFile(QWidget* owner) = 0;
  // A folder of classes.
  virtual std::optional<QString> openFolder(QWidget* owner) = 0;
  // Adds ".class" to a name typed without it and confirms before replacing a file.
  virtual std::optional<QString> saveClassFile(QWidget* owner) = 0;
  // Where a translated game goes; adds ".jar" to a name typed without it.
  virtual std::optional<QString> saveJarFile(QWidget* owner) = 0;
  // A PO catalog to import.
  virtual std::optional<QString> openCatalogFile(QWidget* owner) = 0;
  // Where to export a PO catalog, a ".po" or a ".pot" (a template); adds the extension of the
  // chosen kind to a name typed without one.
  virtual std::optional<QString> saveCatalogFile(QWidget* owner) = 0;
  // Yes, No and Cancel with the question icon; closing the box counts as Cancel.
  virtual Answer ask(QWidget* owner, const QString& caption, const QString& text) = 0;
  virtual void inform(QWidget* owner, Icon icon, const QString& caption, const QString& text) = 0;
  // The language to translate into, `current` at first: a tag chosen from the common ones or typed
  // ("de", "pt-BR"), or nothing when the user cancelled. The tag is not checked here.
  virtual std::optional<QString> chooseLanguage(QWidget* owner, const QString& current) = 0;
  // Lists `lines`; the index of the one the user goes to, or nothing when the list is closed.
  virtual std::optional<int> chooseLine(QWidget* owner, const QString& caption, const QStringList& lines) = 0;
  // Shows `rows` as a table under the column titles `columns`; the index of the row the user goes
  // to, or nothing when the table is closed.
  virtual std::optional<int> chooseRow(QWidget* owner, const QString& caption, const QStringList& columns,
                                       const QList<QStringList>& rows) = 0;
};

// The desktop's file dialogs and message boxes.
class QtDialogs : public Dialogs {
public:
  std::optional<QString> openClassFile(QWidget* owner) override;
  std::optional<QString> openFolder(QWidget* owner) override;
  std::optional<QString> saveClassFile(QWidget* owner) override;
  std::optional<QString> saveJarFile(QWidget* owner) override;
  std::optional<QString> openCatalogFile(QWidget* owner) override;
  std::optional<QString> saveCatalogFile(QWidget* owner) override;
  Answer ask(QWidget* owner, const QString& caption, const QString& text) override;
  void inform(QWidget* owner, Icon icon, const QString& caption, const QString& text) override;
  std::optional<QString> chooseLanguage(QWidget* owner, const QString& current) override;
  std::optional<int> chooseLine(QWidget* owner, const QString& caption, const QStringList& lines) override;
  std::optional<int> chooseRow(QWidget* owner, const QString& caption, const QStringList& columns,
                               const QList<QStringList>& rows) override;
};
