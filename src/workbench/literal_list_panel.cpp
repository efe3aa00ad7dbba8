#include "workbench/literal_list_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "document/text_unit.h"
#include "workbench/literal_filter.h"
#include "workbench/string_item_delegate.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
bool WantsTranslation(const QModelIndex& index) {
  return !index.data(StringListModel::TranslatedRole).toBool() &&
         ForTranslation(static_cast<Kind>(index.data(StringListModel::KindRole).toInt()));
}
}  // namespace

LiteralListPanel::LiteralListPanel(StringListModel& model, QWidget* parent) : QWidget(parent), model(model) {
  setObjectName(QStringLiteral("ListPanel"));
  filter = new LiteralFilter(this);
  filter->setSourceModel(&model);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  filterText = new QLineEdit(this);
  filterText->setObjectName(QStringLiteral("FilterEdit"));
  filterText->setPlaceholderText(QStringLiteral("Filter (Ctrl+F)"));
  filterText->setClearButtonEnabled(true);
  filterText->setFocusPolicy(Qt::ClickFocus);
  LeaveUndoToWindow(*filterText);
  layout->addWidget(filterText);
  auto* switches = new QHBoxLayout;
  untranslated = new QCheckBox(QStringLiteral("Untranslated only"), this);
  untranslated->setObjectName(QStringLiteral("UntranslatedOnly"));
  technical = new QCheckBox(QStringLiteral("Hide technical and debug"), this);
  technical->setObjectName(QStringLiteral("HideTechnical"));
  for (QCheckBox* box : {untranslated, technical}) {
    box->setFocusPolicy(Qt::NoFocus);
    switches->addWidget(box);
    connect(box, &QCheckBox::toggled, this, &LiteralListPanel::applyFilter);
  }
  switches->addStretch();
  layout->addLayout(switches);

  view = new QListView(this);
  layout->addWidget(view);
  view->setObjectName(QStringLiteral("ListBox1"));
  view->setModel(filter);
  view->setItemDelegate(new StringItemDelegate(view));
  // Several literals are chosen at once to give them a kind; the panes show the current one.
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setUniformItemSizes(true);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  view->installEventFilter(this);
  filterText->installEventFilter(this);
  connect(filterText, &QLineEdit::textChanged, this, &LiteralListPanel::applyFilter);
  // A click on the item already chosen changes no selection but shows it again all the same.
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LiteralListPanel::chosenChanged);
  connect(view, &QListView::clicked, this, &LiteralListPanel::chosenChanged);
  connect(view, &QListView::doubleClicked, this, &LiteralListPanel::activated);
}

QModelIndex LiteralListPanel::chosen() const {
  const QModelIndex current = view->currentIndex();
  if (current.isValid() && view->selectionModel()->isSelected(current)) return current;
  const QModelIndexList selected = view->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? QModelIndex() : selected.constFirst();
}

void LiteralListPanel::choose(const QModelIndex& shown) {
  view->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
  view->scrollTo(shown);
}

void LiteralListPanel::chooseLiteral(std::size_t part, std::size_t position) {
  const QModelIndex source = model.indexOf(part, position);
  if (!source.isValid()) return;
  if (!filter->mapFromSource(source).isValid()) clearFilter();
  choose(filter->mapFromSource(source));
  view->setFocus(Qt::OtherFocusReason);
}

bool LiteralListPanel::chooseUntranslated(int step) {
  const QModelIndex current = chosen();
  int row = current.isValid() ? current.row() : (step > 0 ? -1 : filter->rowCount());
  for (row += step; row >= 0 && row < filter->rowCount(); row += step) {
    const QModelIndex candidate = filter->index(row, 0);
    if (!WantsTranslation(candidate)) continue;
    choose(candidate);
    return true;
  }
  return false;
}

void LiteralListPanel::clearFilter() {
  {
    const QSignalBlocker blockText(filterText), blockUntranslated(untranslated), blockTechnical(technical);
    filterText->clear();
    untranslated->setChecked(false);
    technical->setChecked(false);
  }
  applyFilter();
}

void LiteralListPanel::focusFilter() {
  filterText->setFocus(Qt::ShortcutFocusReason);
  filterText->selectAll();
}

void LiteralListPanel::applyFilter() {
  emit filterChanging();
  filter->setCriteria({filterText->text(), untranslated->isChecked(), technical->isChecked()});
  emit chosenChanged();
}

bool LiteralListPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == view && listKeyPress(key)) return true;
    if (watched == filterText && filterKeyPress(key)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// With nothing chosen yet, Enter and the arrow keys choose the first literal, as in any native list.
bool LiteralListPanel::listKeyPress(int key) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (filter->rowCount() > 0 && !chosen().isValid() && (enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
    choose(filter->index(0, 0));
    if (!enter) return true;
  }
  if (!enter) return false;
  emit activated();
  return true;
}

bool LiteralListPanel::filterKeyPress(int key) {
  if (key == Qt::Key_Escape && !filterText->text().isEmpty()) {
    filterText->clear();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down) return false;
  if (!chosen().isValid() && filter->rowCount() > 0) choose(filter->index(0, 0));
  view->setFocus(Qt::ShortcutFocusReason);
  return true;
}
