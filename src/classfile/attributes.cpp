/*
 * Reads and writes class-file attributes. ReadAttributes reads a count and then each attribute
 * through ReadAttrInfo, which resolves the name in the constant pool, picks a subclass by exact
 * name and lets it read its own body. Unknown names keep their body as raw bytes. Writing mirrors
 * reading: the name index, the length from getLength and the body. The tables of fixed u2 records
 * share ReadTable, WriteTable and HighestReference, which walk each record's fields() or
 * poolIndexes() tuple. Code attributes hold nested attributes, and a depth count bounds the
 * nesting.
 */
#include "classfile/attributes.h"

#include <algorithm>
#include <tuple>

#include "classfile/constant_pool.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/messages.h"

// The base kind keeps exactly `length` bytes as they are; the pool and depth are not needed for
// that.
bool AttrInfo::readBody(DataInput& input, const ConstantPool&, int) { return input.readBytes(info, length); }

// The length written is recomputed from the contents rather than taken from the one read, so a
// body changed in memory still gets a matching length.
void AttrInfo::write(DataOutput& output) const {
  output.writeU2(nameIndex);
  output.writeCountU4(getLength());
  writeBody(output);
}

void AttrInfo::writeBody(DataOutput& output) const { output.writeBytes(info.data(), info.size()); }

template <class Record>
bool ReadTable(DataInput& input, std::vector<Record>& out) {
  uint16_t count = 0;
  if (!input.readU2(count)) return false;
  // Checked before anything is allocated for a forged count.
  constexpr std::size_t recordSize = 2 * std::tuple_size_v<decltype(Record{}.fields())>;
  if (!input.require(count * recordSize)) return false;
  out.resize(count);
  for (Record& record : out) {
    // The && fold stops at the first field that fails to read.
    const bool ok = std::apply([&](auto&... field) { return (input.readU2(field) && ...); }, record.fields());
    if (!ok) return false;
  }
  return true;
}

// The largest pool index any record names, or 0 for an empty table.
template <class Record>
uint16_t HighestReference(const std::vector<Record>& records) {
  uint16_t highest = 0;
  for (const Record& record : records) {
    std::apply([&](const auto&... index) { highest = std::max({highest, index...}); }, record.poolIndexes());
  }
  return highest;
}

template <class Record>
void WriteTable(DataOutput& output, const std::vector<Record>& records) {
  output.writeCountU2(records.size());
  for (const Record& record : records) {
    std::apply([&](const auto&... field) { (output.writeU2(field), ...); }, record.fields());
  }
}

// Explicit instantiations let other files use these templates for these record types without
// seeing their definitions.
template bool ReadTable(DataInput&, std::vector<ExceptionInfo>&);
template bool ReadTable(DataInput&, std::vector<ExceptionIndexInfo>&);
template bool ReadTable(DataInput&, std::vector<LineNumberInfo>&);
template bool ReadTable(DataInput&, std::vector<LocalVariableInfo>&);
template bool ReadTable(DataInput&, std::vector<InnerClassesInfo>&);
template uint16_t HighestReference(const std::vector<ExceptionInfo>&);
template uint16_t HighestReference(const std::vector<ExceptionIndexInfo>&);
template uint16_t HighestReference(const std::vector<LineNumberInfo>&);
template uint16_t HighestReference(const std::vector<LocalVariableInfo>&);
template uint16_t HighestReference(const std::vector<InnerClassesInfo>&);
template void WriteTable(DataOutput&, const std::vector<ExceptionInfo>&);
template void WriteTable(DataOutput&, const std::vector<ExceptionIndexInfo>&);
template void WriteTable(DataOutput&, const std::vector<LineNumberInfo>&);
template void WriteTable(DataOutput&, const std::vector<LocalVariableInfo>&);
template void WriteTable(DataOutput&, const std::vector<InnerClassesInfo>&);

// 12 covers max_stack (2), max_locals (2), code_length (4), the exception table count (2) and the
// attributes count (2); each exception entry adds 8, and each nested attribute adds a 6-byte
// header plus its body. Five bytes of code with one nested body of 6 bytes give 12 + 5 + 6 + 6 =
// 29. The 64-bit sum cannot overflow.
uint64_t CodeAttrInfo::getLength() const {
  uint64_t total = 12 + uint64_t{code.size()} + 8 * uint64_t{exceptionTable.size()};
  for (const auto& attribute : attributes) total += 6 + attribute->getLength();
  return total;
}

// Includes the Code attribute's own name index as well as those of its table and nested
// attributes.
uint16_t CodeAttrInfo::highestReference() const {
  uint16_t highest = std::max(nameIndex, HighestReference(exceptionTable));
  for (const auto& attribute : attributes) highest = std::max(highest, attribute->highestReference());
  return highest;
}

// Reads in class-file order, with nested attributes one level deeper; once the nested attributes
// are read, the recomputed length must still fit in a u4.
bool CodeAttrInfo::readBody(DataInput& input, const ConstantPool& pool, int depth) {
  uint32_t codeLength = 0;
  if (!(input.readU2(maxStack) && input.readU2(maxLocals) && input.readU4(codeLength) &&
        input.readBytes(code, codeLength) && ReadTable(input, exceptionTable) &&
        ReadAttributes(input, pool, depth + 1, attributes))) {
    return false;
  }
  // The length is computed when written; a nested attribute that claims a body it does not have
  // (Synthetic) can push it past what a u4 holds.
  return getLength() <= UINT32_MAX || input.fail(messages::CodeTooLong);
}

// Mirrors readBody field for field; the code length comes from the bytes held, not the one read.
void CodeAttrInfo::writeBody(DataOutput& output) const {
  output.writeU2(maxStack);
  output.writeU2(maxLocals);
  output.writeCountU4(code.size());
  output.writeBytes(code.data(), code.size());
  WriteTable(output, exceptionTable);
  WriteAttributes(output, attributes);
}

bool IndexAttrInfo::readBody(DataInput& input, const ConstantPool&, int) { return input.readU2(index); }

void IndexAttrInfo::writeBody(DataOutput& output) const { output.writeU2(index); }

namespace {
template <class Kind>
std::unique_ptr<AttrInfo> Make(uint16_t nameIndex, uint32_t length) {
  return std::make_unique<Kind>(nameIndex, length);
}

// The kind follows the exact name alone, wherever the attribute stands.
std::unique_ptr<AttrInfo> NewAttrInfo(const Utf8CpInfo& name, uint16_t nameIndex, uint32_t length) {
  namespace n = attribute_names;
  using Factory = std::unique_ptr<AttrInfo> (*)(uint16_t, uint32_t);
  // The search is linear and compares the name's bytes exactly, case included.
  static constexpr std::pair<std::string_view, Factory> kinds[] = {
      {n::Code, Make<CodeAttrInfo>},
      {n::ConstantValue, Make<ConstantValueAttrInfo>},
      {n::Exceptions, Make<ExceptionsAttrInfo>},
      {n::LineNumberTable, Make<LineNumberTableAttrInfo>},
      {n::SourceFile, Make<SourceFileAttrInfo>},
      {n::LocalVariableTable, Make<LocalVariableTableAttrInfo>},
      {n::InnerClasses, Make<InnerClassesAttrInfo>},
      {n::Synthetic, Make<SyntheticAttrInfo>},
  };
  const std::span<const uint8_t> bytes = name.getBytes();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const auto& [kindName, make] : kinds) {
    if (text == kindName) return make(nameIndex, length);
  }
  // Any other name, known or not, is kept as raw bytes by the base class.
  return std::make_unique<AttrInfo>(nameIndex, length);
}
}  // namespace

std::unique_ptr<AttrInfo> ReadAttrInfo(DataInput& input, const ConstantPool& pool, int depth) {
  // The depth is checked before anything is read, so a deep chain of Code attributes stops at
  // MaxCodeNesting.
  if (depth > MaxCodeNesting) {
    input.fail(messages::NestedTooDeep);
    return nullptr;
  }
  uint16_t nameIndex = 0;
  uint32_t length = 0;
  if (!input.readU2(nameIndex) || !input.readU4(length)) return nullptr;
  const Utf8CpInfo* name = pool.getUtf8(nameIndex);
  // A null result from getUtf8 for the name index fails the read as an inconsistent pool
  // reference.
  if (!name) {
    input.fail(messages::InconsistentPoolReference);
    return nullptr;
  }
  std::unique_ptr<AttrInfo> attribute = NewAttrInfo(*name, nameIndex, length);
  if (!attribute->readBody(input, pool, depth)) return nullptr;
  return attribute;
}

bool ReadAttributes(DataInput& input, const ConstantPool& pool, int depth, Attributes& out) {
  uint16_t count = 0;
  // Every attribute has a six-byte header, which bounds a forged count before anything is allocated.
  if (!input.readU2(count) || !input.require(std::size_t{count} * 6)) return false;
  // Reserving is bounded, since require has already checked for six bytes per attribute.
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::unique_ptr<AttrInfo> attribute = ReadAttrInfo(input, pool, depth);
    // The first attribute that fails ends the read; `out` keeps those already read.
    if (!attribute) return false;
    out.push_back(std::move(attribute));
  }
  return true;
}

// Gives 0 for an empty list.
uint16_t HighestReference(const Attributes& attributes) {
  uint16_t highest = 0;
  for (const auto& attribute : attributes) highest = std::max(highest, attribute->highestReference());
  return highest;
}

void WriteAttributes(DataOutput& output, const Attributes& attributes) {
  output.writeCountU2(attributes.size());
  for (const auto& attribute : attributes) attribute->write(output);
}
