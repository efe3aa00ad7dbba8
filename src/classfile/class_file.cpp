#include "classfile/class_file.h"

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/report.h"
#include "io/whole_file.h"

bool ClassItemInfo::read(DataInput& input, const ConstantPool& pool) {
  return input.readU2(accessFlags) && input.readU2(nameIndex) && input.readU2(descriptorIndex) &&
         ReadAttributes(input, pool, 0, attributes);
}

void ClassItemInfo::write(DataOutput& output) const {
  output.writeU2(accessFlags);
  output.writeU2(nameIndex);
  output.writeU2(descriptorIndex);
  WriteAttributes(output, attributes);
}

namespace {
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

bool ClassFile::readFrom(DataInput& input) {
  if (!input.readU4(magic)) return false;
  // Known as soon as the magic is there: a short file of another kind is "not a class", not "cut off".
  if (magic != Magic) {
    Report(messages::NotAClassFile);
    return false;
  }
  if (!input.readU2(minorVersion) || !input.readU2(majorVersion)) return false;
  pool = ConstantPool::read(input);
  return pool && input.readU2(accessFlags) && input.readU2(thisClass) && input.readU2(superClass) &&
         ReadInterfaces(input, interfaces) && ReadMembers(input, *pool, fields) &&
         ReadMembers(input, *pool, methods) && ReadAttributes(input, *pool, 0, attributes);
}

// The one check for an output that is not open: everything below writes only through here.
void ClassFile::write(DataOutput& output) const {
  if (!output.isOpen()) {
    Report(messages::NoOutputStream);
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

std::unique_ptr<ClassFile> ClassFile::read(std::vector<uint8_t> bytes) {
  auto cls = std::make_unique<ClassFile>();
  cls->source = std::move(bytes);
  DataInput input(cls->source);
  if (!cls->readFrom(input)) return nullptr;
  return cls;
}

std::unique_ptr<ClassFile> LoadClassFile(const std::string& path) {
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) {
    Report(messages::NoInputStream);
    return nullptr;
  }
  return ClassFile::read(std::move(bytes).value());
}
