/*
 * Builds the shared per-class view. The constructor keeps only methods that have a Code attribute,
 * reads each name and descriptor from the pool, and works out from the descriptor the local slot
 * each parameter arrives in. Instruction decoding and parameter tracing wait until first asked for
 * and are then cached. code() decodes once, and parameterOutcome keeps one trace per method and
 * local in a deque, whose references stay valid as entries are added. namesMethod scans the pool's
 * Utf8 entries directly.
 */
#include "analysis/decoded_class.h"

#include <algorithm>
#include <cstring>

#include "analysis/descriptors.h"
#include "classfile/class_file.h"

namespace {
// ACC_STATIC among a method's access flags: a static method has no receiver in local 0.
constexpr uint16_t DecodedStaticFlag = 0x0008;

// Strips every array dimension first, so "[[Ljava/lang/String;" counts as a string parameter just
// as the plain type does.
bool IsStringParameter(std::string_view type) {
  while (!type.empty() && type.front() == '[') type.remove_prefix(1);
  return type == "Ljava/lang/String;";
}

std::vector<MethodParameter> ParametersOf(const MethodInfo& info, std::string_view descriptor) {
  const std::optional<std::vector<std::string_view>> types = ParameterTypes(descriptor);
  // A malformed descriptor yields no parameters at all, so parameterAt answers -1 for every local.
  if (!types) return {};
  std::vector<MethodParameter> parameters;
  parameters.reserve(types->size());
  // Locals start at 1 for an instance method, since local 0 holds the receiver, and long and
  // double take two slots: for an instance method "(JLjava/lang/String;)V" the long arrives in 1
  // and the String in 3.
  int32_t local = (info.accessFlags & DecodedStaticFlag) ? 0 : 1;
  for (const std::string_view type : *types) {
    parameters.push_back({local, IsStringParameter(type)});
    local += type == "J" || type == "D" ? 2 : 1;
  }
  return parameters;
}
}  // namespace

DecodedMethod::DecodedMethod(const MethodInfo& info, std::string name, std::string descriptor,
                             std::span<const uint8_t> bytes)
    : info(info), name(std::move(name)), descriptor(std::move(descriptor)), bytes(bytes),
      parameters(ParametersOf(info, this->descriptor)) {}

const std::vector<Instruction>* DecodedMethod::code() const {
  // The outer optional records that decoding was tried, and the inner one holds a failed decode as
  // empty, so failing code is not decoded again on each call.
  if (!decoded) decoded.emplace(DecodeCode(bytes));
  return *decoded ? &**decoded : nullptr;
}

int DecodedMethod::parameterAt(int32_t local) const {
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    if (parameters[k].local == local) return static_cast<int>(k);
  }
  return -1;
}

DecodedClass::DecodedClass(const ClassFile& cls)
    : cls(cls), poolMembers(*cls.pool), ruleLookup(cls), bootstrapMethods(ReadBootstrapMethods(cls)) {
  methodList.reserve(cls.methods.size());
  for (const MethodInfo& method : cls.methods) {
    const CodeAttrInfo* code = CodeOf(method);
    if (!code) continue;
    // A name or descriptor the pool cannot give becomes an empty string.
    methodList.emplace_back(method, PoolText(*cls.pool, method.nameIndex).value_or(""),
                            PoolText(*cls.pool, method.descriptorIndex).value_or(""), code->code);
  }
}

const ConstantPool& DecodedClass::pool() const { return *cls.pool; }

const DecodedMethod* DecodedClass::method(std::string_view name, std::string_view descriptor) const {
  const auto found = std::find_if(methodList.begin(), methodList.end(), [&](const DecodedMethod& each) {
    return each.name == name && each.descriptor == descriptor;
  });
  return found == methodList.end() ? nullptr : &*found;
}

ValueTracer DecodedClass::tracer(const std::vector<Instruction>& code) const {
  return ValueTracer(*cls.pool, poolMembers, ruleLookup, bootstrapMethods, code);
}

const TraceOutcome& DecodedClass::parameterOutcome(const DecodedMethod& method, int32_t local) const {
  for (const FollowedParameter& each : followed) {
    if (each.method == &method && each.local == local) return each.outcome;
  }
  const std::vector<Instruction>* code = method.code();
  // The outcome is cached before it is returned, and a method whose code does not decode caches an
  // empty outcome.
  return followed.emplace_back(FollowedParameter{&method, local, code ? tracer(*code).followLocal(local) : TraceOutcome{}})
      .outcome;
}

bool DecodedClass::namesMethod(std::string_view name) const {
  const ConstantPool& pool = *cls.pool;
  // Pool indexes start at 1; where getUtf8 gives null the entry is skipped. The whole entry must
  // equal the name byte for byte, so a name appearing inside a longer entry does not count.
  for (int32_t index = 1; index < pool.getCount(); ++index) {
    const Utf8CpInfo* utf8 = pool.getUtf8(index);
    if (!utf8 || utf8->length() != name.size()) continue;
    if (std::memcmp(utf8->getBytes().data(), name.data(), name.size()) == 0) return true;
  }
  return false;
}
