/*
 * Wires the list model through a LiteralFilter into a LiteralTable, and shows the table in a
 * LiteralTableView. A change to the text field or to either switch goes through applyFilter, which
 * signals before and after it sets the filter's criteria. The event filter catches key presses on
 * the view and on the field and passes them to listKeyPress or filterKeyPress. Choosing a literal
 * always ends in choose. chooseToDo and setGrouped count in the filter's rows, which grouping
 * leaves as they are.
 */
#include "workbench/literal_list_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "document/text_unit.h"
#include "workbench/literal_filter.h"
#include "workbench/literal_table.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_pane.h"

namespace {
// Done means translated and not marked for review. A translated literal that still needs review
// therefore counts as work, as long as its kind is one to translate.
bool WantsWork(const QModelIndex& index) {
  const bool done = index.data(StringListModel::TranslatedRole).toBool() &&
                    !index.data(StringListModel::NeedsReviewRole).toBool();
  return !done && ForTranslation(static_cast<Kind>(index.data(StringListModel::KindRole).toInt()));
}
}  // namespace

LiteralListPanel::LiteralListPanel(StringListModel& model, QWidget* parent) : QWidget(parent), model(model) {
  setObjectName(QStringLiteral("ListPanel"));
  // The filter needs its source before the table is made from it, because the table's constructor
  // already groups the filter's rows.
  filter = new LiteralFilter(this);
  filter->setSourceModel(&model);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  filterText = new QLineEdit(this);
  filterText->setObjectName(QStringLiteral("FilterEdit"));
  filterText->setPlaceholderText(tr("Filter (Ctrl+F)"));
  filterText->setClearButtonEnabled(true);
  filterText->setFocusPolicy(Qt::ClickFocus);
  LeaveUndoToWindow(*filterText);
  layout->addWidget(filterText);
  auto* switches = new QHBoxLayout;
  untranslated = new QCheckBox(tr("Untranslated only"), this);
  untranslated->setObjectName(QStringLiteral("UntranslatedOnly"));
  technical = new QCheckBox(tr("Hide technical and debug"), this);
  technical->setObjectName(QStringLiteral("HideTechnical"));
  for (QCheckBox* box : {untranslated, technical}) {
    box->setFocusPolicy(Qt::NoFocus);
    switches->addWidget(box);
    connect(box, &QCheckBox::toggled, this, &LiteralListPanel::applyFilter);
  }
  switches->addStretch();
  layout->addLayout(switches);

  rows = new LiteralTable(model, *filter, this);
  view = new LiteralTableView(this);
  layout->addWidget(view);
  view->setObjectName(QStringLiteral("ListBox1"));
  view->setTable(rows);
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The view keeps its closed groups by part index, so the set is emptied before the list model
  // resets; the table's reset that follows then opens every group.
  connect(&model, &QAbstractItemModel::modelAboutToBeReset, view, &LiteralTableView::forgetClosedGroups);
  // Both widgets' keys reach eventFilter before the widgets handle them, so a handled key can be
  // consumed.
  view->installEventFilter(this);
  filterText->installEventFilter(this);
  connect(filterText, &QLineEdit::textChanged, this, &LiteralListPanel::applyFilter);
  // A click on the item already chosen changes no selection but shows it again all the same.
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LiteralListPanel::chosenChanged);
  connect(view, &QTreeView::clicked, this, &LiteralListPanel::chosenChanged);
  connect(view, &QTreeView::doubleClicked, this, &LiteralListPanel::activated);
}

QModelIndex LiteralListPanel::chosen() const {
  const QModelIndex current = view->currentIndex();
  // The current index counts only while it is still selected, for example not after a Ctrl+click
  // that deselected it; the first selected row stands in then.
  if (current.isValid() && view->selectionModel()->isSelected(current)) return current.siblingAtColumn(0);
  const QModelIndexList selected = chosenLiterals();
  return selected.isEmpty() ? QModelIndex() : selected.constFirst();
}

QModelIndexList LiteralListPanel::chosenLiterals() const { return view->selectionModel()->selectedRows(); }

void LiteralListPanel::choose(const QModelIndex& shown) {
  // Opens the literal's header first, so a literal under a closed header becomes a visible row
  // that scrollTo can bring into view.
  view->reveal(shown);
  view->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(shown);
}

void LiteralListPanel::chooseLiteral(std::size_t part, std::size_t position) {
  const QModelIndex source = model.indexOf(part, position);
  if (!source.isValid()) return;
  // A literal the filter hides has no row in the filter, so every criterion is dropped and it can
  // then be mapped through both proxies.
  if (!filter->mapFromSource(source).isValid()) clearFilter();
  choose(rows->mapFromSource(filter->mapFromSource(source)));
  view->setFocus(Qt::OtherFocusReason);
}

// The filter's rows are in view order, whatever the grouping.
bool LiteralListPanel::chooseToDo(int step) {
  const QModelIndex current = chosen();
  // With nothing chosen the search starts just outside the filter's rows. With 10 rows, step 1
  // first looks at row 0, and step -1 first looks at row 9.
  int row = current.isValid() ? rows->filterRow(current) : (step > 0 ? -1 : filter->rowCount());
  for (row += step; row >= 0 && row < filter->rowCount(); row += step) {
    if (!WantsWork(filter->index(row, 0))) continue;
    choose(rows->fromFilterRow(row));
    return true;
  }
  return false;
}

void LiteralListPanel::setGrouped(bool on) {
  const QModelIndex current = chosen();
  // The filter's row is kept rather than the table's index, because regrouping changes the table's
  // indexes but not the filter's rows.
  const int row = current.isValid() ? rows->filterRow(current) : -1;
  rows->setGrouped(on);
  if (row >= 0) choose(rows->fromFilterRow(row));
}

void LiteralListPanel::clearFilter() {
  {
    // The blockers stop each of the three changes from calling applyFilter by itself; it runs once
    // after they are lifted.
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
  // Listeners hear of the change before the shown rows change, and hear chosenChanged after it,
  // since the chosen literal may now be hidden.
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
// Enter on a header opens or closes it.
bool LiteralListPanel::listKeyPress(int key) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const QModelIndex current = view->currentIndex();
  if (enter && view->isHeader(current)) {
    view->toggle(current);
    return true;
  }
  // With Up or Down the key ends once the first literal is chosen. Enter goes on and emits
  // activated for that literal.
  if (!chosen().isValid() && !view->isHeader(current) && (enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
    chooseFirst();
    if (!enter) return true;
  }
  if (!enter) return false;
  emit activated();
  return true;
}

bool LiteralListPanel::filterKeyPress(int key) {
  // Escape is consumed only while there is text to clear. Clearing the field fires textChanged,
  // which applies the filter again.
  if (key == Qt::Key_Escape && !filterText->text().isEmpty()) {
    filterText->clear();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down) return false;
  if (!chosen().isValid()) chooseFirst();
  view->setFocus(Qt::ShortcutFocusReason);
  return true;
}

void LiteralListPanel::chooseFirst() {
  if (const QModelIndex first = view->firstLiteral(); first.isValid()) choose(first);
}
