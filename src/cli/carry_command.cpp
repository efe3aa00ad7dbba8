/*
 * Runs the carry command, which moves the translations of an old version of a game's classes onto
 * a new version. Both versions open at once and their open problems are told. CarryTranslations
 * then compares them, and the edits it returns are applied to the new version and saved unless
 * --dry-run is given; the counts are printed either way.
 */
#include <iostream>

#include "base/joined_work.h"
#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/carry_over.h"

namespace {
struct CarryArgs {
  std::string oldPath;
  std::string newPath;
  std::string language;
  bool dryRun = false;
};

std::optional<CarryArgs> ParseCarryArgs(const LanguageArgs& taken) {
  CarryArgs parsed;
  parsed.language = taken.language;
  std::vector<std::string> positional;
  for (const std::string& arg : taken.rest) {
    // --dry-run may stand anywhere; every other argument is positional, and exactly two are
    // needed, old then new.
    if (arg == "--dry-run") parsed.dryRun = true;
    else positional.push_back(arg);
  }
  if (positional.size() != 2) return std::nullopt;
  parsed.oldPath = positional[0];
  parsed.newPath = positional[1];
  return parsed;
}

Status OpenInto(const std::string& path, const std::string& language, std::unique_ptr<Document>& into) {
  Result<std::unique_ptr<Document>> opened = Document::Open(path, {.language = language});
  if (!opened) return opened.error();
  // into is set only when the document opened.
  into = std::move(*opened);
  return {};
}

}  // namespace

int RunCarry(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  const std::optional<CarryArgs> parsed = ParseCarryArgs(*taken);
  if (!parsed) {
    return UsageError("carry needs the old version and the new one, each a class file, folder or jar, and takes "
                      "--dry-run and --lang CODE");
  }
  // The two versions open side by side: each keeps a core busy for as long as it takes.
  std::unique_ptr<Document> old, opened;
  Status oldOpened, newOpened;
  // Each task writes only its own Status and pointer, so the two share nothing while they run.
  const Status ran =
      RunJoined({{"Opening " + parsed->newPath, [&] { newOpened = OpenInto(parsed->newPath, parsed->language, opened); }},
                 {"Opening " + parsed->oldPath, [&] { oldOpened = OpenInto(parsed->oldPath, parsed->language, old); }}});
  if (!ran) return Failure(ran.error());
  // A failed joined run is told first, then the old version's failure before the new one's.
  if (!oldOpened) return Failure(oldOpened.error());
  if (!newOpened) return Failure(newOpened.error());
  Document& now = *opened;
  TellOpenProblems(*old);
  TellOpenProblems(now);
  const CarryReport report = CarryTranslations(*old, now);
  // Nothing is saved when there is no edit.
  if (!parsed->dryRun && !report.edits.empty()) {
    now.apply(report.edits);
    if (Status saved = now.saveTranslations(); !saved) return Failure(saved.error());
  }
  std::cout << "carried " << report.carried << ", " << report.toReview << " to review, " << report.fresh << " new, "
            << report.gone << " gone" << (parsed->dryRun ? " (dry run: nothing written)" : "") << "\n";
  return 0;
}
