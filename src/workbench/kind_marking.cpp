#include "workbench/literal_list_panel.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"

namespace {
QString StepName(std::optional<Kind> kind) {
  if (!kind) return TForm1::tr("Kind As Found");
  return TForm1::tr("Mark As %1").arg(KindWord(*kind));
}
}  // namespace

// Literals that have the kind already change nothing; a step that would change nothing is no step.
void TForm1::MarkKind(std::optional<Kind> kind) {
  if (!ClassLoaded) return;
  StoreTypedText();
  std::vector<Edit> edits;
  for (const QModelIndex& index : ListPanel->chosenLiterals()) {
    const auto part = static_cast<std::size_t>(index.data(StringListModel::ClassIndexRole).toULongLong());
    const auto position = static_cast<std::size_t>(index.data(StringListModel::PositionRole).toULongLong());
    edits.push_back(Edit::KindGiven({part, position}, kind));
  }
  PushEdits(StepName(kind), std::move(edits));
  ShowChosenPlace();
}
