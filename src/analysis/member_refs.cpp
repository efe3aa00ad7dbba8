/*
 * Turns constant-pool references into member names as text, and reads the class's BootstrapMethods
 * attribute. PoolText decodes one Utf8 entry. ResolveMemberRef follows a reference through its
 * Class and NameAndType entries and decodes each text. PoolMembers wraps that in a per-index cache
 * that also keeps the stack slots of each descriptor. ParseBootstrapMethods checks every count
 * against the bytes left before it allocates, so a malformed attribute yields nothing rather than
 * an oversized vector.
 */
#include "analysis/member_refs.h"

#include <algorithm>
#include <string_view>

#include "classfile/class_file.h"
#include "classfile/constant_pool.h"
#include "text/modified_utf8.h"

namespace {
// The name and descriptor of a NameAndType entry; nothing when the entry has another tag or either
// text is missing or does not decode.
std::optional<std::pair<std::string, std::string>> NameAndType(const ConstantPool& pool, int32_t index) {
  const auto* entry = pool.getEntryAs<NameAndTypeCpInfo>(index, tags::NameAndType);
  if (!entry) return std::nullopt;
  std::optional<std::string> name = PoolText(pool, entry->nameIndex());
  std::optional<std::string> descriptor = PoolText(pool, entry->descriptorIndex());
  if (!name || !descriptor) return std::nullopt;
  return std::pair(std::move(*name), std::move(*descriptor));
}

// Reads big-endian u2 values from an attribute body, refusing to run past it.
class U2Reader {
public:
  explicit U2Reader(std::span<const uint8_t> bytes) : bytes(bytes) {}
  bool read(uint16_t& value) {
    // Position only moves after this check passes, so it never passes the size and the subtraction
    // cannot wrap.
    if (bytes.size() - position < 2) return false;
    value = static_cast<uint16_t>(bytes[position] << 8 | bytes[position + 1]);
    position += 2;
    return true;
  }
  std::size_t remaining() const { return bytes.size() - position; }

private:
  std::span<const uint8_t> bytes;
  std::size_t position = 0;
};

std::optional<std::vector<BootstrapMethod>> ParseBootstrapMethods(std::span<const uint8_t> body) {
  U2Reader in(body);
  uint16_t count = 0;
  // Each entry takes at least 4 bytes (handle and argument count), so a count of 3 needs 12 bytes
  // left; a bogus count fails here before the vector is sized.
  if (!in.read(count) || in.remaining() < 4u * count) return std::nullopt;
  std::vector<BootstrapMethod> methods(count);
  for (BootstrapMethod& method : methods) {
    uint16_t arguments = 0;
    // Two bytes per argument must remain before the resize, for the same reason as the count check
    // above.
    if (!in.read(method.methodHandle) || !in.read(arguments) || in.remaining() < 2u * arguments) return std::nullopt;
    method.arguments.resize(arguments);
    for (uint16_t& argument : method.arguments) {
      if (!in.read(argument)) return std::nullopt;
    }
  }
  // Bytes left after the last entry are ignored.
  return methods;
}
}  // namespace

std::optional<std::string> PoolText(const ConstantPool& pool, int32_t index) {
  const Utf8CpInfo* utf8 = pool.getUtf8(index);
  if (!utf8) return std::nullopt;
  return ModifiedUtf8ToUtf8(utf8->getBytes());
}

std::optional<MemberRef> ResolveMemberRef(const ConstantPool& pool, int32_t index) {
  const CpInfo* entry = pool.getEntry(index);
  if (!entry || (entry->tag != tags::Fieldref && entry->tag != tags::Methodref &&
                 entry->tag != tags::InterfaceMethodref)) {
    return std::nullopt;
  }
  // The tag check above is what makes this cast to the shared reference layout valid.
  const auto* ref = static_cast<const RefCpInfo*>(entry);
  const auto* owner = pool.getEntryAs<ClassCpInfo>(ref->classIndex(), tags::Class);
  std::optional<std::string> ownerName = owner ? PoolText(pool, owner->nameIndex()) : std::nullopt;
  auto nameAndType = NameAndType(pool, ref->nameAndTypeIndex());
  if (!ownerName || !nameAndType) return std::nullopt;
  // Only the owner is dotted, "java/lang/String" becoming "java.lang.String"; the descriptor keeps
  // its slashes.
  std::replace(ownerName->begin(), ownerName->end(), '/', '.');
  return MemberRef{std::move(*ownerName), std::move(nameAndType->first), std::move(nameAndType->second)};
}

PoolMembers::PoolMembers(const ConstantPool& pool)
    : pool(pool), where(static_cast<std::size_t>(std::max(pool.getCount(), 0)), NotYet) {}

const PoolMember* PoolMembers::at(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= where.size()) return nullptr;
  int32_t& place = where[static_cast<std::size_t>(index)];
  // Each index is resolved once. A failure is stored as Unresolved, so it is not tried again.
  if (place == NotYet) {
    std::optional<MemberRef> ref = ResolveMemberRef(pool, index);
    // The new member's place is the size before the push_back below.
    place = ref ? static_cast<int32_t>(resolved.size()) : Unresolved;
    if (ref) {
      // ResolveMemberRef succeeded, so the entry exists and has one of the three reference tags.
      const bool isField = pool.getEntry(index)->tag == tags::Fieldref;
      std::optional<MethodSlots> method = isField ? std::nullopt : ParseMethodDescriptor(ref->descriptor);
      const std::optional<uint8_t> field = isField ? FieldSlots(ref->descriptor) : std::nullopt;
      resolved.push_back({std::move(*ref), std::move(method), field});
    }
  }
  // `resolved` is a deque, so pointers handed out earlier stay valid as later members are
  // appended.
  return place == Unresolved ? nullptr : &resolved[static_cast<std::size_t>(place)];
}

const PoolMember* PoolMembers::handledBy(int32_t index) {
  const auto* handle = pool.getEntryAs<MethodHandleCpInfo>(index, tags::MethodHandle);
  // The handle's target goes through the same cache as direct references.
  return handle ? at(handle->referenceIndex) : nullptr;
}

std::optional<DynamicCallSite> ResolveDynamicCallSite(const ConstantPool& pool, int32_t index) {
  const auto* entry = pool.getEntryAs<InvokeDynamicCpInfo>(index, tags::InvokeDynamic);
  if (!entry) return std::nullopt;
  auto nameAndType = NameAndType(pool, entry->nameAndTypeIndex());
  if (!nameAndType) return std::nullopt;
  return DynamicCallSite{std::move(nameAndType->first), std::move(nameAndType->second),
                         entry->bootstrapMethodAttrIndex()};
}

std::vector<BootstrapMethod> ReadBootstrapMethods(const ClassFile& cls) {
  for (const auto& attribute : cls.attributes) {
    const Utf8CpInfo* name = cls.pool->getUtf8(attribute->nameIndex);
    const std::span<const uint8_t> bytes = name ? name->getBytes() : std::span<const uint8_t>();
    // The attribute name is compared as raw bytes. A missing name gives an empty span, which never
    // matches.
    if (std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != "BootstrapMethods") continue;
    // The first BootstrapMethods attribute decides; if it is malformed, the result is empty rather
    // than a later attribute being tried.
    return ParseBootstrapMethods(attribute->info).value_or(std::vector<BootstrapMethod>());
  }
  return {};
}

const CodeAttrInfo* CodeOf(const MethodInfo& method) {
  for (const auto& attribute : method.attributes) {
    // The first Code attribute is returned.
    if (attribute->getName() == attribute_names::Code) return static_cast<const CodeAttrInfo*>(attribute.get());
  }
  return nullptr;
}
