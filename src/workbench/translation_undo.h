#pragma once

#include <QString>
#include <QUndoCommand>
#include <cstddef>
#include <utility>
#include <vector>

#include "workbench/string_list_model.h"

// Changes to many literals, undoable as one step: `apply` sets the ones before or after in the
// model. The literals are addressed by class and position, which hold whatever the list's filter
// shows; `before` and `after` name the same literals in the same order.
template <class Change>
class LiteralsCommand : public QUndoCommand {
public:
  using Apply = void (StringListModel::*)(const std::vector<Change>&);

  LiteralsCommand(StringListModel& model, Apply apply, const QString& text, std::vector<Change> before,
                  std::vector<Change> after)
      : QUndoCommand(text), model(model), apply(apply), before(std::move(before)), after(std::move(after)) {}

  void undo() override { (model.*apply)(before); }
  void redo() override { (model.*apply)(after); }

private:
  StringListModel& model;
  Apply apply;
  std::vector<Change> before;
  std::vector<Change> after;
};

// Stored translations: one typed, or many at once as from a catalog.
class TranslationCommand : public LiteralsCommand<LiteralTranslation> {
public:
  TranslationCommand(StringListModel& model, std::size_t part, std::size_t position, QString before, QString after);
  TranslationCommand(StringListModel& model, const QString& text, std::vector<LiteralTranslation> before,
                     std::vector<LiteralTranslation> after);
};

// Kinds the user gives literals, or takes back.
class KindCommand : public LiteralsCommand<LiteralKindOverride> {
public:
  KindCommand(StringListModel& model, const QString& text, std::vector<LiteralKindOverride> before,
              std::vector<LiteralKindOverride> after);
};
