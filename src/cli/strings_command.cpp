#include <filesystem>
#include <functional>
#include <iostream>

#include <nlohmann/json.hpp>

#include "classfile/class_file.h"
#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/document.h"
#include "document/literal_context.h"
#include "text/utf8.h"

namespace {
// One line per literal: what could break a line or a column is escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
}

// Written in chunks: a listing of tens of thousands of literals need not sit in memory whole.
class Listing {
public:
  Listing() { out.reserve(2 * chunk); }
  ~Listing() { flush(); }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  // The exact text, not its Windows-1251 form, so nothing is lost on the way to the terminal.
  void add(std::string_view prefix, std::size_t position, int32_t utf8Index, std::u16string_view units,
           std::string_view context = {}) {
    out += prefix;
    out += std::to_string(position);
    out += '\t';
    out += std::to_string(utf8Index);
    out += '\t';
    AppendEscaped(out, Utf16ToUtf8(units));
    out += context;
    out += '\n';
    if (out.size() >= chunk) flush();
  }

  void addRaw(std::string_view text) {
    out += text;
    if (out.size() >= chunk) flush();
  }

  void flush() {
    std::cout << out;
    std::cout.flush();
    out.clear();
  }

private:
  static constexpr std::size_t chunk = 1 << 16;
  std::string out;
};

int ListClass(const std::string& path) {
  const Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(path);
  if (!loaded) return Failure(loaded.error());
  Listing listing;
  std::size_t position = 0;
  (*loaded)->forEachLiteral([&](int32_t, int32_t utf8Index, std::u16string_view units) {
    listing.add({}, position++, utf8Index, units);
  });
  return 0;
}

// The kind and the uses of a literal, as two more columns.
std::string ContextColumns(const DocumentPart& part, const ClassUses& classUses, std::size_t position) {
  std::string columns = "\t";
  columns += KindName(KindOf(part, classUses, position));
  columns += '\t';
  const std::vector<std::string> uses = DescribeUses(classUses, position);
  for (std::size_t i = 0; i < uses.size(); ++i) {
    if (i > 0) columns += ", ";
    AppendEscaped(columns, uses[i]);
  }
  return columns;
}

// Tells the classes that did not load, once the listing is out; the exit code of the listing.
int TellProblems(const Result<std::unique_ptr<Document>>& opened) {
  if (!opened) return Failure(opened.error());
  TellRecovered(**opened);
  for (const OpenProblem& problem : (*opened)->problems()) {
    std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "\n";
  }
  return (*opened)->problems().empty() ? 0 : 1;
}

// Opens the document and hands each class to `list` as it is read, so that a game is listed in
// the memory of its largest class.
Result<std::unique_ptr<Document>> ListEachClass(const std::string& path, const std::string& language,
                                                const std::function<Status(const Document&, DocumentPart&)>& list) {
  OpenOptions options = kWithoutAnalysis;
  options.visit = list;
  options.language = language;
  return Document::Open(path, options);
}

// Every class of a jar or a folder, each line led by the class's path inside it; a lone class
// when its literals' context is asked for. A class that does not load is told and the rest listed.
int ListDocument(const std::string& path, const std::string& language, bool context) {
  Listing listing;
  const auto list = [&](const Document& document, DocumentPart& part) -> Status {
    std::string prefix;
    if (document.kind() != DocumentKind::Class) {
      AppendEscaped(prefix, part.name);
      prefix += '\t';
    }
    const Result<ClassUses> uses = context ? document.uses(part) : ClassUses{};
    if (!uses) return uses.error();
    for (std::size_t i = 0; i < part.units.size(); ++i) {
      listing.add(prefix, i, part.units[i].utf8Index, part.units[i].source,
                  context ? ContextColumns(part, *uses, i) : "");
    }
    return {};
  };
  const Result<std::unique_ptr<Document>> opened = ListEachClass(path, language, list);
  listing.flush();
  return TellProblems(opened);
}

// All that the lines tell of a literal, and its current translation.
nlohmann::json LiteralJson(const DocumentPart& part, const ClassUses& classUses, std::size_t position) {
  const TextUnit& unit = part.units[position];
  nlohmann::json uses = nlohmann::json::array();
  if (position < classUses.usage.literals.size()) {
    for (const LiteralUse& use : classUses.usage.literals[position].uses) {
      nlohmann::json described = {{"method", classUses.owner + "." + use.method},
                                   {"consumer", use.consumer ? nlohmann::json(use.consumer->qualifiedName()) : nlohmann::json()}};
      if (!use.pattern.empty()) described["pattern"] = Utf16ToUtf8(use.pattern);
      uses.push_back(std::move(described));
    }
  }
  return {{"position", position},
          {"utf8Index", unit.utf8Index},
          {"text", Utf16ToUtf8(unit.source)},
          {"kind", KindName(KindOf(part, classUses, position))},
          {"uses", std::move(uses)},
          {"translation", Utf16ToUtf8(unit.translation)},
          {"needsReview", unit.needsReview}};
}

// A lone surrogate has no UTF-8 form; it is shown as U+FFFD rather than ending the listing.
std::string Dumped(const nlohmann::json& value, int indent = -1) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One JSON document, {"classes": [{"path", "literals": [...]}, ...]}, written a literal at a time
// as the classes are read, laid out as a whole document dumped with an indent of two.
class JsonListing {
public:
  void startClass(const std::string& path) {
    out.addRaw(classes++ > 0 ? ",\n    {\n" : "{\n  \"classes\": [\n    {\n");
    out.addRaw("      \"path\": " + Dumped(path) + ",\n      \"literals\": [");
    literals = 0;
  }
  void addLiteral(const nlohmann::json& literal) {
    std::string text = literals++ > 0 ? ",\n" : "\n";
    text += kIndent;
    for (const char c : Dumped(literal, 2)) {
      text += c;
      if (c == '\n') text += kIndent;  // no text holds a raw line break: it is escaped
    }
    out.addRaw(text);
  }
  void endClass() { out.addRaw(literals > 0 ? "\n      ]\n    }" : "]\n    }"); }
  void finish() {
    out.addRaw(classes > 0 ? "\n  ]\n}\n" : "{\n  \"classes\": []\n}\n");
    out.flush();
  }

private:
  static constexpr std::string_view kIndent = "        ";
  Listing out;
  std::size_t classes = 0;
  std::size_t literals = 0;
};

int ListJson(const std::string& path, const std::string& language) {
  JsonListing listing;
  const auto list = [&listing](const Document& document, DocumentPart& part) -> Status {
    const Result<ClassUses> uses = document.uses(part);
    if (!uses) return uses.error();
    listing.startClass(part.name);
    for (std::size_t i = 0; i < part.units.size(); ++i) listing.addLiteral(LiteralJson(part, *uses, i));
    listing.endClass();
    return {};
  };
  const Result<std::unique_ptr<Document>> opened = ListEachClass(path, language, list);
  if (!opened) return Failure(opened.error());
  listing.finish();
  return TellProblems(opened);
}
}  // namespace

int RunStrings(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  bool context = false, json = false;
  std::vector<std::string> paths;
  for (const std::string& arg : taken->rest) {
    if (arg == "--context") {
      context = true;
    } else if (arg == "--json") {
      json = true;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 1) return UsageError("strings needs exactly one class file, folder or jar");
  if (json && context) return UsageError("strings takes --context or --json, not both");
  const std::string& path = paths.front();
  std::error_code error;
  const bool game = std::filesystem::is_directory(path, error) || IsJarPath(path);
  if (json) return ListJson(path, taken->language);
  return game || context ? ListDocument(path, taken->language, context) : ListClass(path);
}
