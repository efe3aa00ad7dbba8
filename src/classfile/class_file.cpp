#include "classfile/class_file.h"

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/report.h"

bool ClassItemInfo::read(DataInput& input, const ConstantPool& pool) {
  return input.readU2(accessFlags) && input.readU2(nameIndex) && input.readU2(descriptorIndex) &&
         ReadAttributes(input, pool, 0, attributes);
}

void ClassItemInfo::write(DataOutput& output) const {
  if (!output.isOpen()) {
    Report(std::string(messages::NoOutputStream));
    return;
  }
  output.writeU2(accessFlags);
  output.writeU2(nameIndex);
  output.writeU2(descriptorIndex);
  WriteAttributes(output, attributes);
}

namespace {
std::unique_ptr<ConstantPool> ReadConstantPool(DataInput& input) {
  uint16_t count = 0;
  // Every entry has at least three bytes; a forged count is refused before the slots are made.
  if (!input.readU2(count) || !input.require(count > 0 ? (count - 1) * std::size_t{3} : 0)) return nullptr;
  std::vector<std::unique_ptr<CpInfo>> slots(count);
  for (uint16_t i = 1; i < count; ++i) {
    slots[i] = ReadCpInfo(input);
    if (!slots[i]) return nullptr;
    // A Long or Double takes two slots; the second stays empty.
    if (slots[i]->tag == tags::Long || slots[i]->tag == tags::Double) ++i;
  }
  return std::make_unique<ConstantPool>(std::move(slots));
}

bool ReadInterfaces(DataInput& input, std::vector<uint16_t>& interfaces) {
  uint16_t count = 0;
  if (!input.readU2(count) || !input.require(std::size_t{count} * 2)) return false;
  interfaces.resize(count);
  for (uint16_t& index : interfaces) input.readU2(index);
  return true;
}

template <class Member>
bool ReadMembers(DataInput& input, const ConstantPool& pool, std::vector<Member>& members) {
  uint16_t count = 0;
  // Every member has at least eight bytes.
  if (!input.readU2(count) || !input.require(std::size_t{count} * 8)) return false;
  members.resize(count);
  for (Member& member : members) {
    if (!member.read(input, pool)) return false;
  }
  return true;
}

template <class Member>
void WriteMembers(DataOutput& output, const std::vector<Member>& members) {
  output.writeU2(static_cast<uint16_t>(members.size()));
  for (const Member& member : members) member.write(output);
}
}  // namespace

bool ClassFile::read(DataInput& input) {
  if (!input.readU4(magic)) return false;
  // Known as soon as the magic is there: a short file of another kind is "not a class", not "cut off".
  if (magic != Magic) {
    Report(std::string(messages::NotAClassFile));
    return false;
  }
  if (!input.readU2(minorVersion) || !input.readU2(majorVersion)) return false;
  pool = ReadConstantPool(input);
  return pool && input.readU2(accessFlags) && input.readU2(thisClass) && input.readU2(superClass) &&
         ReadInterfaces(input, interfaces) && ReadMembers(input, *pool, fields) &&
         ReadMembers(input, *pool, methods) && ReadAttributes(input, *pool, 0, attributes);
}

void ClassFile::write(DataOutput& output) const {
  if (!output.isOpen()) {
    Report(std::string(messages::NoOutputStream));
    return;
  }
  output.writeU4(magic);
  output.writeU2(minorVersion);
  output.writeU2(majorVersion);
  output.writeU2(static_cast<uint16_t>(pool->getCount()));
  for (int32_t i = 0; i < pool->getCount(); ++i) {
    if (const CpInfo* entry = pool->getEntry(i)) entry->write(output);
  }
  output.writeU2(accessFlags);
  output.writeU2(thisClass);
  output.writeU2(superClass);
  output.writeU2(static_cast<uint16_t>(interfaces.size()));
  for (uint16_t index : interfaces) output.writeU2(index);
  WriteMembers(output, fields);
  WriteMembers(output, methods);
  WriteAttributes(output, attributes);
}

namespace {
std::unique_ptr<ClassFile> ReadClass(DataInput& input) {
  auto cls = std::make_unique<ClassFile>();
  if (!cls->read(input)) return nullptr;
  return cls;
}
}  // namespace

std::unique_ptr<ClassFile> ReadClassFile(std::span<const uint8_t> bytes) {
  DataInput input(bytes);
  return ReadClass(input);
}

std::unique_ptr<ClassFile> LoadClassFile(const std::string& path) {
  DataInput input(path);
  if (!input.isOpen()) {
    Report(std::string(messages::NoInputStream));
    return nullptr;
  }
  return ReadClass(input);
}
