#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ClassFile;
class ConstantPool;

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
// The class's bootstrap methods; none when the attribute is absent or malformed.
std::vector<BootstrapMethod> ReadBootstrapMethods(const ClassFile& cls);
// The method a MethodHandle entry refers to.
std::optional<MemberRef> ResolveMethodHandle(const ConstantPool& pool, int32_t index);
