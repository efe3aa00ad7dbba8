#include "workbench/translation_undo.h"

#include <utility>

#include "workbench/string_list_model.h"

TranslationCommand::TranslationCommand(StringListModel& model, std::size_t part, std::size_t position, QString before,
                                       QString after)
    : QUndoCommand(QStringLiteral("Translation")),
      model(model),
      part(part),
      position(position),
      before(std::move(before)),
      after(std::move(after)) {}

void TranslationCommand::undo() { set(before); }

void TranslationCommand::redo() { set(after); }

void TranslationCommand::set(const QString& translation) {
  model.setData(model.indexOf(part, position), translation, StringListModel::TranslationRole);
}
