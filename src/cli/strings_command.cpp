#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "classfile/class_file.h"
#include "cli/commands.h"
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
  ~Listing() { std::cout << out; }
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
    if (out.size() >= chunk) {
      std::cout << out;
      out.clear();
    }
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
std::string ContextColumns(const DocumentClass& part, const ClassUses& classUses, std::size_t position) {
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

// Every class of a jar or a folder, each line led by the class's path inside it; a lone class
// when its literals' context is asked for. A class that does not load is told and the rest listed.
int ListDocument(const std::string& path, bool context) {
  const Result<std::unique_ptr<Document>> opened = Document::Open(path, kWithoutAnalysis);
  if (!opened) return Failure(opened.error());
  const Document& document = **opened;
  TellRecovered(document);
  {
    Listing listing;
    for (const DocumentClass& part : document.classes()) {
      const std::string prefix = document.kind() == DocumentKind::Class ? "" : part.name + '\t';
      const Result<ClassUses> uses = context ? document.uses(part) : ClassUses{};
      if (!uses) return Failure(uses.error());
      for (std::size_t i = 0; i < part.items.size(); ++i) {
        listing.add(prefix, i, part.items[i].record.index, part.items[i].text, context ? ContextColumns(part, *uses, i) : "");
      }
    }
  }
  std::cout.flush();
  for (const OpenProblem& problem : document.problems()) {
    std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "\n";
  }
  return document.problems().empty() ? 0 : 1;
}

// One JSON document for the whole listing: each class's path and, for each literal, all that the
// lines tell and its current translation.
nlohmann::json LiteralJson(const DocumentClass& part, const ClassUses& classUses, std::size_t position) {
  const StringItem& item = part.items[position];
  nlohmann::json uses = nlohmann::json::array();
  if (position < classUses.usage.literals.size()) {
    for (const LiteralUse& use : classUses.usage.literals[position].uses) {
      uses.push_back({{"method", classUses.owner + "." + use.method},
                      {"consumer", use.consumer ? nlohmann::json(use.consumer->qualifiedName()) : nlohmann::json()}});
    }
  }
  return {{"position", position},
          {"utf8Index", item.record.index},
          {"text", Utf16ToUtf8(item.text)},
          {"kind", KindName(KindOf(part, classUses, position))},
          {"uses", std::move(uses)},
          {"translation", Utf16ToUtf8(item.record.translation)}};
}

int ListJson(const std::string& path) {
  const Result<std::unique_ptr<Document>> opened = Document::Open(path, kWithoutAnalysis);
  if (!opened) return Failure(opened.error());
  const Document& document = **opened;
  TellRecovered(document);
  nlohmann::json classes = nlohmann::json::array();
  for (const DocumentClass& part : document.classes()) {
    nlohmann::json literals = nlohmann::json::array();
    const Result<ClassUses> uses = document.uses(part);
    if (!uses) return Failure(uses.error());
    for (std::size_t i = 0; i < part.items.size(); ++i) literals.push_back(LiteralJson(part, *uses, i));
    classes.push_back({{"path", part.name}, {"literals", std::move(literals)}});
  }
  // A lone surrogate has no UTF-8 form; it is shown as U+FFFD rather than ending the listing.
  std::cout << nlohmann::json{{"classes", std::move(classes)}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
  std::cout.flush();
  for (const OpenProblem& problem : document.problems()) {
    std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "\n";
  }
  return document.problems().empty() ? 0 : 1;
}
}  // namespace

int RunStrings(std::span<const std::string> args) {
  bool context = false, json = false;
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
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
  if (json) return ListJson(path);
  return game || context ? ListDocument(path, context) : ListClass(path);
}
