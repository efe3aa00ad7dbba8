/*
 * Implements Dialogs with Qt's file dialogs, message boxes, an input dialog and a list or table
 * picker. Each chooser returns nothing when the user cancels or chooses nothing. Filter texts are
 * translated on each call. The save dialogs share MakeSaveDialog and Run. chooseLine and chooseRow
 * build a view and hand it to GoToRow, which takes ownership of it and returns the row gone to.
 */
#include "workbench/dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "workbench/widget_text.h"

namespace {
// Asked for each time, as the language is installed after the program starts.
QString OpenFilter() {
  // Three filters separated by ";;"; the first, shown by default, takes both kinds.
  return QCoreApplication::translate("Dialogs", "Classes and games (*.class *.jar);;Class files (*.class);;Games (*.jar)");
}
QString ClassFilter() { return QCoreApplication::translate("Dialogs", "Class files (*.class)"); }
QString JarFilter() { return QCoreApplication::translate("Dialogs", "Games (*.jar)"); }
QString CatalogFilter() { return QCoreApplication::translate("Dialogs", "PO catalogs (*.po *.pot)"); }
QString PoFilter() { return QCoreApplication::translate("Dialogs", "PO catalogs (*.po)"); }
QString PotFilter() { return QCoreApplication::translate("Dialogs", "PO templates (*.pot)"); }

// None maps to NoIcon, and so does any value not listed.
QMessageBox::Icon BoxIcon(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// The static file dialogs return an empty string on cancel, so empty means nothing was chosen.
std::optional<QString> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> Run(QFileDialog& dialog) {
  // A rejected dialog or one with no selection gives nothing; only the first selected file counts.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().constFirst());
}

// AnyFile lets a name that does not exist yet be typed; the default suffix is added to a name
// typed without one.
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

// The languages games are most translated into, offered first; any other tag may be typed.
constexpr const char* kCommonLanguages[] = {"ru", "uk", "be", "kk", "en", "de", "fr", "es", "it", "pt", "pt-BR",
                                            "pl", "cs", "sk", "hu", "ro", "bg", "sr", "el", "tr", "ar", "he",
                                            "vi", "th", "id", "ja", "ko", "zh-Hans", "zh-Hant"};

// "Deutsch (de)": the language in its own words, then its tag, which is what is taken back.
QString LanguageItem(const QString& tag) {
  const QString name = QLocale(tag).nativeLanguageName();
  // A tag for which QLocale gives no name is shown bare, e.g. "xx".
  return name.isEmpty() ? tag : name + QStringLiteral(" (") + tag + u')';
}

// Reverses LanguageItem: in "Deutsch (de)", '(' is at 8 and the size is 12, so mid(9, 2) gives
// "de". A typed "pt-BR" without parentheses comes back trimmed as it is.
QString TagOfItem(const QString& item) {
  const QString text = item.trimmed();
  const qsizetype open = text.lastIndexOf(u'(');
  return text.endsWith(u')') && open >= 0 ? text.mid(open + 1, text.size() - open - 2).trimmed() : text;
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
  // The PO filter comes first and is the default; the template filter is kept to compare against.
  MakeSaveDialog(dialog, PoFilter() + QStringLiteral(";;") + templates, QStringLiteral("po"));
  // Switching the filter switches the suffix, so a name typed as "x" becomes "x.pot" under the
  // template filter.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, templates](const QString& filter) {
    dialog.setDefaultSuffix(filter == templates ? QStringLiteral("pot") : QStringLiteral("po"));
  });
  return Run(dialog);
}

Dialogs::Answer QtDialogs::ask(QWidget* owner, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  owner);
  // Escape answers Cancel.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, such as a closed box, counts as Cancel.
    default: return Answer::Cancel;
  }
}

void QtDialogs::inform(QWidget* owner, Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, owner);
  box.exec();
}

std::optional<QString> QtDialogs::chooseLanguage(QWidget* owner, const QString& current) {
  QStringList items;
  for (const char* tag : kCommonLanguages) items << LanguageItem(QString::fromLatin1(tag));
  const QString shown = LanguageItem(current);
  // A current tag outside the common list is put first so that it can be preselected.
  if (!items.contains(shown)) items.prepend(shown);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(owner, QCoreApplication::translate("Dialogs", "Target Language"),
                                               QCoreApplication::translate("Dialogs", "Translate the game into:"), items,
                                               static_cast<int>(items.indexOf(shown)), true, &ok);
  // Blank or whitespace-only input gives nothing.
  if (!ok || TagOfItem(chosen).isEmpty()) return std::nullopt;
  return TagOfItem(chosen);
}

namespace {
// A row is gone to by double-clicking it, Enter or "Go To"; Close goes nowhere.
std::optional<int> GoToRow(QWidget* owner, const QString& caption, QAbstractItemView* rows, QSize size) {
  QDialog dialog(owner);
  dialog.setWindowTitle(caption);
  // The dialog on the stack becomes the view's parent, so the view is deleted with it when GoToRow
  // returns; the views created by the callers are freed this way.
  rows->setParent(&dialog);
  // The first row is made current so that Enter or Go To works without a click; on an empty model
  // the index is invalid and the result is nothing.
  rows->setCurrentIndex(rows->model()->index(0, 0));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  buttons->addButton(QCoreApplication::translate("Dialogs", "&Go To"), QDialogButtonBox::AcceptRole)->setDefault(true);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(rows);
  layout->addWidget(buttons);
  // Double-clicking a row or pressing Enter on it accepts, just as Go To does.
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
  // Sized to rows × columns up front; setItem then fills the cells.
  auto* table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns.size()));
  table->setHorizontalHeaderLabels(columns);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < rows.size(); ++row) {
    // Cells beyond the number of column titles are dropped, and short rows leave their last cells
    // empty.
    for (int column = 0; column < rows[row].size() && column < columns.size(); ++column) {
      table->setItem(row, column, new QTableWidgetItem(rows[row][column]));
    }
  }
  // Columns fit their content and the last one stretches to the dialog's width.
  table->resizeColumnsToContents();
  return GoToRow(owner, caption, table, {800, 360});
}
