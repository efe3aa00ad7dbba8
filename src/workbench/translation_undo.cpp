#include "workbench/translation_undo.h"

#include "workbench/widget_text.h"

TranslationCommand::TranslationCommand(StringListModel& model, std::size_t part, std::size_t position, QString before,
                                       QString after)
    : TranslationCommand(model, QStringLiteral("Translation"), {{part, position, FromWidgetText(before)}},
                         {{part, position, FromWidgetText(after)}}) {}

TranslationCommand::TranslationCommand(StringListModel& model, const QString& text,
                                       std::vector<LiteralTranslation> before, std::vector<LiteralTranslation> after)
    : LiteralsCommand(model, &StringListModel::setTranslations, text, std::move(before), std::move(after)) {}

KindCommand::KindCommand(StringListModel& model, const QString& text, std::vector<LiteralKindOverride> before,
                         std::vector<LiteralKindOverride> after)
    : LiteralsCommand(model, &StringListModel::setKindOverrides, text, std::move(before), std::move(after)) {}
