#include <algorithm>
#include <iostream>

#include "classfile/class_file.h"
#include "classfile/string_literals.h"
#include "cli/commands.h"
#include "sidefile/side_file.h"
#include "text/utf8.h"

namespace {
struct ApplyArgs {
  std::string classPath;
  std::string sideFilePath;
  std::string outPath;
  bool ignoreUnknownKeys = false;
};

std::optional<ApplyArgs> ParseApplyArgs(std::span<const std::string> args) {
  ApplyArgs parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && parsed.outPath.empty()) {
      parsed.outPath = args[++i];
    } else if (args[i] == "-o") {
      return std::nullopt;
    } else if (args[i] == "--ignore-unknown-keys") {
      parsed.ignoreUnknownKeys = true;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (parsed.outPath.empty() || positional.empty() || positional.size() > 2) return std::nullopt;
  parsed.classPath = positional[0];
  parsed.sideFilePath = positional.size() == 2 ? positional[1] : SideFilePath(parsed.classPath);
  return parsed;
}

std::string WhyUnusable(const UnusableKey& key, std::size_t literals) {
  switch (key.reason) {
    case UnusableKey::Reason::NotAPosition: return "is not a list position";
    case UnusableKey::Reason::BeyondTheList: return "is beyond the class's " + std::to_string(literals) + " literals";
    case UnusableKey::Reason::Repeated: return "repeats an earlier key";
    case UnusableKey::Reason::NotUtf8: return "has a value that is not valid UTF-8";
  }
  return {};
}

// Tells what of the side file cannot be applied; false when nothing may be written.
bool CheckSideFile(const ApplyArgs& args, const SideFileLoad& load, std::size_t literals) {
  const std::string& path = args.sideFilePath;
  if (load.encoding != SideFileEncoding::Windows1251) {
    std::cout << "read side file " << path << " as UTF-8"
              << (load.encoding == SideFileEncoding::Utf8WithBom ? " (with byte order mark)" : "") << "\n";
  }
  if (!load.dataSection) {
    std::cerr << "verdalune-cli: " << path << " has no [data] section; nothing written\n";
    return false;
  }
  for (const UnusableKey& key : load.unusableKeys) {
    std::cerr << path << ":" << key.line << ": key \"" << Utf16ToUtf8(key.key) << "\" " << WhyUnusable(key, literals) << "\n";
  }
  if (load.unusableKeyCount > load.unusableKeys.size()) {
    std::cerr << path << ": " << load.unusableKeyCount - load.unusableKeys.size() << " more unusable keys\n";
  }
  if (load.unusableKeyCount > 0 && !args.ignoreUnknownKeys) {
    std::cerr << "verdalune-cli: " << load.unusableKeyCount << " keys of " << path
              << " give no translation; nothing written (--ignore-unknown-keys applies the rest)\n";
    return false;
  }
  if (load.usedKeys == 0) {
    std::cerr << "verdalune-cli: " << path << " has no key for a literal of the class; nothing written\n";
    return false;
  }
  return true;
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
  const Result<SideFileLoad> load = ReadTranslations(parsed->sideFilePath, items);
  if (!load) {
    std::cerr << "verdalune-cli: cannot read the side file: " << load.error().describe() << "\n";
    return 1;
  }
  if (!CheckSideFile(*parsed, *load, items.size())) return 1;
  const auto applied = std::count_if(items.begin(), items.end(),
                                     [](const StringItem& item) { return !item.record.translation.empty(); });
  if (const Status saved = SaveTranslatedClass(cls, items, parsed->outPath); !saved) return Failure(saved.error());
  std::cout << "applied " << applied << " translations to " << parsed->outPath << "\n";
  return 0;
}
