#include "analysis/literal_usage.h"

#include <algorithm>

#include "analysis/bytecode.h"
#include "analysis/value_trace.h"
#include "classfile/class_file.h"

namespace {
const CodeAttrInfo* CodeOf(const MethodInfo& method) {
  for (const auto& attribute : method.attributes) {
    if (attribute->getName() == attribute_names::Code) return static_cast<const CodeAttrInfo*>(attribute.get());
  }
  return nullptr;
}

Kind KindOfCall(const std::optional<Call>& call) {
  if (!call) return Kind::Unknown;
  const CallRule* rule = FindCallRule(call->owner, call->name, call->argument);
  if (!rule || rule->role == Role::Carries) return Kind::Unknown;
  return rule->role == Role::Text ? Kind::Text : Kind::Technical;
}

// Finds the uses of the listed literals in one method.
class MethodScan {
public:
  MethodScan(const ClassFile& cls, std::span<const BootstrapMethod> bootstraps, const std::vector<int>& positions,
             LiteralUsage& usage)
      : cls(cls), bootstraps(bootstraps), positions(positions), usage(usage) {}

  void scan(const MethodInfo& method) {
    const CodeAttrInfo* code = CodeOf(method);
    const std::optional<std::vector<Instruction>> instructions = code ? DecodeCode(code->code) : std::nullopt;
    if (!instructions) return;
    name = PoolText(*cls.pool, method.nameIndex).value_or("");
    descriptor = PoolText(*cls.pool, method.descriptorIndex).value_or("");
    const ValueTracer tracer(*cls.pool, bootstraps, *instructions);
    for (std::size_t at = 0; at < instructions->size(); ++at) {
      const Instruction& instruction = (*instructions)[at];
      if (instruction.opcode == opcodes::Ldc || instruction.opcode == opcodes::LdcW) {
        const int position = listed(instruction.index);
        if (position >= 0) add(position, instruction.pc, tracer.follow(at + 1));
      } else if (instruction.opcode == opcodes::InvokeDynamic) {
        scanBootstrapArguments(tracer, *instructions, at);
      }
    }
  }

private:
  // The list position of the String entry at `index`, or -1.
  int listed(int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < positions.size() ? positions[static_cast<std::size_t>(index)]
                                                                           : -1;
  }

  // Concatenation recipes and other static arguments of the call site's bootstrap method.
  void scanBootstrapArguments(const ValueTracer& tracer, std::span<const Instruction> instructions, std::size_t at) {
    const std::optional<DynamicCallSite> site = ResolveDynamicCallSite(*cls.pool, instructions[at].index);
    if (!site || site->bootstrapIndex >= bootstraps.size()) return;
    const std::vector<uint16_t>& arguments = bootstraps[site->bootstrapIndex].arguments;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
      const int position = listed(arguments[k]);
      if (position >= 0) add(position, instructions[at].pc, tracer.followBootstrapArgument(at, static_cast<int>(k)));
    }
  }

  void add(int position, uint32_t pc, TraceOutcome outcome) {
    const Kind kind = KindOfCall(outcome.consumer);
    usage.literals[static_cast<std::size_t>(position)].uses.push_back(
        {name, descriptor, pc, std::move(outcome.consumer), outcome.indirect, kind});
  }

  const ClassFile& cls;
  std::span<const BootstrapMethod> bootstraps;
  const std::vector<int>& positions;
  LiteralUsage& usage;
  std::string name;
  std::string descriptor;
};
}  // namespace

const LiteralAnalysis* LiteralUsage::find(int32_t stringIndex) const {
  const auto found = std::find_if(literals.begin(), literals.end(),
                                  [&](const LiteralAnalysis& literal) { return literal.stringIndex == stringIndex; });
  return found == literals.end() ? nullptr : &*found;
}

// Any technical use decides: left untranslated, a shown text only looks unfinished, while a
// translated resource name, key or class name breaks the game. A call says more than the shape, so
// the shape counts only for literals that no call shows.
Kind DecideKind(const std::vector<LiteralUse>& uses, TextShape shape) {
  const auto any = [&](Kind kind) {
    return std::any_of(uses.begin(), uses.end(), [&](const LiteralUse& use) { return use.kind == kind; });
  };
  if (any(Kind::Technical)) return Kind::Technical;
  if (any(Kind::Text)) return Kind::Text;
  return shape == TextShape::Plain ? Kind::Unknown : Kind::Technical;
}

LiteralUsage AnalyseClass(const ClassFile& cls) {
  LiteralUsage usage;
  std::vector<int> positions(static_cast<std::size_t>(std::max(cls.pool->getCount(), 0)), -1);
  cls.forEachLiteral([&](int32_t stringIndex, int32_t, std::u16string_view units) {
    positions[static_cast<std::size_t>(stringIndex)] = static_cast<int>(usage.literals.size());
    usage.literals.push_back({stringIndex, ShapeOf(units), {}, Kind::Unknown});
  });
  const std::vector<BootstrapMethod> bootstraps = ReadBootstrapMethods(cls);
  MethodScan scan(cls, bootstraps, positions, usage);
  for (const MethodInfo& method : cls.methods) scan.scan(method);
  for (LiteralAnalysis& literal : usage.literals) literal.kind = DecideKind(literal.uses, literal.shape);
  return usage;
}
