#include <QItemSelectionModel>
#include <QListView>
#include <QUndoStack>

#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_undo.h"

namespace {
std::optional<Kind> GivenKind(const QModelIndex& index) {
  const QVariant given = index.data(StringListModel::KindOverrideRole);
  if (!given.isValid()) return std::nullopt;
  return static_cast<Kind>(given.toInt());
}

QString StepName(std::optional<Kind> kind) {
  if (!kind) return QStringLiteral("Kind As Found");
  const std::string_view name = KindName(*kind);
  return QStringLiteral("Mark As ") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
}  // namespace

// Literals that have the kind already are left out of the step; a step that would change nothing
// is no step.
void TForm1::MarkKind(std::optional<Kind> kind) {
  if (!ClassLoaded) return;
  StoreTypedText();
  std::vector<LiteralKindOverride> before, after;
  for (const QModelIndex& index : ListBox1->selectionModel()->selectedIndexes()) {
    const std::optional<Kind> given = GivenKind(index);
    if (given == kind) continue;
    const auto part = static_cast<std::size_t>(index.data(StringListModel::ClassIndexRole).toULongLong());
    const auto position = static_cast<std::size_t>(index.data(StringListModel::PositionRole).toULongLong());
    before.push_back({part, position, given});
    after.push_back({part, position, kind});
  }
  if (after.empty()) return;
  undoStack->push(new KindCommand(*model, StepName(kind), std::move(before), std::move(after)));
  ShowChosenPlace();
}
