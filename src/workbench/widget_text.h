#pragma once

#include <QString>
#include <string>
#include <string_view>

// The model's texts are exact UTF-16; they become QString only here, at the widgets' edge.
QString ToWidgetText(std::u16string_view text);
std::u16string FromWidgetText(const QString& text);

// Messages and paths from the model and the file system are UTF-8.
QString FromUtf8Message(std::string_view message);
