/*
 * Implements the languages command, which shows the language files a game keeps its texts in and
 * how the translation is put among them. At most one of --add, --over CODE and --in-place sets
 * that choice, which is saved with the translations before anything is printed. A game with no
 * language files prints a single note instead.
 */
#include <algorithm>
#include <iostream>


#include "cli/commands.h"
#include "cli/language_option.h"
#include "text/utf8.h"

void PrintLanguageFiles(const Document& document) {
  for (const LanguageFiles& files : document.languageFiles()) {
    std::cout << "languages:";
    for (const LanguageFile& file : files.files) {
      std::cout << ' ' << file.entry;
      if (!file.code.empty() || !file.name.empty()) {
        // A file with code "de" and name "Deutsch" prints " (de Deutsch)". With only one of the
        // two, no space is added; with neither, nothing is added.
        std::cout << " (" << file.code << (file.code.empty() || file.name.empty() ? "" : " ") << Utf16ToUtf8(file.name) << ')';
      }
    }
    std::cout << (files.table.empty() ? "; picked by the file's name" : "; picked from " + files.table)
              << (files.parallel ? "; the same texts side by side" : "") << '\n';
  }
  std::cout << "translated: " << DescribeChoice(document.languageChoice()) << '\n';
}

namespace {
// Removes every choice option from `rest` and reports through `given` whether any was there. Two
// choice options, or --over with nothing after it, give nothing. With none given, the choice is a
// default LanguageChoice.
std::optional<LanguageChoice> TakeChoice(std::vector<std::string>& rest, bool& given) {
  LanguageChoice choice;
  given = false;
  for (auto arg = rest.begin(); arg != rest.end();) {
    if (*arg == "--add" || *arg == "--in-place") {
      choice.way = *arg == "--add" ? LanguageWay::Added : LanguageWay::InPlace;
      arg = rest.erase(arg);
    } else if (*arg == "--over") {
      if (std::next(arg) == rest.end()) return std::nullopt;
      // --over replaces the whole choice, including its way, with the code that follows it.
      choice = {LanguageWay::Over, *std::next(arg)};
      arg = rest.erase(arg, arg + 2);
    } else {
      ++arg;
      continue;
    }
    if (given) return std::nullopt;
    given = true;
  }
  return choice;
}
}  // namespace

int RunLanguages(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  std::vector<std::string> rest = taken->rest;
  bool given = false;
  const std::optional<LanguageChoice> choice = TakeChoice(rest, given);
  if (!choice) return UsageError("give one of --add, --over CODE and --in-place");
  if (rest.size() != 1 || rest[0].starts_with("--") || !IsJarPath(rest[0])) {
    return UsageError("languages needs exactly one jar");
  }
  Result<std::unique_ptr<Document>> opened = Document::Open(rest[0], {.language = taken->language});
  if (!opened) return Failure(opened.error());
  Document& document = **opened;
  TellRecovered(document);
  if (document.languageFiles().empty()) {
    std::cout << "The game keeps its texts in one language only.\n";
    // Asking to set a choice for a single-language game is a failure (exit 1); only listing one
    // exits 0.
    return given ? 1 : 0;
  }
  if (given) {
    if (Status set = document.setLanguageChoice(*choice); !set) return Failure(set.error());
    if (Status saved = document.saveTranslations(); !saved) return Failure(saved.error());
  }
  PrintLanguageFiles(document);
  return 0;
}
