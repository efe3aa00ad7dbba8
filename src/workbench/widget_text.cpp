/*
 * Converts between the model's UTF-16 strings and QString by reinterpreting the same 16-bit units,
 * so nothing is re-encoded; UTF-8 messages go through QString::fromUtf8.
 */
#include "workbench/widget_text.h"

QString ToWidgetText(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string FromWidgetText(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString FromUtf8Message(std::string_view message) {
  return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}
