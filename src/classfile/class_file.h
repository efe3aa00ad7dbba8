#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "classfile/attributes.h"
#include "classfile/constant_pool.h"
#include "classfile/string_items.h"

// A field or a method.
class ClassItemInfo {
public:
  bool read(DataInput& input, const ConstantPool& pool);
  void write(DataOutput& output) const;
  uint16_t highestReference() const;

  uint16_t accessFlags = 0;
  uint16_t nameIndex = 0;
  uint16_t descriptorIndex = 0;
  Attributes attributes;
};

class FieldInfo : public ClassItemInfo {};
class MethodInfo : public ClassItemInfo {};

// A whole class file. Every byte of it is held, parsed or raw, so that writing it back gives the
// bytes it was read from.
class ClassFile {
public:
  static constexpr uint32_t Magic = 0xCAFEBABE;

  // Reads a whole class from `bytes`, which it keeps: parts of the model are views into them.
  // Yields the first failure otherwise.
  static Result<std::unique_ptr<ClassFile>> read(std::vector<uint8_t> bytes);
  void write(DataOutput& output) const;
  // The highest constant-pool index that anything the model parses refers to (bytecode operands
  // are not parsed). One at or past the end of the pool refers to nothing yet.
  uint16_t highestPoolReference() const;

  // Appends one item per String entry whose Utf8 text is not empty, in pool order. The same class
  // always gives the same items in the same order.
  void collectStrings(ItemList& items) const;
  // Visits the same literals in the same order, each with its String and Utf8 indexes and its
  // exact decoded text.
  void forEachLiteral(
      const std::function<void(int32_t stringIndex, int32_t utf8Index, std::u16string_view units)>& visit) const;

  uint32_t magic = 0;
  uint16_t minorVersion = 0;
  uint16_t majorVersion = 0;
  std::unique_ptr<ConstantPool> pool;
  uint16_t accessFlags = 0;
  uint16_t thisClass = 0;
  uint16_t superClass = 0;
  std::vector<uint16_t> interfaces;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  Attributes attributes;

  // The bytes the class was read from.
  const std::vector<uint8_t>& bytesRead() const { return source; }

private:
  bool readFrom(DataInput& input);

  std::vector<uint8_t> source;
};

// Loads the class at `path`. A file that cannot be read fails with "No input stream was provided."
// and the path and the system's reason as the detail; one that is no regular file, or larger than
// kMaxClassFileSize, with the reading's own refusal.
Result<std::unique_ptr<ClassFile>> LoadClassFile(const std::string& path);
// The same over bytes already in memory.
inline Result<std::unique_ptr<ClassFile>> ReadClassFile(std::vector<uint8_t> bytes) {
  return ClassFile::read(std::move(bytes));
}
