#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A command's arguments with "--lang CODE" taken out, and the language it names, Russian without one.
struct LanguageArgs {
  std::string language;
  std::vector<std::string> rest;
};

// Nothing when --lang comes without a language tag, or twice.
std::optional<LanguageArgs> TakeLanguage(std::span<const std::string> args);

// What a command says when TakeLanguage gives nothing.
inline constexpr const char* kLanguageUsage = "--lang needs a language tag, such as ru, de or pt-BR";

// Whether `flag` is among `args`, taking it out.
bool TakeFlag(std::vector<std::string>& args, std::string_view flag);
