/*
 * Implements the pretranslate command, which fills a document's literals from the translation
 * memory. Exact matches always count; with --fuzzy, close matches are also used and counted as
 * needing review. Edits are applied and saved only when there are any, and then the three counts
 * are printed.
 */
#include <iostream>
#include <optional>

#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/memory_feed.h"

namespace {
struct PretranslateArgs {
  std::string path;
  std::string memoryPath;
  std::string language;
  bool fuzzy = false;
};

// --lang has already been removed. --fuzzy may come any number of times, --memory only once, and
// one path not starting with "-" is required. Anything else gives nothing.
std::optional<PretranslateArgs> ParsePretranslateArgs(const LanguageArgs& taken) {
  const std::vector<std::string>& args = taken.rest;
  PretranslateArgs parsed;
  parsed.language = taken.language;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--fuzzy") {
      parsed.fuzzy = true;
    } else if (args[i] == "--memory" && i + 1 < args.size() && parsed.memoryPath.empty()) {
      parsed.memoryPath = args[++i];
    } else if (parsed.path.empty() && !args[i].starts_with("-")) {
      parsed.path = args[i];
    } else {
      return std::nullopt;
    }
  }
  if (parsed.path.empty()) return std::nullopt;
  if (parsed.memoryPath.empty()) parsed.memoryPath = TranslationMemory::DefaultPath();
  return parsed;
}
}  // namespace

int RunPretranslate(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  const std::optional<PretranslateArgs> parsed = ParsePretranslateArgs(*taken);
  if (!parsed) return UsageError("pretranslate needs a class file, folder or jar, and takes --fuzzy, --memory FILE and --lang CODE");
  // The memory is opened before the document, so a memory that cannot be opened stops the command
  // before the game is read.
  Result<std::unique_ptr<TranslationMemory>> memory = TranslationMemory::Open(parsed->memoryPath);
  if (!memory) return Failure(memory.error());
  Result<std::unique_ptr<Document>> opened = Document::Open(parsed->path, {.language = parsed->language});
  if (!opened) return Failure(opened.error());
  Document& document = **opened;
  TellRecovered(document);
  const Pretranslation filled = Pretranslate(document, **memory, parsed->fuzzy);
  // When nothing was filled, nothing is saved and the translation files stay as they were.
  if (!filled.edits.empty()) {
    document.apply(filled.edits);
    if (Status saved = document.saveTranslations(); !saved) return Failure(saved.error());
  }
  // Prints, for example, "pretranslated 40, 5 to review, 12 left untranslated".
  std::cout << "pretranslated " << filled.exact << ", " << filled.fuzzy << " to review, " << filled.left
            << " left untranslated\n";
  return 0;
}
