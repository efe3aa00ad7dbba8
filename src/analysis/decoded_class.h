#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/bytecode.h"
#include "analysis/member_refs.h"
#include "analysis/value_trace.h"

class ClassFile;
class ConstantPool;
class MethodInfo;

// A parameter of a method, as its code finds it.
struct MethodParameter {
  int32_t local = 0;    // the local variable it arrives in
  bool string = false;  // a String, or an array of them
};

// A method that has code, its instructions decoded when a pass first asks for them.
class DecodedMethod {
public:
  DecodedMethod(const MethodInfo& info, std::string name, std::string descriptor, std::span<const uint8_t> bytes);

  const MethodInfo& info;
  const std::string name;
  const std::string descriptor;
  const std::span<const uint8_t> bytes;
  // Each parameter in order; none when the descriptor is not well formed.
  const std::vector<MethodParameter> parameters;

  // The instructions; nullptr when the code does not decode.
  const std::vector<Instruction>* code() const;
  // The parameter held in `local` when the method starts, or -1.
  int parameterAt(int32_t local) const;

private:
  mutable std::optional<std::optional<std::vector<Instruction>>> decoded;
};

// One class as every pass over its code sees it, built once: the pool members its code names, the
// call rules found for them, its bootstrap methods, and each method with its decoded instructions
// and parameter slots. The usage walk, the resource reads, the game-method summaries and the
// character-map search all visit one view, so no class is decoded twice for one reading of it.
// What is decoded is decoded when first asked for: a pass that needs nothing of a method costs it
// nothing. One class, one thread; the class file outlives the view.
class DecodedClass {
public:
  explicit DecodedClass(const ClassFile& cls);
  DecodedClass(const DecodedClass&) = delete;
  DecodedClass& operator=(const DecodedClass&) = delete;

  const ClassFile& file() const { return cls; }
  const ConstantPool& pool() const;
  PoolMembers& members() const { return poolMembers; }
  const RuleLookup& rules() const { return ruleLookup; }
  std::span<const BootstrapMethod> bootstraps() const { return bootstrapMethods; }
  std::span<const DecodedMethod> methods() const { return methodList; }
  const DecodedMethod* method(std::string_view name, std::string_view descriptor) const;

  // A walk of values along one method's decoded code.
  ValueTracer tracer(const std::vector<Instruction>& code) const;
  // Where the parameter that arrives in `local` goes in `method`: to every call that takes it.
  // Followed once for all passes that ask.
  const TraceOutcome& parameterOutcome(const DecodedMethod& method, int32_t local) const;

  // Whether the pool names a method of that name at all: a pass for calls the class never makes
  // is spared its walk.
  bool namesMethod(std::string_view name) const;

private:
  struct FollowedParameter {
    const DecodedMethod* method;
    int32_t local;
    TraceOutcome outcome;
  };

  const ClassFile& cls;
  mutable PoolMembers poolMembers;
  const RuleLookup ruleLookup;
  const std::vector<BootstrapMethod> bootstrapMethods;
  std::vector<DecodedMethod> methodList;
  mutable std::deque<FollowedParameter> followed;
};
