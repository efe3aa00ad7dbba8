#include "workbench/widget_text.h"

#include "text/cp1251.h"

QString ToWidgetText(std::string_view cp1251) {
  const std::u16string units = Cp1251ToUtf16(cp1251);
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

std::string FromWidgetText(const QString& text, bool* lossy) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
  return Utf16ToCp1251(units, lossy);
}

QString FromUtf8Message(std::string_view message) {
  return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}
