#include "cli/language_option.h"

#include "document/target_language.h"

std::optional<LanguageArgs> TakeLanguage(std::span<const std::string> args) {
  LanguageArgs taken{std::string(kRussian), {}};
  bool given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--lang") {
      taken.rest.push_back(args[i]);
      continue;
    }
    const std::optional<std::string> tag = i + 1 < args.size() ? LanguageTag(args[++i]) : std::nullopt;
    if (!tag || given) return std::nullopt;
    taken.language = *tag;
    given = true;
  }
  return taken;
}
