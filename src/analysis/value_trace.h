#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/bytecode.h"
#include "analysis/literal_usage.h"
#include "analysis/member_refs.h"

class ConstantPool;

// Where a value went: the call that took it, if one did.
struct TraceOutcome {
  std::optional<Call> consumer;
  bool indirect = false;
};

// Follows a value along one method's code by the stack slots it occupies, from where it is
// pushed to the first call that pops it. Control is followed into the fall-through of a branch and
// forward along a goto (verified code has the same stack at both ends of either); a backward jump,
// a return, a throw, a switch or a subroutine ends the walk, as does a store or a field write of the
// last copy of the value.
class ValueTracer {
public:
  ValueTracer(const ConstantPool& pool, std::span<const BootstrapMethod> bootstraps,
              std::span<const Instruction> code)
      : pool(pool), bootstraps(bootstraps), code(code) {}

  // The value is on top of the stack just before instruction `start`.
  TraceOutcome follow(std::size_t start) const;
  // The value is a static argument of the bootstrap method of the invokedynamic at `site`, at
  // position `argument`.
  TraceOutcome followBootstrapArgument(std::size_t site, int argument) const;

  // The method behind an invokedynamic's bootstrap.
  std::optional<MemberRef> bootstrapMethod(const Instruction& invokeDynamic) const;

private:
  const ConstantPool& pool;
  std::span<const BootstrapMethod> bootstraps;
  std::span<const Instruction> code;
};
