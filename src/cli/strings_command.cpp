#include <filesystem>
#include <iostream>

#include "classfile/class_file.h"
#include "cli/commands.h"
#include "document/document.h"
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
  void add(std::string_view prefix, std::size_t position, int32_t utf8Index, std::u16string_view units) {
    out += prefix;
    out += std::to_string(position);
    out += '\t';
    out += std::to_string(utf8Index);
    out += '\t';
    AppendEscaped(out, Utf16ToUtf8(units));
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

// Every class of a jar or a folder, each line led by the class's path inside it. A class that does
// not load is told and the rest listed.
int ListGame(const std::string& path) {
  const Result<std::unique_ptr<Document>> opened = Document::Open(path);
  if (!opened) return Failure(opened.error());
  const Document& document = **opened;
  {
    Listing listing;
    for (const DocumentClass& part : document.classes()) {
      const std::string prefix = part.name + '\t';
      for (std::size_t i = 0; i < part.items.size(); ++i) {
        listing.add(prefix, i, part.items[i].record.index, part.items[i].text);
      }
    }
  }
  std::cout.flush();
  for (const OpenProblem& problem : document.problems()) {
    std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "\n";
  }
  return document.problems().empty() ? 0 : 1;
}
}  // namespace

int RunStrings(std::span<const std::string> args) {
  if (args.size() != 1) return UsageError("strings needs exactly one class file, folder or jar");
  std::error_code error;
  return std::filesystem::is_directory(args[0], error) || IsJarPath(args[0]) ? ListGame(args[0]) : ListClass(args[0]);
}
