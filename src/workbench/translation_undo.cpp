#include "workbench/translation_undo.h"

#include <utility>

#include "workbench/widget_text.h"

TranslationCommand::TranslationCommand(StringListModel& model, std::size_t part, std::size_t position, QString before,
                                       QString after)
    : TranslationCommand(model, QStringLiteral("Translation"), {{part, position, FromWidgetText(before)}},
                         {{part, position, FromWidgetText(after)}}) {}

TranslationCommand::TranslationCommand(StringListModel& model, const QString& text,
                                       std::vector<LiteralTranslation> before, std::vector<LiteralTranslation> after)
    : QUndoCommand(text), model(model), before(std::move(before)), after(std::move(after)) {}

void TranslationCommand::undo() { model.setTranslations(before); }

void TranslationCommand::redo() { model.setTranslations(after); }
