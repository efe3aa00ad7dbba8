#include <iostream>

#include "classfile/class_file.h"
#include "cli/commands.h"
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
}  // namespace

int RunStrings(std::span<const std::string> args) {
  if (args.size() != 1) return UsageError("strings needs exactly one class file");
  const Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(args[0]);
  if (!loaded) return Failure(loaded.error());
  const std::unique_ptr<ClassFile>& cls = *loaded;
  // Written in chunks: a listing of tens of thousands of literals need not sit in memory whole.
  constexpr std::size_t chunk = 1 << 16;
  std::string out;
  out.reserve(2 * chunk);
  std::size_t position = 0;
  // The exact text, not its Windows-1251 form, so nothing is lost on the way to the terminal.
  cls->forEachLiteral([&](int32_t, int32_t utf8Index, std::u16string_view units) {
    out += std::to_string(position++);
    out += '\t';
    out += std::to_string(utf8Index);
    out += '\t';
    AppendEscaped(out, Utf16ToUtf8(units));
    out += '\n';
    if (out.size() >= chunk) {
      std::cout << out;
      out.clear();
    }
  });
  std::cout << out;
  return 0;
}
