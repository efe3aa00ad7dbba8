/*
 * Implements the export and import commands, which move translations between a game's literals and
 * PO catalogs, and the catalog form of apply. Export opens the game inside the save's content
 * writer and streams each class's messages through CatalogStream as the class is visited; a
 * catalog by text is gathered first and written after the last class. Import and ApplyCatalog read
 * the catalog on a second thread while the game opens, match its messages with ImportCatalog and
 * refuse translations that cannot fit before writing side files or the translated game.
 */
#include <algorithm>
#include <future>
#include <iostream>

#include "cli/commands.h"
#include "cli/language_option.h"
#include "catalog/po_writer.h"
#include "document/catalog_exchange.h"
#include "io/atomic_save.h"
#include "text/utf8.h"

namespace {
struct ExportArgs {
  std::string sourcePath;
  std::string outPath;
  std::string language;
  ExportOptions options;
};

// Takes the arguments left after --lang: -o with its value at most once, the three flags any
// number of times, and one path; a second path, a second -o, or an -o with nothing after it makes
// the whole line a usage error.
std::optional<ExportArgs> ParseExportArgs(const LanguageArgs& taken) {
  const std::vector<std::string>& args = taken.rest;
  ExportArgs parsed;
  parsed.language = taken.language;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && parsed.outPath.empty()) {
      parsed.outPath = args[++i];
    } else if (args[i] == "--all") {
      parsed.options.allKinds = true;
    } else if (args[i] == "--translated") {
      parsed.options.translations = true;
    } else if (args[i] == "--by-text") {
      parsed.options.byText = true;
    } else if (args[i] != "-o" && parsed.sourcePath.empty()) {
      parsed.sourcePath = args[i];
    } else {
      return std::nullopt;
    }
  }
  if (parsed.sourcePath.empty() || parsed.outPath.empty()) return std::nullopt;
  return parsed;
}

struct ImportArgs {
  std::string catalogPath;
  std::string sourcePath;
  std::string language;
  ImportOptions options;
};

// Only these four spellings are known; any other, such as "Utf-8", makes the import a usage error.
std::optional<SideFileEncoding> EncodingNamed(const std::string& name) {
  if (name == "utf-8" || name == "UTF-8") return SideFileEncoding::Utf8;
  if (name == "windows-1251" || name == "cp1251") return SideFileEncoding::Windows1251;
  return std::nullopt;
}

// Options may come anywhere; everything else is positional, and exactly two positionals are
// needed, the catalog first and then the class, folder or jar.
std::optional<ImportArgs> ParseImportArgs(const LanguageArgs& taken) {
  const std::vector<std::string>& args = taken.rest;
  ImportArgs parsed;
  parsed.language = taken.language;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--lossy") {
      parsed.options.readBack = true;
    } else if (args[i] == "--skip-fuzzy") {
      parsed.options.skipFuzzy = true;
    } else if (args[i] == "--encoding" && i + 1 < args.size()) {
      parsed.options.keptSideFiles = EncodingNamed(args[++i]);
      if (!parsed.options.keptSideFiles) return std::nullopt;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return std::nullopt;
  // Without --encoding the encoding follows the language, so keptSideFiles always holds a value
  // after a successful parse, which RunImport relies on when it dereferences it.
  if (!parsed.options.keptSideFiles) parsed.options.keptSideFiles = DefaultSideFileEncoding(parsed.language);
  parsed.catalogPath = positional[0];
  parsed.sourcePath = positional[1];
  return parsed;
}

void TellMismatches(const ImportReport& report) {
  for (const ImportNote& note : report.mismatched) {
    std::cerr << "verdalune-cli: " << note.context << ": not applied: " << note.detail << "\n";
  }
  for (const ImportNote& note : report.tooLong) {
    std::cerr << "verdalune-cli: " << note.context << ": not applied: " << note.detail << "\n";
  }
  for (const ImportNote& note : report.leftOut) {
    std::cerr << "verdalune-cli: " << note.context << ": left out: " << note.detail << "\n";
  }
}

void TellSummary(const ImportReport& report) {
  std::cout << "applied " << report.applied << ", " << report.toReview << " to review, skipped "
            << report.skippedFuzzy << " fuzzy, skipped " << report.skippedEmpty << " empty, "
            << report.mismatched.size() << " mismatched";
  // The left-out count is added only when there is one, so an import without left-out translations
  // ends its line at the mismatch count.
  if (!report.leftOut.empty()) std::cout << ", left out " << report.leftOut.size() << " that cannot be written";
  std::cout << "\n";
}

// A PO catalog written as its messages come, a batch at a time, so that it is never held whole.
class CatalogStream {
public:
  explicit CatalogStream(SaveOutput& out) : out(out) {}

  // The header goes first; the one given first counts.
  void start(const CatalogHeader& given) {
    if (!header) header = given;
  }

  // Counts only the bytes of these three texts, not comments or flags; since the test follows the
  // push, a batch can pass kBatchBytes (1 << 20, that is 1 MiB) by up to one message.
  Status add(CatalogMessage&& message) {
    batchBytes += message.source.size() + message.translation.size() + message.context.size();
    batch.push_back(std::move(message));
    ++messages;
    return batchBytes >= kBatchBytes ? writeBatch() : Status{};
  }

  // After start(): a catalog without messages is its header alone.
  Status finish() { return batch.empty() && written > 0 ? Status{} : writeBatch(); }
  std::size_t count() const { return messages; }

private:
  static constexpr std::size_t kBatchBytes = 1 << 20;

  // Each batch is a catalog of its own; all but the first are written without their header, which
  // is the same in each.
  Status writeBatch() {
    // Every write needs start() to have run first, since header is dereferenced here.
    Result<std::string> text = WritePoCatalog(batch, *header);
    if (!text) return text.error();
    std::string_view part = *text;
    // written is tested before it is incremented, so only the first batch keeps its header; for
    // the third batch, written is 2 and the header is cut from the front of its text.
    if (written++ > 0) {
      if (headerText.empty()) {
        // The header's own text is found once, by writing a catalog with no messages, and kept in
        // headerText for every later batch.
        Result<std::string> alone = WritePoCatalog({}, *header);
        if (!alone) return alone.error();
        headerText = std::move(*alone);
      }
      // If a batch's text does not begin with that header text, cutting a prefix would cut
      // messages, so the write fails instead.
      if (!part.starts_with(headerText)) return Error{"Cannot write the catalog", "its header came out two ways"};
      part.remove_prefix(headerText.size());
    }
    out.append({reinterpret_cast<const uint8_t*>(part.data()), part.size()});
    batch.clear();
    batchBytes = 0;
    return {};
  }

  SaveOutput& out;
  // Stays empty until the first start(), whose header is then used for every batch.
  std::optional<CatalogHeader> header;
  std::string headerText;
  std::vector<CatalogMessage> batch;
  std::size_t batchBytes = 0;
  std::size_t messages = 0;
  std::size_t written = 0;  // batches
};

// Values of a side file that cannot be read are kept as they are; the user is told where.
void TellUnreadableValues(const Document& document) {
  // Reports only keys with the reasons NotUtf8, NotAKind and NotAState; other unusable keys are
  // not mentioned here.
  for (const DocumentPart& part : document.parts()) {
    if (!part.sideFile) continue;
    for (const UnusableKey& key : part.sideFile->unusableKeys) {
      if (key.reason != UnusableKey::Reason::NotUtf8 && key.reason != UnusableKey::Reason::NotAKind &&
          key.reason != UnusableKey::Reason::NotAState) {
        continue;
      }
      std::cerr << "verdalune-cli: " << part.sideFilePath << ":" << key.line << ": key \"" << Utf16ToUtf8(key.key)
                << "\" " << WhyUnusable(key, part.units.size()) << "; kept as it is\n";
    }
  }
}

// Translations no class can hold stop the command before anything is written.
bool RefuseUnfit(const ImportReport& report) {
  if (report.tooLong.empty()) return false;
  std::cerr << "verdalune-cli: " << report.tooLong.size()
            << " translations are longer than a class file holds; nothing written\n";
  return true;
}

struct CatalogAndDocument {
  Result<PoCatalog> catalog;
  Result<std::unique_ptr<Document>> document;
};

// The catalog is read while the game opens: gettext's parser keeps one core busy for as long as
// the opening takes, and the two meet only when the translations are matched. The game opens
// without kinds, which import does not look at, and without its side files where the catalog
// alone translates.
CatalogAndDocument LoadCatalogAndOpen(const std::string& catalogPath, const std::string& sourcePath,
                                      const std::string& language, bool readSideFiles) {
  // LoadCatalog runs on its own thread; the lambda holds catalogPath by reference, which stays
  // valid because get() waits for it before this function returns.
  std::future<Result<PoCatalog>> catalog = std::async(std::launch::async, [&] { return LoadCatalog(catalogPath); });
  OpenOptions options = kWithoutAnalysis;
  options.readSideFiles = readSideFiles;
  options.language = language;
  Result<std::unique_ptr<Document>> document = Document::Open(sourcePath, options);
  return {catalog.get(), std::move(document)};
}

// A catalog into another language than the one asked for changes nothing.
int RefuseOtherLanguage(const Document& document, const PoCatalog& catalog, const std::string& catalogPath) {
  // Returns 0 when the languages agree and 1 otherwise, so callers use the result both as a
  // condition and as the exit code.
  const Status same = CheckCatalogLanguage(document, catalog, catalogPath);
  if (same) return 0;
  std::cerr << "verdalune-cli: " << same.error().message << " Give --lang " << catalog.header.language
            << " to take its translations; nothing written\n";
  return 1;
}
}  // namespace

int RunExport(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  const std::optional<ExportArgs> parsed = ParseExportArgs(*taken);
  if (!parsed) return UsageError("export needs a class file, folder or jar and -o CATALOG, and takes --lang CODE");
  // Filled inside the writer so that open problems can be told after the save, whether or not it
  // succeeded.
  std::unique_ptr<Document> document;
  std::size_t messages = 0;
  std::vector<std::string> uncarried;
  // The catalog is written while the classes are read, each class dropped once its messages are out.
  const ContentWriter write = [&](SaveOutput& out) -> Status {
    CatalogStream catalog(out);
    OpenOptions options = kWithoutAnalysis;
    options.language = parsed->language;
    // A catalog by text is written once every class has given its texts.
    MessagesByText byText;
    // Called for each class as it is opened; the header is offered at each call, but only the
    // first counts.
    options.visit = [&](const Document& opened, DocumentPart& part) -> Status {
      catalog.start(ExportHeader(opened, parsed->options));
      const auto take = [&](CatalogMessage&& message) -> Status {
        // Without --by-text a message goes straight to the stream; with it, the message waits in
        // byText until every class is read.
        if (!parsed->options.byText) return catalog.add(std::move(message));
        byText.add(std::move(message));
        return {};
      };
      return ExportClass(opened, part, parsed->options, take, uncarried);
    };
    Result<std::unique_ptr<Document>> opened = Document::Open(parsed->sourcePath, options);
    if (!opened) return opened.error();
    document = std::move(*opened);
    // Offers the header again for a source where no class was visited, so that finish() has a
    // header to write.
    catalog.start(ExportHeader(*document, parsed->options));
    // Empty unless --by-text, in which case the gathered messages go out now, after the last
    // class.
    for (CatalogMessage& message : byText.take()) {
      if (Status added = catalog.add(std::move(message)); !added) return added;
    }
    messages = catalog.count();
    return catalog.finish();
  };
  const PendingSave file{parsed->outPath, {}, write};
  // SaveFiles runs the writer above, so opening, exporting and writing all happen within this
  // call.
  const Result<std::vector<SaveMode>> saved = SaveFiles({&file, 1});
  if (document) TellOpenProblems(*document);
  if (!saved) return Failure(saved.error());
  // Left-out texts are told only after a successful save and do not change the exit code.
  for (const std::string& context : uncarried) {
    std::cerr << "verdalune-cli: " << context << ": a PO catalog cannot carry this text exactly (U+0000, U+0004 "
              << "or a lone surrogate); left out\n";
  }
  std::cout << "exported " << messages << " messages to " << parsed->outPath << "\n";
  return 0;
}

int RunImport(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  const std::optional<ImportArgs> parsed = ParseImportArgs(*taken);
  if (!parsed) {
    return UsageError("import needs a catalog and a class file, folder or jar; --encoding takes utf-8 or windows-1251, "
                      "--lang a language tag");
  }
  // Import reads the side files, since the catalog's translations are merged into them.
  CatalogAndDocument loaded = LoadCatalogAndOpen(parsed->catalogPath, parsed->sourcePath, parsed->language, true);
  const Result<PoCatalog>& catalog = loaded.catalog;
  if (!catalog) return Failure(catalog.error());
  // A catalog by text leaves out technical literals, which only the kinds tell.
  if (std::any_of(catalog->messages.begin(), catalog->messages.end(), NamesAText)) {
    loaded.document = Document::Open(parsed->sourcePath, {.language = parsed->language});
  }
  if (!loaded.document) return Failure(loaded.document.error());
  Document& document = **loaded.document;
  TellOpenProblems(document);
  // The language check comes before any matching, so a catalog of another language neither edits
  // nor writes anything.
  if (const int refused = RefuseOtherLanguage(document, *catalog, parsed->catalogPath)) return refused;
  TellUnreadableValues(document);
  const ImportReport report = ImportCatalog(document, *catalog, parsed->options);
  TellMismatches(report);
  // Too-long translations stop the import before the lossy check and before anything is written.
  if (RefuseUnfit(report)) return 1;
  for (const ImportNote& note : report.lossy) std::cerr << "verdalune-cli: " << note.context << ": " << note.detail << "\n";
  // Lossy notes are always printed; with --lossy they are only warnings and the import goes on.
  if (!report.lossy.empty() && !parsed->options.readBack) {
    std::cerr << "verdalune-cli: " << report.lossy.size()
              << " translations have characters a Windows-1251 side file cannot hold; nothing written (--encoding "
                 "utf-8 writes new side files in UTF-8, --lossy writes them as they will read back)\n";
    return 1;
  }
  // A catalog that translates nothing leaves the side files as they are.
  if (report.applied > 0) {
    // The encoding is set before the edits are applied and saved, so side files this import
    // creates use it.
    document.setNewSideFileEncoding(*parsed->options.keptSideFiles);
    document.apply(report.edits);
    if (Status saved = document.saveTranslations(); !saved) return Failure(saved.error());
  }
  TellSummary(report);
  // A saved import still exits 1 when some translations were left out.
  return report.leftOut.empty() ? 0 : 1;
}

int ApplyCatalog(const std::string& sourcePath, const std::string& catalogPath, const std::string& outPath) {
  // The catalog alone translates: no side file is read, whatever its language.
  CatalogAndDocument loaded = LoadCatalogAndOpen(catalogPath, sourcePath, std::string(kRussian), false);
  const Result<PoCatalog>& catalog = loaded.catalog;
  if (!catalog) return Failure(catalog.error());
  if (!loaded.document) return Failure(loaded.document.error());
  Document& document = **loaded.document;
  TellOpenProblems(document);
  // As a compiled catalog, the game takes no guesses.
  const ImportReport report = ImportCatalog(document, *catalog, {.keptSideFiles = {}, .readBack = false, .skipFuzzy = true});
  TellMismatches(report);
  if (RefuseUnfit(report)) return 1;
  // Edits are applied before the count is checked, but with none applied the document is never
  // written.
  document.apply(report.edits);
  if (report.applied == 0) {
    std::cerr << "verdalune-cli: no message of " << catalogPath << " translates a literal; nothing written\n";
    return 1;
  }
  const Result<SaveReport> saved = WriteTranslated(document, outPath);
  if (!saved) return Failure(saved.error());
  for (const std::string& notice : saved->notices) std::cout << notice << "\n";
  TellSummary(report);
  std::cout << "applied " << report.applied << " translations to " << outPath << "\n";
  // As in import, left-out translations make the exit code 1 even though OUT was written.
  return report.leftOut.empty() ? 0 : 1;
}
