/*
 * Opens one class, folder or jar in the chosen language, reports each class that failed to open on
 * stderr and each consistency finding on stdout as name:position: detail, and exits 1 when either
 * list is non-empty.
 */
#include <iostream>

#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/consistency.h"
#include "document/document.h"

int RunCheckTranslations(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  // Whatever is left after --lang must be the single path; no path, or two, is a usage error.
  if (taken->rest.size() != 1) return UsageError("check-translations needs exactly one class file, folder or jar");
  const Result<std::unique_ptr<Document>> opened = Document::Open(taken->rest[0], {.language = taken->language});
  if (!opened) return Failure(opened.error());
  const Document& document = **opened;
  TellRecovered(document);
  for (const OpenProblem& problem : document.problems()) {
    std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "\n";
  }
  const std::vector<ConsistencyFinding> findings = FindInconsistencies(document);
  for (const ConsistencyFinding& finding : findings) {
    std::cout << document.parts()[finding.classIndex].name << ":" << finding.position << ": " << finding.detail << "\n";
  }
  return findings.empty() && document.problems().empty() ? 0 : 1;
}
