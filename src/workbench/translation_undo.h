#pragma once

#include <QString>
#include <QUndoCommand>
#include <cstddef>
#include <vector>

#include "workbench/string_list_model.h"

// Stored translations, undoable as one step: one typed, or many at once as from a catalog. The
// literals are addressed by class and position, which hold whatever the list's filter shows.
class TranslationCommand : public QUndoCommand {
public:
  TranslationCommand(StringListModel& model, std::size_t part, std::size_t position, QString before, QString after);
  // `before` and `after` name the same literals in the same order.
  TranslationCommand(StringListModel& model, const QString& text, std::vector<LiteralTranslation> before,
                     std::vector<LiteralTranslation> after);

  void undo() override;
  void redo() override;

private:
  StringListModel& model;
  std::vector<LiteralTranslation> before;
  std::vector<LiteralTranslation> after;
};
