#include "analysis/literal_usage.h"

#include <algorithm>
#include <map>

#include "analysis/bytecode.h"
#include "analysis/value_trace.h"
#include "classfile/class_file.h"

namespace {
constexpr uint8_t ANewArray = 0xbd;

const CodeAttrInfo* CodeOf(const MethodInfo& method) {
  for (const auto& attribute : method.attributes) {
    if (attribute->getName() == attribute_names::Code) return static_cast<const CodeAttrInfo*>(attribute.get());
  }
  return nullptr;
}

bool IsLdc(uint8_t opcode) { return opcode == opcodes::Ldc || opcode == opcodes::LdcW; }
bool IsFieldRead(uint8_t opcode) { return opcode == opcodes::GetStatic || opcode == opcodes::GetField; }

std::optional<Call> CallOf(const std::optional<TraceOutcome::Consumer>& consumer) {
  if (!consumer) return std::nullopt;
  return Call{consumer->member->ref, consumer->argument};
}

// A method's code, decoded when first needed: most methods load no constant, and their code is
// read only when a literal went into a field they might read back.
struct DecodedMethod {
  enum class State : uint8_t { Pending, Decoded, Undecodable };

  std::string name;
  std::string descriptor;
  std::span<const uint8_t> bytes;
  std::vector<Instruction> code;
  State state = State::Pending;
};

// Without an ldc, ldc_w or invokedynamic byte anywhere, code loads no literal.
bool MayLoadConstants(std::span<const uint8_t> code) {
  return std::any_of(code.begin(), code.end(), [](uint8_t byte) {
    return byte == opcodes::Ldc || byte == opcodes::LdcW || byte == opcodes::InvokeDynamic;
  });
}

// Which kinds a literal's uses have shown.
struct SeenKinds {
  bool text = false;
  bool technical = false;

  void mark(Kind kind) {
    text = text || kind == Kind::Text;
    technical = technical || kind == Kind::Technical;
  }
};

// Any technical use decides: left untranslated, a shown text only looks unfinished, while a
// translated resource name, key or class name breaks the game. A call says more than the shape, so
// the shape counts only for literals that no call shows.
Kind KindFrom(SeenKinds seen, TextShape shape) {
  if (seen.technical) return Kind::Technical;
  if (seen.text) return Kind::Text;
  return shape == TextShape::Plain ? Kind::Unknown : Kind::Technical;
}

// Finds the uses of the listed literals: first where code loads them, noting which fields they go
// into (themselves or as elements of an array); then where code reads those fields back.
class ClassScan {
public:
  // Without `keepUses`, a use only marks its literal with its kind.
  ClassScan(const ClassFile& cls, LiteralUsage& usage, std::vector<int> positions, bool keepUses)
      : cls(cls), usage(usage), positions(std::move(positions)), keepUses(keepUses), seen(usage.literals.size()),
        members(*cls.pool), rules(cls), bootstraps(ReadBootstrapMethods(cls)) {
    for (const MethodInfo& method : cls.methods) {
      const CodeAttrInfo* code = CodeOf(method);
      if (!code) continue;
      // Names only the uses kept tell.
      const auto text = [&](uint16_t index) { return keepUses ? PoolText(*cls.pool, index).value_or("") : ""; };
      methods.push_back({text(method.nameIndex), text(method.descriptorIndex), code->code, {}});
    }
  }

  void run() {
    for (DecodedMethod& method : methods) {
      if (MayLoadConstants(method.bytes) && decoded(method)) scanLoads(method);
    }
    if (!held.empty()) {
      for (DecodedMethod& method : methods) {
        if (decoded(method)) scanFieldReads(method);
      }
    }
    for (std::size_t i = 0; i < usage.literals.size(); ++i) {
      usage.literals[i].kind = KindFrom(seen[i], usage.literals[i].shape);
    }
  }

private:
  // Whether the method's code decodes; a method whose code does not is passed over.
  static bool decoded(DecodedMethod& method) {
    if (method.state == DecodedMethod::State::Pending) {
      std::optional<std::vector<Instruction>> code = DecodeCode(method.bytes);
      method.state = code ? DecodedMethod::State::Decoded : DecodedMethod::State::Undecodable;
      if (code) method.code = std::move(*code);
    }
    return method.state == DecodedMethod::State::Decoded;
  }

  // The list position of the String entry at `index`, or -1.
  int listed(int64_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < positions.size() ? positions[static_cast<std::size_t>(index)]
                                                                           : -1;
  }

  ValueTracer tracer(const DecodedMethod& method) {
    return ValueTracer(*cls.pool, members, rules, bootstraps, method.code);
  }

  // Arrays are followed only for the literals this method loads into them: a method that loads
  // none has no array worth following, which spares a walk for each of its field reads.
  void scanLoads(const DecodedMethod& method) {
    const ValueTracer trace = tracer(method);
    const bool loadsLiterals = std::any_of(method.code.begin(), method.code.end(), [&](const Instruction& instruction) {
      return IsLdc(instruction.opcode) && listed(instruction.index) >= 0;
    });
    for (std::size_t at = 0; at < method.code.size(); ++at) {
      const Instruction& instruction = method.code[at];
      if (IsLdc(instruction.opcode)) {
        const int position = listed(instruction.index);
        if (position >= 0) add(method, position, instruction.pc, trace.follow(at + 1));
      } else if (instruction.opcode == opcodes::InvokeDynamic) {
        scanBootstrapArguments(method, trace, at);
      } else if (!loadsLiterals) {
        continue;
      } else if (instruction.opcode == ANewArray) {
        const TraceOutcome outcome = trace.follow(at + 1);
        if (outcome.storedIn) holdElements(method, outcome.storedIn->ref, outcome);
      } else if (IsFieldRead(instruction.opcode)) {
        const PoolMember* field = members.at(instruction.index);
        if (field) holdElements(method, field->ref, trace.follow(at + 1));
      }
    }
  }

  void scanFieldReads(const DecodedMethod& method) {
    const ValueTracer trace = tracer(method);
    for (std::size_t at = 0; at < method.code.size(); ++at) {
      const Instruction& instruction = method.code[at];
      if (!IsFieldRead(instruction.opcode)) continue;
      const PoolMember* field = members.at(instruction.index);
      const auto holding = field ? held.find(field->ref.qualifiedName()) : held.end();
      if (holding == held.end()) continue;
      const TraceOutcome outcome = trace.follow(at + 1);
      if (!outcome.consumer) continue;
      const Kind kind = kindOf(outcome.consumer);
      for (const int position : holding->second) {
        record(position, kind, [&] {
          return LiteralUse{method.name, method.descriptor, instruction.pc, CallOf(outcome.consumer), true, kind,
                            holding->first};
        });
      }
    }
  }

  // Concatenation recipes and other static arguments of the call site's bootstrap method.
  void scanBootstrapArguments(const DecodedMethod& method, const ValueTracer& trace, std::size_t at) {
    const std::optional<DynamicCallSite> site = ResolveDynamicCallSite(*cls.pool, method.code[at].index);
    if (!site || site->bootstrapIndex >= bootstraps.size()) return;
    const std::vector<uint16_t>& arguments = bootstraps[site->bootstrapIndex].arguments;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
      const int position = listed(arguments[k]);
      if (position < 0) continue;
      add(method, position, method.code[at].pc, trace.followBootstrapArgument(at, static_cast<int>(k)));
    }
  }

  // The literals that `outcome` saw stored into an array held by `field`.
  void holdElements(const DecodedMethod& method, const MemberRef& field, const TraceOutcome& outcome) {
    for (const std::size_t origin : outcome.arrayElements) hold(field, listed(method.code[origin].index));
  }

  void hold(const MemberRef& field, int position) {
    if (position < 0) return;
    std::vector<int>& positions = held[field.qualifiedName()];
    if (std::find(positions.begin(), positions.end(), position) == positions.end()) positions.push_back(position);
  }

  void add(const DecodedMethod& method, int position, uint32_t pc, const TraceOutcome& outcome) {
    if (outcome.storedIn) hold(outcome.storedIn->ref, position);
    const Kind kind = kindOf(outcome.consumer);
    record(position, kind, [&] {
      return LiteralUse{method.name, method.descriptor, pc, CallOf(outcome.consumer), outcome.indirect, kind, {}};
    });
  }

  // `use` makes the use only when it is kept.
  template <class MakeUse>
  void record(int position, Kind kind, MakeUse use) {
    const auto at = static_cast<std::size_t>(position);
    seen[at].mark(kind);
    if (keepUses) usage.literals[at].uses.push_back(use());
  }

  Kind kindOf(const std::optional<TraceOutcome::Consumer>& call) const {
    const CallRule* rule = call ? rules.find(*call->member, call->argument) : nullptr;
    if (!rule || rule->role == Role::Carries) return Kind::Unknown;
    return rule->role == Role::Text ? Kind::Text : Kind::Technical;
  }

  const ClassFile& cls;
  LiteralUsage& usage;
  const std::vector<int> positions;
  const bool keepUses;
  std::vector<SeenKinds> seen;  // per literal
  PoolMembers members;
  const RuleLookup rules;
  const std::vector<BootstrapMethod> bootstraps;
  std::vector<DecodedMethod> methods;
  // The literals each field ("owner.name") holds, itself or in an array.
  std::map<std::string, std::vector<int>> held;
};
}  // namespace

const LiteralAnalysis* LiteralUsage::find(int32_t stringIndex) const {
  const auto found = std::find_if(literals.begin(), literals.end(),
                                  [&](const LiteralAnalysis& literal) { return literal.stringIndex == stringIndex; });
  return found == literals.end() ? nullptr : &*found;
}

Kind DecideKind(const std::vector<LiteralUse>& uses, TextShape shape) {
  SeenKinds seen;
  for (const LiteralUse& use : uses) seen.mark(use.kind);
  return KindFrom(seen, shape);
}

namespace {
// `literals` are the class's own, as collectStrings lists them.
LiteralUsage Analyse(const ClassFile& cls, std::span<const ListedLiteral> literals, bool keepUses) {
  LiteralUsage usage;
  usage.literals.reserve(literals.size());
  std::vector<int> positions(static_cast<std::size_t>(std::max(cls.pool->getCount(), 0)), -1);
  for (const ListedLiteral& literal : literals) {
    positions.at(static_cast<std::size_t>(literal.stringIndex)) = static_cast<int>(usage.literals.size());
    usage.literals.push_back({literal.stringIndex, ShapeOf(literal.text), {}, Kind::Unknown});
  }
  ClassScan(cls, usage, std::move(positions), keepUses).run();
  return usage;
}

std::vector<ListedLiteral> Listed(const ItemList& items) {
  std::vector<ListedLiteral> literals;
  literals.reserve(items.size());
  for (const StringItem& item : items) literals.push_back({item.record.stringIndex, item.text});
  return literals;
}
}  // namespace

LiteralUsage AnalyseClass(const ClassFile& cls) {
  ItemList items;
  cls.collectStrings(items);
  return Analyse(cls, Listed(items), true);
}

LiteralUsage AnalyseLiterals(const ClassFile& cls, std::span<const ListedLiteral> literals) {
  return Analyse(cls, literals, true);
}

LiteralUsage ClassifyLiterals(const ClassFile& cls, const ItemList& items) { return Analyse(cls, Listed(items), false); }
