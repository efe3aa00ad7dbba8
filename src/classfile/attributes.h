#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

class ConstantPool;
class DataInput;
class DataOutput;

namespace attribute_names {
inline constexpr std::string_view Unknown = "Unknown";
inline constexpr std::string_view Code = "Code";
inline constexpr std::string_view ConstantValue = "ConstantValue";
inline constexpr std::string_view Exceptions = "Exceptions";
inline constexpr std::string_view LineNumberTable = "LineNumberTable";
inline constexpr std::string_view SourceFile = "SourceFile";
inline constexpr std::string_view LocalVariableTable = "LocalVariableTable";
inline constexpr std::string_view InnerClasses = "InnerClasses";
inline constexpr std::string_view Synthetic = "Synthetic";
}  // namespace attribute_names

// An attribute. The base class is itself the raw kind: any name but the eight parsed ones, held as
// its body bytes and written back unchanged.
class AttrInfo {
public:
  AttrInfo(uint16_t nameIndex, uint32_t length) : nameIndex(nameIndex), length(length) {}
  virtual ~AttrInfo() = default;

  // The body length written in front of the body: the stored one, but for Code.
  virtual uint64_t getLength() const { return length; }
  // The highest pool index the attribute refers to, its name's included.
  virtual uint16_t highestReference() const { return nameIndex; }
  virtual std::string_view getName() const { return attribute_names::Unknown; }
  // `depth` counts the Code attributes around this one.
  virtual bool readBody(DataInput& input, const ConstantPool& pool, int depth);
  void write(DataOutput& output) const;
  virtual void writeBody(DataOutput& output) const;

  const uint16_t nameIndex;
  // As read, the stored length.
  const uint32_t length;
  // The raw body, a view into the bytes the class was read from.
  std::span<const uint8_t> info;
};

using Attributes = std::vector<std::unique_ptr<AttrInfo>>;

// Reads `count` (u2) and then that many attributes.
bool ReadAttributes(DataInput& input, const ConstantPool& pool, int depth, Attributes& out);
void WriteAttributes(DataOutput& output, const Attributes& attributes);
uint16_t HighestReference(const Attributes& attributes);

// Reads one whole attribute, choosing its kind by its exact name. Fails with "Inconsistent reference
// to Constant Pool." when the name index names no Utf8 entry, and refuses Code nested deeper than
// MaxCodeNesting so that no input can exhaust the stack.
inline constexpr int MaxCodeNesting = 64;
std::unique_ptr<AttrInfo> ReadAttrInfo(DataInput& input, const ConstantPool& pool, int depth = 0);

// The records of the table kinds: u2 fields only, read and written in the order fields() gives;
// poolIndexes() are those that refer to the pool.
struct ExceptionInfo {
  uint16_t startPc = 0, endPc = 0, handlerPc = 0, catchType = 0;
  auto fields() { return std::tie(startPc, endPc, handlerPc, catchType); }
  auto fields() const { return std::tie(startPc, endPc, handlerPc, catchType); }
  auto poolIndexes() const { return std::tie(catchType); }
};

struct ExceptionIndexInfo {
  uint16_t exceptionIndex = 0;
  auto fields() { return std::tie(exceptionIndex); }
  auto fields() const { return std::tie(exceptionIndex); }
  auto poolIndexes() const { return std::tie(exceptionIndex); }
};

struct LineNumberInfo {
  uint16_t startPc = 0, lineNumber = 0;
  auto fields() { return std::tie(startPc, lineNumber); }
  auto fields() const { return std::tie(startPc, lineNumber); }
  auto poolIndexes() const { return std::tuple<>(); }
};

struct LocalVariableInfo {
  uint16_t startPc = 0, length = 0, nameIndex = 0, descriptorIndex = 0, index = 0;
  auto fields() { return std::tie(startPc, length, nameIndex, descriptorIndex, index); }
  auto fields() const { return std::tie(startPc, length, nameIndex, descriptorIndex, index); }
  auto poolIndexes() const { return std::tie(nameIndex, descriptorIndex); }
};

struct InnerClassesInfo {
  uint16_t innerClassInfoIndex = 0, outerClassInfoIndex = 0, innerNameIndex = 0, innerClassAccessFlags = 0;
  auto fields() { return std::tie(innerClassInfoIndex, outerClassInfoIndex, innerNameIndex, innerClassAccessFlags); }
  auto fields() const {
    return std::tie(innerClassInfoIndex, outerClassInfoIndex, innerNameIndex, innerClassAccessFlags);
  }
  auto poolIndexes() const { return std::tie(innerClassInfoIndex, outerClassInfoIndex, innerNameIndex); }
};

// Reads a u2 count and then that many records; writes them back the same way.
template <class Record>
bool ReadTable(DataInput& input, std::vector<Record>& out);
template <class Record>
void WriteTable(DataOutput& output, const std::vector<Record>& records);
template <class Record>
uint16_t HighestReference(const std::vector<Record>& records);

class CodeAttrInfo : public AttrInfo {
public:
  using AttrInfo::AttrInfo;
  uint64_t getLength() const override;
  uint16_t highestReference() const override;
  std::string_view getName() const override { return attribute_names::Code; }
  bool readBody(DataInput& input, const ConstantPool& pool, int depth) override;
  void writeBody(DataOutput& output) const override;

  uint16_t maxStack = 0;
  uint16_t maxLocals = 0;
  std::span<const uint8_t> code;
  std::vector<ExceptionInfo> exceptionTable;
  Attributes attributes;
};

// The kinds whose body is a single u2 pool index.
class IndexAttrInfo : public AttrInfo {
public:
  using AttrInfo::AttrInfo;
  bool readBody(DataInput& input, const ConstantPool& pool, int depth) override;
  void writeBody(DataOutput& output) const override;
  uint16_t highestReference() const override { return std::max(nameIndex, index); }

protected:
  uint16_t index = 0;
};

class ConstantValueAttrInfo : public IndexAttrInfo {
public:
  using IndexAttrInfo::IndexAttrInfo;
  std::string_view getName() const override { return attribute_names::ConstantValue; }
  uint16_t constantValueIndex() const { return index; }
};

class SourceFileAttrInfo : public IndexAttrInfo {
public:
  using IndexAttrInfo::IndexAttrInfo;
  std::string_view getName() const override { return attribute_names::SourceFile; }
  uint16_t sourceFileIndex() const { return index; }
};

// The kinds whose body is a u2 count and a table of records.
template <class Record>
class TableAttrInfo : public AttrInfo {
public:
  using AttrInfo::AttrInfo;
  bool readBody(DataInput& input, const ConstantPool&, int) override { return ReadTable(input, entries); }
  void writeBody(DataOutput& output) const override { WriteTable(output, entries); }
  uint16_t highestReference() const override { return std::max(nameIndex, HighestReference(entries)); }

  std::vector<Record> entries;
};

class ExceptionsAttrInfo : public TableAttrInfo<ExceptionIndexInfo> {
public:
  using TableAttrInfo::TableAttrInfo;
  std::string_view getName() const override { return attribute_names::Exceptions; }
};

class LineNumberTableAttrInfo : public TableAttrInfo<LineNumberInfo> {
public:
  using TableAttrInfo::TableAttrInfo;
  std::string_view getName() const override { return attribute_names::LineNumberTable; }
};

class LocalVariableTableAttrInfo : public TableAttrInfo<LocalVariableInfo> {
public:
  using TableAttrInfo::TableAttrInfo;
  std::string_view getName() const override { return attribute_names::LocalVariableTable; }
};

class InnerClassesAttrInfo : public TableAttrInfo<InnerClassesInfo> {
public:
  using TableAttrInfo::TableAttrInfo;
  std::string_view getName() const override { return attribute_names::InnerClasses; }
};

// Has no body whatever its stored length says: only its six header bytes are read and written.
class SyntheticAttrInfo : public AttrInfo {
public:
  using AttrInfo::AttrInfo;
  std::string_view getName() const override { return attribute_names::Synthetic; }
  bool readBody(DataInput&, const ConstantPool&, int) override { return true; }
  void writeBody(DataOutput&) const override {}
};
