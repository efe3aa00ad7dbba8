/*
 * Each command swaps its edits for the inverse ones the model returns, so undo and redo both just
 * apply them.
 */
#include "workbench/translation_undo.h"

#include "workbench/string_list_model.h"

EditCommand::EditCommand(StringListModel& model, const QString& text, std::vector<Edit> edits)
    : QUndoCommand(text), model(model), edits(std::move(edits)) {}

void EditCommand::redo() {
  edits = model.apply(edits);
  if (edits.empty()) setObsolete(true);
}

void EditCommand::undo() { edits = model.apply(edits); }
