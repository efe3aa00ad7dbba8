#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sidefile/side_file.h"

// The language a game is translated into, as a BCP 47 tag ("ru", "pt-BR", "zh-Hans"). Russian,
// the language the tool began with, keeps the names its translators' files have always had.
inline constexpr std::string_view kRussian = "ru";

// `given` as its canonical BCP 47 tag ("pt-BR", "zh-Hans"; "rus" → "ru", "iw" → "he", "pt_BR" →
// "pt-BR"), when it is a tag we can name files after: a language of two or three letters, then
// subtags of letters and digits, joined by '-'.
std::optional<std::string> LanguageTag(std::string_view given);

// A jar's folder of side files: "Game.rus" for Russian, "Game.de" for German.
std::string SideFolderPath(const std::string& jarPath, std::string_view language);
// A lone class's or a folder's class's side file, beside it: "A.rus" for Russian, "A.de.rus" else.
std::string ClassSideFilePath(std::string_view classPath, std::string_view language);
// The translated copy of a jar beside it: "Game_ru.jar", "Game_de.jar".
std::string TranslatedGamePath(const std::string& jarPath, std::string_view language);
// New side files are Windows-1251 for Russian, as its translators' other tools expect; UTF-8 for
// every other language, which no 8-bit code page serves as a whole.
SideFileEncoding DefaultSideFileEncoding(std::string_view language);
// Whether two languages, given as tags or as gettext writes them ("pt_BR"), are one language, or
// may be: a value that names no language is taken as the same.
bool MaySameLanguage(std::string_view a, std::string_view b);
// The gettext "Plural-Forms" value of the language; empty for one we do not know.
std::string_view PluralForms(std::string_view language);
