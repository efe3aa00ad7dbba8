/*
 * Runs the apply command, which writes a class or jar to an output path with the translations from
 * side files or from a PO catalog. Arguments are parsed into ApplyArgs, and the source is opened
 * as a Document without analysis. Every side file and open problem is checked and reported before
 * anything is written; only then are the translations counted and the document written. The exit
 * code is 1 when some translations were made for other texts, even if the rest was written.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/document.h"
#include "sidefile/side_file.h"
#include "text/utf8.h"

namespace {
struct ApplyArgs {
  std::string sourcePath;
  std::string sideFiles;  // a side file for a class, a folder of them for a jar; empty: the usual
  std::string outPath;
  std::string catalogPath;  // translations from a PO catalog in place of side files
  std::string language;
  bool ignoreUnknownKeys = false;
};

std::optional<ApplyArgs> ParseApplyArgs(const LanguageArgs& taken) {
  const std::vector<std::string>& args = taken.rest;
  ApplyArgs parsed;
  parsed.language = taken.language;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // -o is taken once and needs a value; a second -o, or one at the end, makes the arguments
    // unusable.
    if (args[i] == "-o" && i + 1 < args.size() && parsed.outPath.empty()) {
      parsed.outPath = args[++i];
    } else if (args[i] == "-o") {
      return std::nullopt;
    } else if (args[i] == "--po" && i + 1 < args.size() && parsed.catalogPath.empty()) {
      parsed.catalogPath = args[++i];
    } else if (args[i] == "--ignore-unknown-keys") {
      parsed.ignoreUnknownKeys = true;
    } else {
      positional.push_back(args[i]);
    }
  }
  // One or two positional arguments are taken: the source, then optionally the side files. For
  // example, Game.jar tr -o out.jar gives source Game.jar and side folder tr.
  if (parsed.outPath.empty() || positional.empty() || positional.size() > 2) return std::nullopt;
  // A catalog replaces side files, so it takes the source alone and no --ignore-unknown-keys.
  if (!parsed.catalogPath.empty() && (positional.size() != 1 || parsed.ignoreUnknownKeys)) return std::nullopt;
  parsed.sourcePath = positional[0];
  if (positional.size() == 2) parsed.sideFiles = positional[1];
  return parsed;
}

}  // namespace

std::string WhyUnusable(const UnusableKey& key, std::size_t literals) {
  switch (key.reason) {
    // Each text continues a message that has already named the key.
    case UnusableKey::Reason::NotAPosition: return "is not a list position";
    case UnusableKey::Reason::BeyondTheList: return "is beyond the class's " + std::to_string(literals) + " literals";
    case UnusableKey::Reason::Repeated: return "repeats an earlier key";
    case UnusableKey::Reason::NotUtf8: return "has a value that is not valid UTF-8";
    case UnusableKey::Reason::NotAKind: return "names no kind (text, technical, unknown or debug)";
    case UnusableKey::Reason::NotAState: return "names no review state (needed)";
  }
  // Reached only for a reason value outside the listed ones.
  return {};
}

Result<SaveReport> WriteTranslated(Document& document, const std::string& outPath) {
  return document.kind() == DocumentKind::Jar ? document.writeTranslatedGame(outPath)
                                              : document.writeTranslatedClass(outPath);
}

namespace {

// Tells what of a class's side file cannot be applied; false when nothing may be written.
bool CheckSideFile(const ApplyArgs& args, const DocumentPart& part) {
  const std::string& path = part.sideFilePath;
  const SideFileLoad& load = *part.sideFile;
  // UTF-8 is worth telling only where Windows-1251 is the rule.
  if (load.encoding != SideFileEncoding::Windows1251 && DefaultSideFileEncoding(args.language) == SideFileEncoding::Windows1251) {
    std::cout << "read side file " << path << " as UTF-8"
              << (load.encoding == SideFileEncoding::Utf8WithBom ? " (with byte order mark)" : "") << "\n";
  }
  // Without a [data] section nothing is applied, whatever the flags.
  if (!load.dataSection) {
    std::cerr << "verdalune-cli: " << path << " has no [data] section; nothing written\n";
    return false;
  }
  for (const UnusableKey& key : load.unusableKeys) {
    std::cerr << path << ":" << key.line << ": key \"" << Utf16ToUtf8(key.key) << "\" "
              << WhyUnusable(key, part.units.size()) << "\n";
  }
  // unusableKeys may hold fewer keys than unusableKeyCount; the rest are told only as a number.
  if (load.unusableKeyCount > load.unusableKeys.size()) {
    std::cerr << path << ": " << load.unusableKeyCount - load.unusableKeys.size() << " more unusable keys\n";
  }
  for (const SourceMismatch& mismatch : load.mismatches) {
    std::cerr << path << ":" << mismatch.line << ": the translation of " << mismatch.position << " was made for \""
              << Utf16ToUtf8(mismatch.madeFor) << "\", and the class has \""
              << Utf16ToUtf8(part.units[mismatch.position].source) << "\" there\n";
  }
  if (!load.mismatches.empty()) {
    std::cerr << "verdalune-cli: " << load.mismatches.size() << " translations of " << path
              << " were made for other texts; " << (args.ignoreUnknownKeys ? "the rest written" : "nothing written")
              << "\n";
    // --ignore-unknown-keys lets the other translations be written, while the mismatched ones are
    // still left out.
    if (!args.ignoreUnknownKeys) return false;
  }
  if (load.unusableKeyCount > 0 && !args.ignoreUnknownKeys) {
    std::cerr << "verdalune-cli: " << load.unusableKeyCount << " keys of " << path
              << " give no translation; nothing written (--ignore-unknown-keys applies the rest)\n";
    return false;
  }
  // Even with the flag, a side file that gives no key for a literal stops the command.
  if (load.usedKeys == 0) {
    std::cerr << "verdalune-cli: " << path << " has no key for a literal of the class; nothing written\n";
    return false;
  }
  return true;
}

// A side file that is there but cannot be read stops the command; a class that does not load, or
// whose translations cannot be kept, goes into the output as it was.
bool CheckProblems(const Document& document) {
  bool usable = true;
  for (const OpenProblem& problem : document.problems()) {
    const auto& parts = document.parts();
    // A problem counts as a side-file problem when a part with the same class name is not
    // read-only.
    const bool sideFile = std::any_of(parts.begin(), parts.end(), [&](const DocumentPart& part) {
      return part.name == problem.className && !part.readOnly();
    });
    if (sideFile) {
      std::cerr << "verdalune-cli: cannot read the side file: " << problem.error.describe() << "\n";
      usable = false;
    } else {
      std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "; left as it is\n";
    }
  }
  return usable;
}

// Counts the translated units, for the closing line.
std::size_t CountTranslations(const Document& document) {
  std::size_t count = 0;
  for (const DocumentPart& part : document.parts()) {
    count += static_cast<std::size_t>(std::count_if(part.units.begin(), part.units.end(), [](const TextUnit& unit) {
      return unit.translated();
    }));
  }
  return count;
}

// Every class that has a side file must have a usable one, and some class must have one, or some
// entry be edited in the side folder.
bool CheckSideFiles(const ApplyArgs& args, const Document& document) {
  // Edited entries in the side folder count as something to write even when no class has a side
  // file.
  bool usable = CheckProblems(document), any = !document.editedEntries().empty();
  for (const DocumentPart& part : document.parts()) {
    if (!part.sideFile) continue;
    any = true;
    // CheckSideFile is called first so every side file is checked and reported, even after one has
    // failed.
    usable = CheckSideFile(args, part) && usable;
  }
  // When something is already unusable its reason has been told, so nothing more is said.
  if (!any && usable) {
    const bool loneClass = document.kind() == DocumentKind::Class;  // then its one class is always there
    if (loneClass && document.parts().front().units.empty()) {
      std::cerr << "verdalune-cli: " << document.path() << " has no string literals; nothing written\n";
    } else if (loneClass) {
      std::cerr << "verdalune-cli: cannot read the side file " << document.parts().front().sideFilePath
                << ": No such file\n";
    } else {
      std::cerr << "verdalune-cli: no side file gives translations for a class of " << document.path()
                << "; nothing written\n";
    }
  }
  return usable && any;
}
}  // namespace

int RunApply(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  const std::optional<ApplyArgs> parsed = ParseApplyArgs(*taken);
  if (!parsed) return UsageError("apply needs a class file or a jar, an optional side file or folder and -o OUT, and takes --lang CODE");
  std::error_code error;
  // With the error_code overload, a path whose status cannot be read is treated as not a folder.
  if (std::filesystem::is_directory(parsed->sourcePath, error)) {
    return UsageError("apply takes a class file or a jar; a folder's classes are applied one by one");
  }
  // A catalog goes its own way and never opens a Document here.
  if (!parsed->catalogPath.empty()) return ApplyCatalog(parsed->sourcePath, parsed->catalogPath, parsed->outPath);
  const Result<std::unique_ptr<Document>> opened = Document::Open(
      parsed->sourcePath, {.sideFiles = parsed->sideFiles, .analyse = false, .language = parsed->language});
  if (!opened) return Failure(opened.error());
  Document& document = **opened;
  TellRecovered(document);
  // Returns 1, with nothing written, when a side file is unusable or there is nothing to apply.
  if (!CheckSideFiles(*parsed, document)) return 1;
  const std::size_t applied = CountTranslations(document);
  const Result<SaveReport> saved = WriteTranslated(document, parsed->outPath);
  if (!saved) return Failure(saved.error());
  for (const std::string& notice : saved->notices) std::cout << notice << "\n";
  std::cout << "applied " << applied << " translations to " << parsed->outPath << "\n";
  // Translations made for other texts were not applied, whatever the flags say.
  const auto& parts = document.parts();
  // The bool converts to 1 when some side file had mismatches, else 0.
  return std::any_of(parts.begin(), parts.end(),
                     [](const DocumentPart& part) { return part.sideFile && !part.sideFile->mismatches.empty(); });
}
