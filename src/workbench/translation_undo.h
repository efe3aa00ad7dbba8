#pragma once

#include <QString>
#include <QUndoCommand>
#include <vector>

#include "document/text_unit.h"

class StringListModel;

// One undoable step of edits: typing, Translate Copies, Mark As or an import. Each way goes
// through the document's one edit path, which gives back the edits that undo it; a step that
// changes nothing makes itself obsolete, so that the stack drops it.
class EditCommand : public QUndoCommand {
public:
  EditCommand(StringListModel& model, const QString& text, std::vector<Edit> edits);

  void undo() override;
  void redo() override;

private:
  StringListModel& model;
  std::vector<Edit> edits;  // what redo applies, or undo, whichever comes next
};
