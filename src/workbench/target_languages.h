#pragma once

#include <QString>

// The language each game is translated into, kept in the application's settings by the game's
// absolute path; Russian for a game never given one.
namespace target_languages {
QString For(const QString& path);
void Remember(const QString& path, const QString& language);
}  // namespace target_languages
