#include "analysis/member_refs.h"

#include <algorithm>
#include <string_view>

#include "classfile/class_file.h"
#include "classfile/constant_pool.h"
#include "text/utf8.h"

namespace {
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
  if (!in.read(count) || in.remaining() < 4u * count) return std::nullopt;
  std::vector<BootstrapMethod> methods(count);
  for (BootstrapMethod& method : methods) {
    uint16_t arguments = 0;
    if (!in.read(method.methodHandle) || !in.read(arguments) || in.remaining() < 2u * arguments) return std::nullopt;
    method.arguments.resize(arguments);
    for (uint16_t& argument : method.arguments) {
      if (!in.read(argument)) return std::nullopt;
    }
  }
  return methods;
}

// Names and descriptors are nearly always ASCII, whose modified UTF-8 is already standard UTF-8
// (modified UTF-8 has no zero byte): they are taken as they are rather than decoded and encoded.
bool IsPlainAscii(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte >= 0x01 && byte <= 0x7F; });
}
}  // namespace

std::optional<std::string> PoolText(const ConstantPool& pool, int32_t index) {
  const Utf8CpInfo* utf8 = pool.getUtf8(index);
  if (!utf8) return std::nullopt;
  if (IsPlainAscii(utf8->getBytes())) return std::string(utf8->getBytes().begin(), utf8->getBytes().end());
  const std::optional<std::u16string> units = utf8->getText();
  if (!units) return std::nullopt;
  return Utf16ToUtf8(*units);
}

std::optional<MemberRef> ResolveMemberRef(const ConstantPool& pool, int32_t index) {
  const CpInfo* entry = pool.getEntry(index);
  if (!entry || (entry->tag != tags::Fieldref && entry->tag != tags::Methodref &&
                 entry->tag != tags::InterfaceMethodref)) {
    return std::nullopt;
  }
  const auto* ref = static_cast<const RefCpInfo*>(entry);
  const auto* owner = pool.getEntryAs<ClassCpInfo>(ref->classIndex(), tags::Class);
  std::optional<std::string> ownerName = owner ? PoolText(pool, owner->nameIndex()) : std::nullopt;
  auto nameAndType = NameAndType(pool, ref->nameAndTypeIndex());
  if (!ownerName || !nameAndType) return std::nullopt;
  std::replace(ownerName->begin(), ownerName->end(), '/', '.');
  return MemberRef{std::move(*ownerName), std::move(nameAndType->first), std::move(nameAndType->second)};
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
    if (std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != "BootstrapMethods") continue;
    return ParseBootstrapMethods(attribute->info).value_or(std::vector<BootstrapMethod>());
  }
  return {};
}

std::optional<MemberRef> ResolveMethodHandle(const ConstantPool& pool, int32_t index) {
  const auto* handle = pool.getEntryAs<MethodHandleCpInfo>(index, tags::MethodHandle);
  return handle ? ResolveMemberRef(pool, handle->referenceIndex) : std::nullopt;
}
