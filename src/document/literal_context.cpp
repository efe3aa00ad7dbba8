/*
 * Turns a class's analysed literal uses into what the user reads: the class's dotted name, one
 * line per use of a literal, and the kind a unit shows. DescribeUses and KindOf share one index, a
 * position in both the part's units and the uses' literal list, and each checks that it is in
 * range.
 */
#include "document/literal_context.h"

#include <algorithm>

#include "analysis/member_refs.h"
#include "classfile/class_file.h"
#include "text/utf8.h"

std::string OwnClassName(const ClassFile& cls) {
  const auto* entry = cls.pool->getEntryAs<ClassCpInfo>(cls.thisClass, tags::Class);
  // A missing Class entry or name text gives an empty name rather than a failure.
  std::string name = entry ? PoolText(*cls.pool, entry->nameIndex()).value_or("") : "";
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

std::vector<std::string> DescribeUses(const ClassUses& uses, std::size_t position) {
  std::vector<std::string> described;
  if (position >= uses.usage.literals.size()) return described;
  for (const LiteralUse& use : uses.usage.literals[position].uses) {
    std::string line = uses.owner + "." + use.method;
    // A font map use outranks a consumer call; a use with neither stays "a.B.run".
    if (use.fontMap) {
      line += " \u2192 font map";
    } else if (use.consumer) {
      line += " \u2192 " + use.consumer->qualifiedName();
    }
    if (!use.pattern.empty()) line += " in \u201c" + Utf16ToUtf8(use.pattern) + "\u201d";
    described.push_back(std::move(line));
  }
  return described;
}

Kind KindOf(const DocumentPart& part, const ClassUses& uses, std::size_t position) {
  if (position >= part.units.size()) return Kind::Unknown;
  const TextUnit& unit = part.units[position];
  if (part.analysed) return unit.kind();  // as the window shows it
  const std::vector<LiteralAnalysis>& found = uses.usage.literals;
  // The user's kind wins, then the analysis's kind at the same position, else Unknown when the
  // uses list is shorter than the units.
  return unit.kindGiven.value_or(position < found.size() ? found[position].kind : Kind::Unknown);
}
