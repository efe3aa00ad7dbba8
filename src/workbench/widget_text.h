#pragma once

#include <QString>
#include <string>
#include <string_view>

// The model's texts are Windows-1251; they become QString only here, at the widgets' edge.
QString ToWidgetText(std::string_view cp1251);
// `lossy`, when given, tells whether a character had no Windows-1251 byte and became '?'.
std::string FromWidgetText(const QString& text, bool* lossy = nullptr);

// Messages and paths from the model and the file system are UTF-8.
QString FromUtf8Message(std::string_view message);
