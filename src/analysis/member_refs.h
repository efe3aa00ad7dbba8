#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "analysis/descriptors.h"

class ClassFile;
class CodeAttrInfo;
class ConstantPool;
class MethodInfo;

// A field or method that code names, as text: the owner is the dotted class name
// ("javax.microedition.lcdui.Graphics"), all texts standard UTF-8.
struct MemberRef {
  std::string owner;
  std::string name;
  std::string descriptor;

  // "owner.name", as the member is shown.
  std::string qualifiedName() const { return owner + "." + name; }
};

// The text of a Utf8 entry as standard UTF-8; nothing when the entry is missing or does not decode.
std::optional<std::string> PoolText(const ConstantPool& pool, int32_t index);

// The member a Fieldref, Methodref or InterfaceMethodref entry names; nothing for any other entry
// or when one of the entries it leads to is missing or does not decode.
std::optional<MemberRef> ResolveMemberRef(const ConstantPool& pool, int32_t index);

// A field or method reference with the stack slots its descriptor gives.
struct PoolMember {
  MemberRef ref;
  std::optional<MethodSlots> method;  // a method's, when its descriptor is well formed
  std::optional<uint8_t> field;       // a field's, likewise
};

// The members a class's pool names, each resolved on first use: the walks from a class's literals
// cross the same few calls again and again. One class, one thread.
class PoolMembers {
public:
  explicit PoolMembers(const ConstantPool& pool);

  // What ResolveMemberRef gives for `index`, or nullptr.
  const PoolMember* at(int32_t index);
  // The member the MethodHandle entry at `index` refers to, or nullptr.
  const PoolMember* handledBy(int32_t index);

private:
  static constexpr int32_t NotYet = -1, Unresolved = -2;

  const ConstantPool& pool;
  std::vector<int32_t> where;  // per pool index: the place in `resolved`, NotYet or Unresolved
  std::deque<PoolMember> resolved;
};

// The name and descriptor of an InvokeDynamic entry, and its bootstrap method.
struct DynamicCallSite {
  std::string name;
  std::string descriptor;
  uint16_t bootstrapIndex = 0;
};
std::optional<DynamicCallSite> ResolveDynamicCallSite(const ConstantPool& pool, int32_t index);

// One entry of the class's BootstrapMethods attribute.
struct BootstrapMethod {
  uint16_t methodHandle = 0;
  std::vector<uint16_t> arguments;
};
// The method's Code attribute; nothing for an abstract or native method.
const CodeAttrInfo* CodeOf(const MethodInfo& method);

// The class's bootstrap methods; none when the attribute is absent or malformed.
std::vector<BootstrapMethod> ReadBootstrapMethods(const ClassFile& cls);
