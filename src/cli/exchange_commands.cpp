#include <future>
#include <iostream>

#include "cli/commands.h"
#include "document/catalog_exchange.h"

namespace {
struct ExportArgs {
  std::string sourcePath;
  std::string outPath;
  ExportOptions options;
};

std::optional<ExportArgs> ParseExportArgs(std::span<const std::string> args) {
  ExportArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && parsed.outPath.empty()) {
      parsed.outPath = args[++i];
    } else if (args[i] == "--all") {
      parsed.options.technical = true;
    } else if (args[i] == "--translated") {
      parsed.options.translations = true;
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
  bool lossy = false;
  ImportOptions options;
};

std::optional<SideFileEncoding> EncodingNamed(const std::string& name) {
  if (name == "utf-8" || name == "UTF-8") return SideFileEncoding::Utf8;
  if (name == "windows-1251" || name == "cp1251") return SideFileEncoding::Windows1251;
  return std::nullopt;
}

std::optional<ImportArgs> ParseImportArgs(std::span<const std::string> args) {
  ImportArgs parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--lossy") {
      parsed.lossy = true;
    } else if (args[i] == "--encoding" && i + 1 < args.size()) {
      parsed.options.newSideFiles = EncodingNamed(args[++i]);
      if (!parsed.options.newSideFiles) return std::nullopt;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return std::nullopt;
  parsed.catalogPath = positional[0];
  parsed.sourcePath = positional[1];
  return parsed;
}

void TellProblems(const Document& document) {
  TellRecovered(document);
  for (const OpenProblem& problem : document.problems()) {
    std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "\n";
  }
}

void TellMismatches(const ImportReport& report) {
  for (const ImportNote& note : report.mismatched) {
    std::cerr << "verdalune-cli: " << note.context << ": not applied: " << note.detail << "\n";
  }
}

void TellSummary(const ImportReport& report) {
  std::cout << "applied " << report.applied << ", skipped " << report.skippedFuzzy << " fuzzy, skipped "
            << report.skippedEmpty << " empty, " << report.mismatched.size() << " mismatched\n";
}

struct CatalogAndDocument {
  Result<PoCatalog> catalog;
  Result<std::unique_ptr<Document>> document;
};

// The catalog is read while the game opens: gettext's parser keeps one core busy for as long as
// the opening takes, and the two meet only when the translations are matched. The game opens
// without kinds, which import does not look at.
CatalogAndDocument LoadCatalogAndOpen(const std::string& catalogPath, const std::string& sourcePath) {
  std::future<Result<PoCatalog>> catalog = std::async(std::launch::async, [&] { return LoadCatalog(catalogPath); });
  Result<std::unique_ptr<Document>> document = Document::Open(sourcePath, kWithoutAnalysis);
  return {catalog.get(), std::move(document)};
}
}  // namespace

int RunExport(std::span<const std::string> args) {
  const std::optional<ExportArgs> parsed = ParseExportArgs(args);
  if (!parsed) return UsageError("export needs a class file, folder or jar and -o CATALOG");
  const Result<std::unique_ptr<Document>> opened = Document::Open(parsed->sourcePath, kWithoutAnalysis);
  if (!opened) return Failure(opened.error());
  const Document& document = **opened;
  TellProblems(document);
  const Result<CatalogExport> exported = SaveCatalog(document, parsed->options, parsed->outPath);
  if (!exported) return Failure(exported.error());
  for (const std::string& context : exported->uncarried) {
    std::cerr << "verdalune-cli: " << context << ": a PO catalog cannot carry this text exactly (U+0000, U+0004 "
              << "or a lone surrogate); left out\n";
  }
  std::cout << "exported " << exported->messages.size() << " messages to " << parsed->outPath << "\n";
  return 0;
}

int RunImport(std::span<const std::string> args) {
  const std::optional<ImportArgs> parsed = ParseImportArgs(args);
  if (!parsed) {
    return UsageError("import needs a catalog and a class file, folder or jar; --encoding takes utf-8 or windows-1251");
  }
  CatalogAndDocument loaded = LoadCatalogAndOpen(parsed->catalogPath, parsed->sourcePath);
  const Result<PoCatalog>& catalog = loaded.catalog;
  if (!catalog) return Failure(catalog.error());
  if (!loaded.document) return Failure(loaded.document.error());
  Document& document = **loaded.document;
  TellProblems(document);
  const ImportReport report = ImportCatalog(document, *catalog, parsed->options);
  TellMismatches(report);
  for (const ImportNote& note : report.lossy) std::cerr << "verdalune-cli: " << note.context << ": " << note.detail << "\n";
  if (!report.lossy.empty() && !parsed->lossy) {
    std::cerr << "verdalune-cli: " << report.lossy.size()
              << " translations have characters a Windows-1251 side file cannot hold; nothing written (--encoding "
                 "utf-8 writes new side files in UTF-8, --lossy writes them as they will read back)\n";
    return 1;
  }
  // A catalog that translates nothing leaves the side files as they are.
  if (report.applied > 0) {
    if (Status saved = document.saveTranslations(); !saved) return Failure(saved.error());
  }
  TellSummary(report);
  return 0;
}

int ApplyCatalog(const std::string& sourcePath, const std::string& catalogPath, const std::string& outPath) {
  CatalogAndDocument loaded = LoadCatalogAndOpen(catalogPath, sourcePath);
  const Result<PoCatalog>& catalog = loaded.catalog;
  if (!catalog) return Failure(catalog.error());
  if (!loaded.document) return Failure(loaded.document.error());
  Document& document = **loaded.document;
  TellProblems(document);
  // The catalog alone translates: what the side files say does not count.
  for (DocumentClass& part : document.classes()) {
    for (StringItem& item : part.items) item.record.translation.clear();
  }
  const ImportReport report = ImportCatalog(document, *catalog, {.sideFiles = false, .newSideFiles = std::nullopt});
  TellMismatches(report);
  if (report.applied == 0) {
    std::cerr << "verdalune-cli: no message of " << catalogPath << " translates a literal; nothing written\n";
    return 1;
  }
  const Result<SaveReport> saved =
      document.kind() == DocumentKind::Jar ? document.writeTranslatedGame(outPath) : document.saveAs(outPath);
  if (!saved) return Failure(saved.error());
  for (const std::string& notice : saved->notices) std::cout << notice << "\n";
  TellSummary(report);
  std::cout << "applied " << report.applied << " translations to " << outPath << "\n";
  return 0;
}
