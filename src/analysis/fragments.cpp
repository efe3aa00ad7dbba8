/*
 * Recovers the text template a literal belongs to. AssembledPattern walks back from the literal's
 * load to the `new` of a StringBuffer or StringBuilder. It then walks forward through that
 * buffer's constructor and appends up to toString, writing named String constants as their text
 * and every other argument as "{n}". RecipePattern turns the U+0001 marks of an invokedynamic
 * concatenation recipe into "{n}" in the same way.
 */
#include "analysis/fragments.h"

#include <algorithm>

#include "classfile/constant_pool.h"

namespace {
constexpr uint8_t New = 0xbb;
// A chain is a few pieces long; the bounds keep a forged method from costing its length squared.
constexpr std::size_t MaxBack = 64, MaxChain = 256;
constexpr std::u16string_view Argument = u"{n}";

bool IsBuffer(std::string_view owner) { return owner == "java.lang.StringBuffer" || owner == "java.lang.StringBuilder"; }

// The buffer class a `new` creates, dotted.
std::optional<std::string> CreatedClass(const ConstantPool& pool, const Instruction& instruction) {
  if (instruction.opcode != New) return std::nullopt;
  const auto* entry = pool.getEntryAs<ClassCpInfo>(instruction.index, tags::Class);
  std::optional<std::string> name = entry ? PoolText(pool, entry->nameIndex()) : std::nullopt;
  if (!name) return std::nullopt;
  std::replace(name->begin(), name->end(), '/', '.');
  return name;
}
}  // namespace

std::optional<std::u16string> AssembledPattern(
    std::span<const Instruction> code, std::size_t literal, PoolMembers& members, const ConstantPool& pool,
    const std::function<std::optional<std::u16string_view>(const Instruction&)>& textOf) {
  std::size_t start = literal;
  std::optional<std::string> buffer;
  // Looks back at most 64 instructions, and the nearest `new` decides: any class but the two
  // buffers ends the search with nothing.
  while (start > 0 && literal - start < MaxBack && !buffer) {
    buffer = CreatedClass(pool, code[--start]);
    if (buffer && !IsBuffer(*buffer)) return std::nullopt;
  }
  if (!buffer) return std::nullopt;
  std::u16string pattern;
  bool holdsLiteral = false;
  int pieces = 0;
  for (std::size_t at = start + 1; at < code.size() && at - start < MaxChain; ++at) {
    const Instruction& instruction = code[at];
    // A second `new` of the same buffer class gives up, since its calls could not be told apart
    // from this chain's.
    if (CreatedClass(pool, instruction) == buffer) return std::nullopt;  // a chain within the chain
    // Calls on other owners are skipped, so an argument built by other calls does not end the
    // chain.
    if (instruction.opcode < opcodes::InvokeVirtual || instruction.opcode > opcodes::InvokeInterface) continue;
    const PoolMember* member = members.at(instruction.index);
    if (!member || member->ref.owner != *buffer) continue;
    const std::string& name = member->ref.name;
    // Needs at least two pieces: new, ldc "Gold ", append(String), iload, append(I), toString
    // gives "Gold {n}".
    if (name == "toString") return holdsLiteral && pieces > 1 ? std::optional(pattern) : std::nullopt;
    if (name != "append" && name != "<init>") return std::nullopt;
    // The no-argument constructor adds no piece.
    if (member->ref.descriptor == "()V") continue;
    // The argument is taken from the instruction just before the call. A String append whose
    // argument textOf cannot name, and any non-String append, becomes "{n}".
    const Instruction& argument = code[at - 1];
    const std::optional<std::u16string_view> text =
        member->ref.descriptor.starts_with("(Ljava/lang/String;)") ? textOf(argument) : std::nullopt;
    pattern += text ? *text : Argument;
    // The chain counts only if the literal itself is one of its pieces.
    holdsLiteral = holdsLiteral || at - 1 == literal;
    ++pieces;
  }
  // Reaching the end of the code or the 256-instruction bound before toString gives nothing.
  return std::nullopt;
}

std::optional<std::u16string> RecipePattern(std::u16string_view recipe) {
  if (recipe.find(u'\u0001') == std::u16string_view::npos) return std::nullopt;
  std::u16string pattern;
  for (const char16_t c : recipe) {
    if (c == u'\u0001') {
      pattern += Argument;
    } else {
      pattern += c;
    }
  }
  return pattern;
}
