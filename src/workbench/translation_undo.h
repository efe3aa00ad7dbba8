#pragma once

#include <QString>
#include <QUndoCommand>
#include <cstddef>

class StringListModel;

// One stored translation, undoable. The literal is addressed by its class and position, which
// hold whatever the list's filter shows.
class TranslationCommand : public QUndoCommand {
public:
  TranslationCommand(StringListModel& model, std::size_t part, std::size_t position, QString before, QString after);

  void undo() override;
  void redo() override;

private:
  void set(const QString& translation);

  StringListModel& model;
  std::size_t part;
  std::size_t position;
  QString before;
  QString after;
};
