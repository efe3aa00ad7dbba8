#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/bytecode.h"
#include "analysis/literal_usage.h"
#include "analysis/member_refs.h"

class ClassFile;
class ConstantPool;

// Finds the rule for a call. A call on the class's own object of a method the class does not
// declare is a call of the superclass's method: `append` in a Form of the game's own.
class RuleLookup {
public:
  explicit RuleLookup(const ClassFile& cls);
  // Each call and argument is looked up once per class: a literal's walk meets the same few.
  const CallRule* find(const PoolMember& member, int argument) const;
  // Dotted; empty when the pool does not give them.
  const std::string& thisClassName() const { return thisClass; }
  const std::string& superClassName() const { return superClass; }

private:
  const CallRule* lookUp(const MemberRef& member, int argument) const;
  bool declares(const MemberRef& method) const;

  struct CallHash {
    std::size_t operator()(const std::pair<const PoolMember*, int>& call) const {
      return std::hash<const void*>()(call.first) ^ static_cast<std::size_t>(call.second) * 0x9e3779b97f4a7c15u;
    }
  };
  mutable std::unordered_map<std::pair<const PoolMember*, int>, const CallRule*, CallHash> found;

  const ClassFile& cls;
  std::string thisClass;
  std::string superClass;
  // The name and descriptor of each method, decoded when a call first needs them.
  mutable std::optional<std::vector<std::pair<std::string, std::string>>> declared;
};

// Where a value went: the call that took it, if one did.
struct TraceOutcome {
  struct Consumer {
    const PoolMember* member = nullptr;
    int argument = 0;
  };
  std::optional<Consumer> consumer;
  // The calls a parameter reached after the first.
  std::vector<Consumer> laterConsumers;
  bool indirect = false;
  // The field the value's last copy was written to.
  const PoolMember* storedIn = nullptr;
  // When the value is an array: the instructions that pushed what was stored into it.
  std::vector<std::size_t> arrayElements;
};

// Follows a value along one method's code by the stack slots and local variables it occupies, from
// where it is pushed to the first call that pops it; a parameter on to every call that takes it.
// Control is followed into the fall-through of a branch and forward along a goto (verified code has
// the same stack at both ends of either); a backward jump is followed once while a local holds the
// value, else it ends the walk, as do a return, a throw, a switch, a subroutine and a field write of
// the last copy of the value. An element loaded from an array that is followed is followed in turn,
// and so is a buffer kept in a local once the value is appended to it.
class ValueTracer {
public:
  ValueTracer(const ConstantPool& pool, PoolMembers& members, const RuleLookup& rules,
              std::span<const BootstrapMethod> bootstraps, std::span<const Instruction> code)
      : pool(pool), members(members), rules(rules), bootstraps(bootstraps), code(code) {}

  // The value is on top of the stack just before instruction `start`.
  TraceOutcome follow(std::size_t start) const;
  // The value is in local variable `local` when the method starts: a parameter.
  TraceOutcome followLocal(int32_t local) const;
  // The value is a static argument of the bootstrap method of the invokedynamic at `site`, at
  // position `argument`.
  TraceOutcome followBootstrapArgument(std::size_t site, int argument) const;

  // The method behind an invokedynamic's bootstrap.
  const PoolMember* bootstrapMethod(const Instruction& invokeDynamic) const;

  const RuleLookup& ruleLookup() const { return rules; }
  PoolMembers& poolMembers() const { return members; }

private:
  const ConstantPool& pool;
  PoolMembers& members;
  const RuleLookup& rules;
  std::span<const BootstrapMethod> bootstraps;
  std::span<const Instruction> code;
};
