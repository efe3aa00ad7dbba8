#pragma once

#include <optional>
#include <string>
#include <string_view>

// `given` as the canonical BCP 47 tag ICU makes of it, CLDR's aliases applied: "rus" → "ru",
// "iw" → "he", "ru_RU" → "ru-RU", "zh_hant_tw" → "zh-Hant-TW" ("_" is read as "-", as gettext
// and Java write tags). Nothing for what is no well-formed tag, or names no language ("und").
std::optional<std::string> CanonicalLanguageTag(std::string_view given);
