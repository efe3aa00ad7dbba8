#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <optional>
#include <vector>

#include "workbench/dialogs.h"
#include "workbench/literal_table_view.h"
#include "workbench/main_window.h"

class QAction;
class QPlainTextEdit;
class TranslationPane;
struct TextUnit;

// Answers the window's dialogs from a script and records every box it shows.
class ScriptedDialogs : public Dialogs {
public:
  struct Box {
    Icon icon;
    QString caption;
    QString text;
    bool owned;
  };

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

  // Unanswered dialogs are cancelled.
  std::deque<std::optional<QString>> openAnswers;  // for classes, jars, folders and catalogs alike
  std::deque<std::optional<QString>> saveAnswers;  // for classes, jars and catalogs alike
  std::deque<Answer> answers;
  std::deque<std::optional<int>> lineAnswers;  // for lists and tables alike
  std::deque<std::optional<QString>> languageAnswers;

  int openShown = 0;
  int saveShown = 0;
  QStringList questions;
  QStringList languagesShown;  // the language each choice of one started from
  std::vector<Box> boxes;
  std::vector<QStringList> listsShown;  // each list of lines offered to choose from
  std::vector<QList<QStringList>> tablesShown;  // each table's rows, its column titles first
};

// Points the window's settings at a folder of this test program's own, so that no test sees the
// layout another one left, nor the user's.
struct PrivateSettings {
  PrivateSettings();
};

// A shown and active window, its dialogs scripted.
class Workbench {
public:
  Workbench();

  LiteralTableView* list() const;
  QPlainTextEdit* memo1() const;
  TranslationPane* memo2() const;
  QWidget* focus() const;

  // Ctrl+O, the open dialog answering `path`.
  void open(const QString& path);
  // The literals as the table shows them, in view order, headers passed over: how many, the
  // index of one (in its first column) and back.
  int shownCount() const;
  QModelIndex shown(int row) const;
  int shownRow(const QModelIndex& index) const;
  // The shown row of the one literal chosen, or -1.
  int chosenRow() const;
  void clickRow(int row);
  // Press, release, double click, release: what a double click delivers.
  void doubleClickRow(int row);
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Sends each character as a key press carrying it, so that any alphabet can be typed.
  void type(const QString& text);
  // Chooses `row`, Enter, types `text`, Tab back to the list.
  void translate(int row, const QString& text);
  const TextUnit& unit(int row) const;
  QString itemText(int row) const;
  QString translation(int row) const;
  QImage renderList() const;
  // The cell of the literal shown at `row`: its text, or in `column` its translation or state.
  QRect rowRect(int row, int column = 0) const;
  // The window's action of that object name, or null.
  QAction* action(const char* name) const;

  PrivateSettings settings;
  ScriptedDialogs dialogs;
  TForm1 form{dialogs};
};

// The fixture classes, compiled from Java sources once per build (tests/workbench/CMakeLists.txt).
class CompiledFixtures {
public:
  // Empty when the build compiled every fixture, else which is missing.
  QString check() const;
  // A fresh copy of the class `name` in `folder`.
  QString copy(const QString& name, const QTemporaryDir& folder) const;
  // The same, without the side file an earlier test left beside it.
  QString copyWithoutSideFile(const QString& name, const QTemporaryDir& folder) const;
};

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// What a side file may keep besides the translations: the positions whose translations need review,
// and the text each translation was made for (one per literal, or none).
struct SideFileExtras {
  std::vector<std::size_t> toReview = {};
  QStringList madeFor = {};
};
// Writes a side file the way the window does, one translation per literal (Windows-1251 bytes).
void WriteSideFile(const QString& classPath, const std::vector<std::string>& translations,
                   const SideFileExtras& extras = {});
std::string Cp1251(const QString& text);
// The translations of the side file beside `classPath`, as the window would read them.
QStringList StoredTranslations(const QString& classPath, std::size_t count);
QString JavaExecutable();
// Packs the classes `names` of `folder` into the jar `jar`, without a manifest entry as old phone
// games are. Empty on success, else what the packer said.
QString PackJar(const QString& jar, const QTemporaryDir& folder, const QStringList& names);
