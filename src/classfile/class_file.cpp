/*
 * Reads a whole class file into a model and writes the model back in the same order: magic,
 * versions, constant pool, flags, this and super class, interfaces, fields, methods, attributes.
 * Every read step goes through one DataInput, so the first failure stops the && chains and becomes
 * the result. The pool is read before the members because their attributes look up names in it.
 * highestPoolReference takes the maximum over the same parts. LoadClassFile turns file-reading
 * failures into messages before parsing.
 */
#include "classfile/class_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/messages.h"
#include "io/whole_file.h"

// Fields and methods share one layout: three u2 and then attributes at Code depth 0.
bool ClassItemInfo::read(DataInput& input, const ConstantPool& pool) {
  return input.readU2(accessFlags) && input.readU2(nameIndex) && input.readU2(descriptorIndex) &&
         ReadAttributes(input, pool, 0, attributes);
}

uint16_t ClassItemInfo::highestReference() const {
  return std::max({nameIndex, descriptorIndex, HighestReference(attributes)});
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
  // Two bytes per index are required before the resize, so a forged count cannot allocate past
  // what the file holds; count 1000 needs 2000 bytes. Each readU2 in the loop then has its bytes.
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
    // The members after a failed one stay default-built, but the whole read fails then.
    if (!member.read(input, pool)) return false;
  }
  return true;
}

template <class Member>
void WriteMembers(DataOutput& output, const std::vector<Member>& members) {
  // More than 65535 members marks the output as not fitting instead of cutting the count silently.
  output.writeCountU2(members.size());
  for (const Member& member : members) member.write(output);
}

template <class Member>
uint16_t HighestMemberReference(const std::vector<Member>& members) {
  uint16_t highest = 0;
  // An empty list yields 0, which never raises the caller's maximum.
  for (const Member& member : members) highest = std::max(highest, member.highestReference());
  return highest;
}
}  // namespace

bool ClassFile::readFrom(DataInput& input) {
  if (!input.readU4(magic)) return false;
  // Known as soon as the magic is there: a short file of another kind is "not a class", not "cut off".
  if (magic != Magic) return input.fail(messages::NotAClassFile);
  if (!input.readU2(minorVersion) || !input.readU2(majorVersion)) return false;
  // A null pool means the cursor already holds the reason.
  pool = ConstantPool::read(input);
  return pool && input.readU2(accessFlags) && input.readU2(thisClass) && input.readU2(superClass) &&
         ReadInterfaces(input, interfaces) && ReadMembers(input, *pool, fields) &&
         ReadMembers(input, *pool, methods) && ReadAttributes(input, *pool, 0, attributes);
}

void ClassFile::write(DataOutput& output) const {
  output.writeU4(magic);
  output.writeU2(minorVersion);
  output.writeU2(majorVersion);
  // The count covers every slot, empty ones too; getEntry gives null for slot 0 and for the slot
  // after a Long or Double, so those write nothing.
  output.writeCountU2(static_cast<std::size_t>(pool->getCount()));
  for (int32_t i = 0; i < pool->getCount(); ++i) {
    if (const CpInfo* entry = pool->getEntry(i)) entry->write(output);
  }
  output.writeU2(accessFlags);
  output.writeU2(thisClass);
  output.writeU2(superClass);
  output.writeCountU2(interfaces.size());
  for (uint16_t index : interfaces) output.writeU2(index);
  WriteMembers(output, fields);
  WriteMembers(output, methods);
  WriteAttributes(output, attributes);
}

uint16_t ClassFile::highestPoolReference() const {
  uint16_t highest = std::max({pool->highestReference(), thisClass, superClass, HighestMemberReference(fields),
                               HighestMemberReference(methods), HighestReference(attributes)});
  for (uint16_t index : interfaces) highest = std::max(highest, index);
  return highest;
}

Result<std::unique_ptr<ClassFile>> ClassFile::read(std::vector<uint8_t> bytes) {
  auto cls = std::make_unique<ClassFile>();
  // The bytes are moved into the object before the cursor is built over them, because Utf8 bytes,
  // code and raw attribute bodies in the model are views into this buffer.
  cls->source = std::move(bytes);
  DataInput input(cls->source);
  // Every failure of the read is recorded in the cursor.
  if (!cls->readFrom(input)) return input.error().value_or(Error{std::string(messages::UnexpectedEnd), {}});
  return cls;
}

Result<std::unique_ptr<ClassFile>> LoadClassFile(const std::string& path) {
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxClassFileSize);
  // A pipe, a device or an oversized file is refused for what it is; the reason is the message.
  if (!bytes && bytes.error().code == 0) return bytes.error();
  // Any other failure carries a system code: it is reported as a missing input stream, keeping the
  // path detail and the code.
  if (!bytes) {
    return Error{std::string(messages::NoInputStream), bytes.error().detail, bytes.error().code};
  }
  return ClassFile::read(std::move(bytes).value());
}
