/*
 * Implements the memory command, which moves entries between a TMX file and a translation memory
 * file. The arguments are parsed into MemoryArgs, and then Import or Export runs. Import reads the
 * whole TMX file first, then opens the memory with the default access and adds to it. Export opens
 * the memory read-only, reads all its entries and writes them out as TMX. Both fall back to the
 * default memory path.
 */
#include <iostream>
#include <optional>

#include "cli/commands.h"
#include "memory/tmx.h"
#include "memory/translation_memory.h"

namespace {
struct MemoryArgs {
  std::string action;  // "import" or "export"
  std::string tmxPath;
  std::string memoryPath;
};

// import takes one positional TMX path; export takes it only after -o. --memory may come once. Any
// repeat, unknown option or extra argument gives nothing, so "export out.tmx" without -o is
// rejected.
std::optional<MemoryArgs> ParseMemoryArgs(std::span<const std::string> args) {
  if (args.empty() || (args[0] != "import" && args[0] != "export")) return std::nullopt;
  MemoryArgs parsed{args[0], {}, {}};
  const bool exporting = parsed.action == "export";
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--memory" && i + 1 < args.size() && parsed.memoryPath.empty()) {
      parsed.memoryPath = args[++i];
    } else if (exporting && args[i] == "-o" && i + 1 < args.size() && parsed.tmxPath.empty()) {
      parsed.tmxPath = args[++i];
    } else if (!exporting && parsed.tmxPath.empty() && !args[i].starts_with("-")) {
      parsed.tmxPath = args[i];
    } else {
      return std::nullopt;
    }
  }
  if (parsed.tmxPath.empty()) return std::nullopt;
  if (parsed.memoryPath.empty()) parsed.memoryPath = TranslationMemory::DefaultPath();
  return parsed;
}

int Import(const MemoryArgs& args) {
  // The whole file is read before the memory is opened: a bad file adds nothing.
  Result<TmxContent> content = ReadTmx(args.tmxPath);
  if (!content) return Failure(content.error());
  Result<std::unique_ptr<TranslationMemory>> memory = TranslationMemory::Open(args.memoryPath);
  if (!memory) return Failure(memory.error());
  const Result<MemoryAdded> added = (*memory)->add(content->entries);
  if (!added) return Failure(added.error());
  std::cout << "imported " << added->taken << ", merged " << added->merged << ", kept " << added->alternatives
            << (added->alternatives == 1 ? " alternative" : " alternatives");
  if (added->replaced > 0) std::cout << ", replaced " << added->replaced << " at their places";
  std::size_t leftOut = 0;
  // The counts for all reasons are summed first; two reasons with counts 2 and 3 print "left out
  // 5" followed by each reason and its count.
  for (const auto& [why, count] : content->leftOut) leftOut += count;
  if (leftOut > 0) {
    std::cout << ", left out " << leftOut << " (";
    const char* separator = "";
    for (const auto& [why, count] : content->leftOut) {
      std::cout << separator << why << ": " << count;
      separator = ", ";
    }
    std::cout << ")";
  }
  std::cout << "\n";
  return 0;
}

int Export(const MemoryArgs& args) {
  // A damaged memory is still exported, as far as it reads.
  Result<std::unique_ptr<TranslationMemory>> memory =
      TranslationMemory::Open(args.memoryPath, TranslationMemory::Access::Read);
  if (!memory) return Failure(memory.error());
  Result<std::vector<MemoryEntry>> entries = (*memory)->entries();
  if (!entries) return Failure(entries.error());
  Result<TmxWritten> written = WriteTmx(args.tmxPath, *entries);
  if (!written) return Failure(written.error());
  std::cout << "exported " << written->entries;
  // The note is printed only when WriteTmx skipped some entries.
  if (written->leftOut > 0) std::cout << ", left out " << written->leftOut << " (a character XML cannot hold)";
  std::cout << "\n";
  return 0;
}
}  // namespace

int RunMemory(std::span<const std::string> args) {
  const std::optional<MemoryArgs> parsed = ParseMemoryArgs(args);
  if (!parsed) return UsageError("memory takes import FILE.tmx or export -o FILE.tmx, and --memory FILE");
  // Only "import" and "export" reach this point, because the parser rejects any other action.
  return parsed->action == "import" ? Import(*parsed) : Export(*parsed);
}
