#include <algorithm>
#include <iostream>

#include "classfile/class_file.h"
#include "classfile/string_literals.h"
#include "cli/commands.h"
#include "sidefile/side_file.h"

namespace {
struct ApplyArgs {
  std::string classPath;
  std::string sideFilePath;
  std::string outPath;
};

std::optional<ApplyArgs> ParseApplyArgs(std::span<const std::string> args) {
  ApplyArgs parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && parsed.outPath.empty()) {
      parsed.outPath = args[++i];
    } else if (args[i] == "-o") {
      return std::nullopt;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (parsed.outPath.empty() || positional.empty() || positional.size() > 2) return std::nullopt;
  parsed.classPath = positional[0];
  parsed.sideFilePath = positional.size() == 2 ? positional[1] : SideFilePath(parsed.classPath);
  return parsed;
}
}  // namespace

int RunApply(std::span<const std::string> args) {
  const std::optional<ApplyArgs> parsed = ParseApplyArgs(args);
  if (!parsed) return UsageError("apply needs a class file, an optional side file and -o OUT");
  const Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(parsed->classPath);
  if (!loaded) return Failure(loaded.error());
  ClassFile& cls = **loaded;
  ItemList items;
  cls.collectStrings(items);
  if (!ReadTranslations(parsed->sideFilePath, items)) {
    std::cerr << "verdalune-cli: cannot read the side file " << parsed->sideFilePath << "\n";
    return 1;
  }
  const auto applied = std::count_if(items.begin(), items.end(),
                                     [](const StringItem& item) { return !item.record.translation.empty(); });
  if (const Status saved = SaveTranslatedClass(cls, items, parsed->outPath); !saved) return Failure(saved.error());
  std::cout << "applied " << applied << " translations to " << parsed->outPath << "\n";
  return 0;
}
