#include <iostream>

#include "classfile/class_file.h"
#include "cli/commands.h"
#include "text/modified_utf8.h"

namespace {
// One line per literal: what could break a line or a column is escaped.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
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
  return out;
}
}  // namespace

int RunStrings(std::span<const std::string> args) {
  if (args.size() != 1) return UsageError("strings needs exactly one class file");
  const std::unique_ptr<ClassFile> cls = LoadClassFile(args[0]);
  if (!cls) return 1;
  ItemList items;
  cls->collectStrings(items);
  std::string out;
  for (std::size_t position = 0; position < items.size(); ++position) {
    const int32_t index = items[position].record.index;
    // The exact text, not its Windows-1251 form, so nothing is lost on the way to the terminal.
    const std::u16string units = cls->pool->getUtf8(index)->getUnits().value_or(u"");
    out += std::to_string(position) + '\t' + std::to_string(index) + '\t' + Escape(Utf16ToUtf8(units)) + '\n';
  }
  std::cout << out;
  return 0;
}
