#include "analysis/value_trace.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "analysis/descriptors.h"
#include "classfile/class_file.h"

namespace {
// Consumers sit within a few dozen instructions of the literal; the cap keeps a forged method of
// thousands of literals from costing the square of its length.
constexpr int MaxSteps = 1000;

// The top of the operand stack, as far as the walk has seen it: which slots hold the value.
// Slots below those seen never hold it.
class SlotStack {
public:
  // A slot, the instruction that pushed a constant into it, and the local variable it was loaded
  // from.
  struct Slot {
    bool holds = false;
    int64_t origin = -1;
    int32_t local = -1;
  };

  // A walk seldom sees more slots than this: one allocation for the whole walk.
  SlotStack() { slots.reserve(16); }

  void push(bool holds, int count = 1) { push(Slot{holds, -1, -1}, count); }
  void push(Slot slot, int count = 1) {
    slots.insert(slots.end(), static_cast<std::size_t>(count), slot);
    if (slot.holds) copies += count;
  }
  // The slot `depth` below the top; an empty one below those seen.
  Slot at(int depth) const {
    return static_cast<std::size_t>(depth) < slots.size() ? slots[slots.size() - 1 - static_cast<std::size_t>(depth)]
                                                          : Slot{};
  }
  // Whether the slot `depth` below the top holds the value.
  bool holds(int depth) const { return at(depth).holds; }
  void setTopOrigin(int64_t origin) {
    if (!slots.empty()) slots.back().origin = origin;
  }
  // Of the top `count` slots, the lowest that holds the value, counted from the lowest of them;
  // -1 when none does.
  int findValue(int count) const {
    for (int k = 0; k < count; ++k) {
      if (holds(count - 1 - k)) return k;
    }
    return -1;
  }
  void pop(int count) {
    const std::size_t keep = slots.size() - std::min(slots.size(), static_cast<std::size_t>(count));
    copies -= static_cast<int>(std::count_if(slots.begin() + static_cast<std::ptrdiff_t>(keep), slots.end(),
                                             [](const Slot& slot) { return slot.holds; }));
    slots.resize(keep);
  }
  // The slot now on top holds the value: the object a constructor has just initialised.
  void markTop() {
    if (slots.empty()) return push(true);
    if (!slots.back().holds) ++copies;
    slots.back().holds = true;
  }
  void setTopLocal(int32_t local) {
    if (!slots.empty()) slots.back().local = local;
  }
  // Pops `count` slots and pushes them again in `order` (indexes from the lowest popped): the dup
  // family and swap.
  void permute(int count, std::initializer_list<int> order) {
    std::array<Slot, 4> popped;  // dup2_x2 takes the most
    for (int k = 0; k < count; ++k) popped[static_cast<std::size_t>(k)] = at(count - 1 - k);
    pop(count);
    for (const int k : order) push(popped[static_cast<std::size_t>(k)]);
  }
  bool holdsValue() const { return copies > 0; }

private:
  std::vector<Slot> slots;
  int copies = 0;
};

// The argument a popped slot belongs to, given the slots of each argument.
int ArgumentAt(int slot, bool hasReceiver, const std::vector<uint8_t>& arguments) {
  if (hasReceiver && slot == 0) return Receiver;
  int offset = slot - (hasReceiver ? 1 : 0);
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    offset -= arguments[k];
    if (offset < 0) return static_cast<int>(k);
  }
  return static_cast<int>(arguments.size());
}

int SlotsOf(const MethodSlots& slots) { return std::accumulate(slots.arguments.begin(), slots.arguments.end(), 0); }

constexpr uint8_t AALoad = 0x32, AAStore = 0x53;

bool IsLocalLoad(uint8_t opcode) {
  return opcode == opcodes::ALoad || (opcode >= opcodes::ALoad0 && opcode < opcodes::ALoad0 + 4);
}
bool IsLocalAccess(uint8_t opcode) {
  return IsLocalLoad(opcode) || opcode == opcodes::AStore || (opcode >= opcodes::AStore0 && opcode < opcodes::AStore0 + 4);
}

// One walk from one starting point.
class Walk {
public:
  Walk(const ValueTracer& tracer, const ConstantPool& pool, std::span<const Instruction> code)
      : tracer(tracer), rules(tracer.ruleLookup()), members(tracer.poolMembers()), pool(pool), code(code) {}

  void pushValue() { stack.push(true); }
  // A reference loaded from a local that does not hold the value.
  void pushLoaded(int32_t local) {
    stack.push(false);
    stack.setTopLocal(local);
  }
  // Applies what a call does with the value; false once the walk is over. `receiverLocal` is the
  // local variable the object called was loaded from: a buffer kept there holds what is appended.
  bool consume(TraceOutcome::Consumer call, uint8_t resultSlots, bool constructor, int32_t receiverLocal = -1) {
    const CallRule* rule = rules.find(*call.member, call.argument);
    if (rule && rule->role == Role::Carries && (resultSlots > 0 || constructor)) {
      outcome.indirect = true;
      if (constructor) stack.markTop();
      if (receiverLocal >= 0 && call.argument != Receiver) holdIn(receiverLocal);
      stack.push(true, resultSlots > 0 ? 1 : 0);
      if (resultSlots > 0) stack.setTopLocal(receiverLocal);
      stack.push(false, resultSlots > 1 ? resultSlots - 1 : 0);
      return true;
    }
    if (!outcome.consumer) {
      outcome.consumer = call;
    } else {
      outcome.laterConsumers.push_back(call);
    }
    // A parameter goes on to its other uses; a literal is told by its first.
    if (!allConsumers || heldLocals.empty()) return false;
    stack.push(false, resultSlots);
    return true;
  }

  TraceOutcome run(std::size_t start) {
    std::size_t at = start;
    for (int step = 0; step < MaxSteps && at < code.size(); ++step) {
      const Instruction& instruction = code[at];
      if (!apply(instruction)) break;
      if (instruction.opcode == opcodes::Ldc || instruction.opcode == opcodes::LdcW) {
        stack.setTopOrigin(static_cast<int64_t>(at));
      }
      if (instruction.flow == Flow::Stop) break;
      const std::optional<std::size_t> target = jumpTarget(at);
      if (instruction.flow == Flow::Jump && !target) break;
      at = target ? *target : at + 1;
    }
    return finish();
  }

  TraceOutcome finish() { return std::move(outcome); }

private:
  // Where control goes on from the branch or jump at `at`: a goto's target when it lies ahead; a
  // loop's head, once, while a local holds the value, so that a loop over an array kept there is
  // walked through; otherwise nothing (a branch then falls through).
  std::optional<std::size_t> jumpTarget(std::size_t at) {
    const Instruction& jump = code[at];
    if (jump.flow != Flow::Jump && jump.flow != Flow::Branch) return std::nullopt;
    const bool back = jump.target <= jump.pc;
    if (!back && jump.flow == Flow::Branch) return std::nullopt;
    if (back && (heldLocals.empty() || std::find(loopsTaken.begin(), loopsTaken.end(), at) != loopsTaken.end())) {
      return std::nullopt;
    }
    const auto found = std::lower_bound(code.begin(), code.end(), jump.target,
                                        [](const Instruction& i, int64_t pc) { return i.pc < pc; });
    if (found == code.end() || found->pc != jump.target) return std::nullopt;
    if (back) loopsTaken.push_back(at);
    return static_cast<std::size_t>(found - code.begin());
  }

public:
  void followToEveryCall() { allConsumers = true; }
  void holdIn(int32_t local) {
    if (std::find(heldLocals.begin(), heldLocals.end(), local) == heldLocals.end()) heldLocals.push_back(local);
  }

private:
  bool holdsValue() const { return stack.holdsValue() || !heldLocals.empty(); }

  // aload and astore: a local that is given the value holds it until it is given another.
  bool local(const Instruction& instruction) {
    const auto variable = static_cast<int32_t>(instruction.index);
    if (IsLocalLoad(instruction.opcode)) {
      stack.push(std::find(heldLocals.begin(), heldLocals.end(), variable) != heldLocals.end());
      stack.setTopLocal(variable);
      return true;
    }
    if (stack.holds(0)) {
      holdIn(variable);
    } else {
      heldLocals.erase(std::remove(heldLocals.begin(), heldLocals.end(), variable), heldLocals.end());
    }
    stack.pop(1);
    return holdsValue();
  }

  // Pops `count` slots that no call takes; false when that was the last copy of the value.
  bool drop(int count) {
    const bool hit = stack.findValue(count) >= 0;
    stack.pop(count);
    return !hit || holdsValue();
  }

  bool apply(const Instruction& instruction) {
    const uint8_t opcode = instruction.opcode;
    if (opcodes::IsInvoke(opcode)) return invoke(instruction);
    if (IsLocalAccess(opcode)) return local(instruction);
    switch (opcode) {
      case opcodes::InvokeDynamic: return invokeDynamic(instruction);
      case opcodes::GetStatic: case opcodes::PutStatic: case opcodes::GetField: case opcodes::PutField:
        return field(instruction);
      case opcodes::MultiANewArray:
        if (!drop(instruction.dimensions)) return false;
        stack.push(false);
        return true;
      case opcodes::CheckCast: return true;  // the same reference, only checked
      case AALoad:
        if (!stack.holds(1)) break;
        stack.pop(2);
        outcome.indirect = true;
        stack.push(true);
        return true;
      case AAStore:
        if (stack.holds(2) && stack.at(0).origin >= 0) {
          outcome.arrayElements.push_back(static_cast<std::size_t>(stack.at(0).origin));
        }
        break;
      case opcodes::Dup: stack.permute(1, {0, 0}); return true;
      case opcodes::DupX1: stack.permute(2, {1, 0, 1}); return true;
      case opcodes::DupX2: stack.permute(3, {2, 0, 1, 2}); return true;
      case opcodes::Dup2: stack.permute(2, {0, 1, 0, 1}); return true;
      case opcodes::Dup2X1: stack.permute(3, {1, 2, 0, 1, 2}); return true;
      case opcodes::Dup2X2: stack.permute(4, {2, 3, 0, 1, 2, 3}); return true;
      case opcodes::Swap: stack.permute(2, {1, 0}); return true;
      default: break;
    }
    const StackEffect effect = StackEffectOf(opcode);
    if (!drop(effect.pops)) return false;
    stack.push(false, effect.pushes);
    return true;
  }

  bool invoke(const Instruction& instruction) {
    const PoolMember* member = members.at(instruction.index);
    if (!member || !member->method) return false;
    const MethodSlots* slots = &*member->method;
    const bool hasReceiver = instruction.opcode != opcodes::InvokeStatic;
    const int count = SlotsOf(*slots) + (hasReceiver ? 1 : 0);
    const int slot = stack.findValue(count);
    const int32_t receiverLocal = hasReceiver ? stack.at(count - 1).local : -1;
    stack.pop(count);
    if (slot < 0) {
      stack.push(false, slots->result);
      return true;
    }
    const bool constructor = member->ref.name == "<init>";
    return consume({member, ArgumentAt(slot, hasReceiver, slots->arguments)}, slots->result, constructor,
                   receiverLocal);
  }

  bool invokeDynamic(const Instruction& instruction) {
    const std::optional<DynamicCallSite> site = ResolveDynamicCallSite(pool, instruction.index);
    const std::optional<MethodSlots> slots = site ? ParseMethodDescriptor(site->descriptor) : std::nullopt;
    if (!slots) return false;
    const int count = SlotsOf(*slots);
    const int slot = stack.findValue(count);
    stack.pop(count);
    if (slot < 0) {
      stack.push(false, slots->result);
      return true;
    }
    const PoolMember* bootstrap = tracer.bootstrapMethod(instruction);
    if (!bootstrap) return false;
    return consume({bootstrap, ArgumentAt(slot, false, slots->arguments)}, slots->result, false);
  }

  bool field(const Instruction& instruction) {
    const PoolMember* member = members.at(instruction.index);
    if (!member || !member->field) return false;
    const uint8_t slots = *member->field;
    const int object = instruction.opcode == opcodes::GetField || instruction.opcode == opcodes::PutField ? 1 : 0;
    const bool read = instruction.opcode == opcodes::GetStatic || instruction.opcode == opcodes::GetField;
    const bool storesValue = !read && stack.holds(0);
    if (!drop(read ? object : object + slots)) {
      if (storesValue) outcome.storedIn = member;
      return false;
    }
    stack.push(false, read ? slots : 0);
    return true;
  }

  const ValueTracer& tracer;
  const RuleLookup& rules;
  PoolMembers& members;
  const ConstantPool& pool;
  std::span<const Instruction> code;
  SlotStack stack;
  TraceOutcome outcome;
  std::vector<int32_t> heldLocals;       // the local variables that hold the value
  bool allConsumers = false;            // on past the first call that takes the value
  std::vector<std::size_t> loopsTaken;  // the backward jumps followed, each once
};
}  // namespace

RuleLookup::RuleLookup(const ClassFile& cls) : cls(cls) {
  const auto className = [&](int32_t index) {
    const auto* entry = cls.pool->getEntryAs<ClassCpInfo>(index, tags::Class);
    std::string name = entry ? PoolText(*cls.pool, entry->nameIndex()).value_or("") : "";
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
  };
  thisClass = className(cls.thisClass);
  superClass = className(cls.superClass);
}

bool RuleLookup::declares(const MemberRef& method) const {
  if (!declared) {
    declared.emplace();
    for (const MethodInfo& each : cls.methods) {
      declared->emplace_back(PoolText(*cls.pool, each.nameIndex).value_or(""),
                             PoolText(*cls.pool, each.descriptorIndex).value_or(""));
    }
  }
  return std::find(declared->begin(), declared->end(), std::pair(method.name, method.descriptor)) != declared->end();
}

const CallRule* RuleLookup::find(const PoolMember& member, int argument) const {
  const auto [at, added] = found.try_emplace({&member, argument}, nullptr);
  if (added) at->second = lookUp(member.ref, argument);
  return at->second;
}

const CallRule* RuleLookup::lookUp(const MemberRef& member, int argument) const {
  if (const CallRule* rule = FindCallRule(member.owner, member.name, argument)) return rule;
  const bool inherited =
      !thisClass.empty() && !superClass.empty() && member.owner == thisClass && !declares(member);
  return inherited ? FindCallRule(superClass, member.name, argument) : nullptr;
}

TraceOutcome ValueTracer::follow(std::size_t start) const {
  Walk walk(*this, pool, code);
  // `sb.append("x")` loads the buffer just before the value: the walk has to know where from.
  if (start >= 2 && IsLocalLoad(code[start - 2].opcode)) walk.pushLoaded(code[start - 2].index);
  walk.pushValue();
  return walk.run(start);
}

TraceOutcome ValueTracer::followLocal(int32_t local) const {
  Walk walk(*this, pool, code);
  walk.holdIn(local);
  walk.followToEveryCall();
  return walk.run(0);
}

TraceOutcome ValueTracer::followBootstrapArgument(std::size_t site, int argument) const {
  const PoolMember* bootstrap = bootstrapMethod(code[site]);
  const std::optional<DynamicCallSite> callSite = ResolveDynamicCallSite(pool, code[site].index);
  const std::optional<MethodSlots> slots = callSite ? ParseMethodDescriptor(callSite->descriptor) : std::nullopt;
  if (!bootstrap || !slots) return {};
  Walk walk(*this, pool, code);
  if (!walk.consume({bootstrap, argument}, slots->result, false)) return walk.finish();
  return walk.run(site + 1);
}

const PoolMember* ValueTracer::bootstrapMethod(const Instruction& invokeDynamic) const {
  const std::optional<DynamicCallSite> site = ResolveDynamicCallSite(pool, invokeDynamic.index);
  if (!site || site->bootstrapIndex >= bootstraps.size()) return nullptr;
  return members.handledBy(bootstraps[site->bootstrapIndex].methodHandle);
}
