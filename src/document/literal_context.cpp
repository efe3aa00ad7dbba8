#include "document/literal_context.h"

#include <algorithm>

#include "analysis/member_refs.h"
#include "classfile/class_file.h"

std::string OwnClassName(const ClassFile& cls) {
  const auto* entry = cls.pool->getEntryAs<ClassCpInfo>(cls.thisClass, tags::Class);
  std::string name = entry ? PoolText(*cls.pool, entry->nameIndex()).value_or("") : "";
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

std::vector<std::string> DescribeUses(const ClassUses& uses, std::size_t position) {
  std::vector<std::string> described;
  if (position >= uses.usage.literals.size()) return described;
  for (const LiteralUse& use : uses.usage.literals[position].uses) {
    std::string line = uses.owner + "." + use.method;
    if (use.consumer) line += " \u2192 " + use.consumer->qualifiedName();
    described.push_back(std::move(line));
  }
  return described;
}

Kind KindOf(const DocumentClass& part, std::size_t position) {
  return KindOverride(part, position).value_or(FoundKind(part, position));
}

Kind KindOf(const DocumentClass& part, const ClassUses& uses, std::size_t position) {
  if (!part.usage.literals.empty()) return KindOf(part, position);  // as the window shows it
  const std::vector<LiteralAnalysis>& found = uses.usage.literals;
  return KindOverride(part, position).value_or(position < found.size() ? found[position].kind : Kind::Unknown);
}

Kind FoundKind(const DocumentClass& part, std::size_t position) {
  return position < part.usage.literals.size() ? part.usage.literals[position].kind : Kind::Unknown;
}

std::optional<Kind> KindOverride(const DocumentClass& part, std::size_t position) {
  return position < part.kindOverrides.size() ? part.kindOverrides[position] : std::nullopt;
}

void SetKindOverride(DocumentClass& part, std::size_t position, std::optional<Kind> kind) {
  if (position >= part.items.size()) return;
  if (part.kindOverrides.size() < part.items.size()) part.kindOverrides.resize(part.items.size());
  part.kindOverrides[position] = kind;
}
