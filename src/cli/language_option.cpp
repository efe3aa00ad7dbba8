/*
 * Takes the shared --lang option, and single flags, out of a command's arguments.
 */
#include "cli/language_option.h"

#include <algorithm>

#include "document/target_language.h"

std::optional<LanguageArgs> TakeLanguage(std::span<const std::string> args) {
  LanguageArgs taken{std::string(kRussian), {}};
  bool given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--lang") {
      taken.rest.push_back(args[i]);
      continue;
    }
    // The pre-increment skips the tag. A --lang at the end, a tag that LanguageTag rejects, or a
    // second --lang makes the whole call give nothing.
    const std::optional<std::string> tag = i + 1 < args.size() ? LanguageTag(args[++i]) : std::nullopt;
    if (!tag || given) return std::nullopt;
    taken.language = *tag;
    given = true;
  }
  return taken;
}

// Removes only the first occurrence; a repeated flag stays among the arguments.
bool TakeFlag(std::vector<std::string>& args, std::string_view flag) {
  const auto found = std::find(args.begin(), args.end(), flag);
  if (found == args.end()) return false;
  args.erase(found);
  return true;
}
