#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DataInput;
class DataOutput;

// Tags of the constant kinds of the class-file format.
namespace tags {
inline constexpr uint8_t Utf8 = 1, Integer = 3, Float = 4, Long = 5, Double = 6, Class = 7, String = 8,
                         Fieldref = 9, Methodref = 10, InterfaceMethodref = 11, NameAndType = 12,
                         MethodHandle = 15, MethodType = 16, Dynamic = 17, InvokeDynamic = 18,
                         Module = 19, Package = 20;
}

// One constant-pool entry. Every entry is held as the bits it was read with, so that it is
// written back unchanged; only Utf8 entries ever change.
class CpInfo {
public:
  explicit CpInfo(uint8_t tag) : tag(tag) {}
  virtual ~CpInfo() = default;

  virtual bool readBody(DataInput& in) = 0;
  void write(DataOutput& out) const;
  virtual void writeBody(DataOutput& out) const = 0;
  // The highest pool index the entry refers to; 0 when it refers to none.
  virtual uint16_t highestReference() const { return 0; }

  const uint8_t tag;
};

class Utf8CpInfo : public CpInfo {
public:
  Utf8CpInfo() : CpInfo(tags::Utf8) {}

  bool readBody(DataInput& in) override;
  void writeBody(DataOutput& out) const override;

  std::size_t length() const { return bytes.size(); }
  // Until replaced, the bytes are a view into the bytes the class was read from.
  std::span<const uint8_t> getBytes() const { return bytes; }
  // The decoded text; nothing when the bytes do not decode.
  std::optional<std::u16string> getText() const;
  void setBytes(std::string utf8);

private:
  std::span<const uint8_t> bytes;
  std::string replacement;
};

// Integer and Float: one u4, never interpreted.
class IntegerCpInfo : public CpInfo {
public:
  explicit IntegerCpInfo(uint8_t tag = tags::Integer) : CpInfo(tag) {}
  bool readBody(DataInput& in) override;
  void writeBody(DataOutput& out) const override;
  uint32_t value = 0;
};

class FloatCpInfo : public IntegerCpInfo {
public:
  FloatCpInfo() : IntegerCpInfo(tags::Float) {}
};

// Long and Double: two u4, never interpreted. Each takes two pool slots.
class LongCpInfo : public CpInfo {
public:
  explicit LongCpInfo(uint8_t tag = tags::Long) : CpInfo(tag) {}
  bool readBody(DataInput& in) override;
  void writeBody(DataOutput& out) const override;
  uint32_t highBytes = 0;
  uint32_t lowBytes = 0;
};

class DoubleCpInfo : public LongCpInfo {
public:
  DoubleCpInfo() : LongCpInfo(tags::Double) {}
};

// The kinds whose body is one u2 pool index.
class IndexCpInfo : public CpInfo {
public:
  using CpInfo::CpInfo;
  bool readBody(DataInput& in) override;
  void writeBody(DataOutput& out) const override;
  uint16_t highestReference() const override { return index; }

protected:
  uint16_t index = 0;
};

class ClassCpInfo : public IndexCpInfo {
public:
  ClassCpInfo() : IndexCpInfo(tags::Class) {}
  uint16_t nameIndex() const { return index; }
};

class StringCpInfo : public IndexCpInfo {
public:
  StringCpInfo() : IndexCpInfo(tags::String) {}
  uint16_t stringIndex() const { return index; }
  void setStringIndex(uint16_t utf8Index) { index = utf8Index; }
};

class MethodTypeCpInfo : public IndexCpInfo {
public:
  MethodTypeCpInfo() : IndexCpInfo(tags::MethodType) {}
  uint16_t descriptorIndex() const { return index; }
};

// Module and Package name a Utf8 entry.
class ModuleCpInfo : public IndexCpInfo {
public:
  explicit ModuleCpInfo(uint8_t tag = tags::Module) : IndexCpInfo(tag) {}
  uint16_t nameIndex() const { return index; }
};

class PackageCpInfo : public ModuleCpInfo {
public:
  PackageCpInfo() : ModuleCpInfo(tags::Package) {}
};

// The kinds whose body is two u2 pool indexes.
class PairCpInfo : public CpInfo {
public:
  using CpInfo::CpInfo;
  bool readBody(DataInput& in) override;
  void writeBody(DataOutput& out) const override;
  uint16_t highestReference() const override { return std::max(first, second); }

protected:
  uint16_t first = 0;
  uint16_t second = 0;
};

class RefCpInfo : public PairCpInfo {
public:
  using PairCpInfo::PairCpInfo;
  uint16_t classIndex() const { return first; }
  uint16_t nameAndTypeIndex() const { return second; }
};

class FieldrefCpInfo : public RefCpInfo {
public:
  FieldrefCpInfo() : RefCpInfo(tags::Fieldref) {}
};

class MethodrefCpInfo : public RefCpInfo {
public:
  MethodrefCpInfo() : RefCpInfo(tags::Methodref) {}
};

class InterfaceMethodrefCpInfo : public RefCpInfo {
public:
  InterfaceMethodrefCpInfo() : RefCpInfo(tags::InterfaceMethodref) {}
};

class NameAndTypeCpInfo : public PairCpInfo {
public:
  NameAndTypeCpInfo() : PairCpInfo(tags::NameAndType) {}
  uint16_t nameIndex() const { return first; }
  uint16_t descriptorIndex() const { return second; }
};

// Dynamic and InvokeDynamic: a bootstrap method and a name-and-type.
class DynamicCpInfo : public PairCpInfo {
public:
  explicit DynamicCpInfo(uint8_t tag = tags::Dynamic) : PairCpInfo(tag) {}
  uint16_t bootstrapMethodAttrIndex() const { return first; }
  uint16_t nameAndTypeIndex() const { return second; }
  // The first index is into the bootstrap methods, not the pool.
  uint16_t highestReference() const override { return second; }
};

class InvokeDynamicCpInfo : public DynamicCpInfo {
public:
  InvokeDynamicCpInfo() : DynamicCpInfo(tags::InvokeDynamic) {}
};

class MethodHandleCpInfo : public CpInfo {
public:
  MethodHandleCpInfo() : CpInfo(tags::MethodHandle) {}
  bool readBody(DataInput& in) override;
  void writeBody(DataOutput& out) const override;
  uint16_t highestReference() const override { return referenceIndex; }
  uint8_t referenceKind = 0;
  uint16_t referenceIndex = 0;
};

// Entries live in their pool's arena, so that the thousands of small entries of a class cost no
// allocation each and go all together; only their destructors run one by one.
struct DestroyOnly {
  void operator()(CpInfo* entry) const { entry->~CpInfo(); }
};
using CpInfoPtr = std::unique_ptr<CpInfo, DestroyOnly>;

// Reads one entry, tag first, into `memory`. Fails with "No input stream was provided." for a tag
// outside the format, and yields nothing then or when the body is cut short.
CpInfoPtr ReadCpInfo(DataInput& in, std::pmr::memory_resource& memory);

// The pool by index: slot 0 and the slot after each Long and Double are empty.
class ConstantPool {
public:
  static constexpr int32_t MaxCount = 65535;

  // Reads the count and then the entries; yields nothing when an entry cannot be read or a Long or
  // Double would take a slot past the end.
  static std::unique_ptr<ConstantPool> read(DataInput& in);

  int32_t getCount() const { return static_cast<int32_t>(entries.size()); }
  // The entry in slot `index`, or nothing for an empty slot or an index outside the pool.
  CpInfo* getEntry(int32_t index) const;
  // The entry in slot `index` if it has the kind T, else nothing.
  template <class T> T* getEntryAs(int32_t index, uint8_t tag) const {
    CpInfo* entry = getEntry(index);
    return entry && entry->tag == tag ? static_cast<T*>(entry) : nullptr;
  }
  Utf8CpInfo* getUtf8(int32_t index) const { return getEntryAs<Utf8CpInfo>(index, tags::Utf8); }
  // The highest index that any entry refers to.
  uint16_t highestReference() const;

  // The number of slots the class was read with; entries from here on were added by this program.
  int32_t loadedCount() const { return loaded; }
  // Adds a Utf8 entry at the end and yields its index; the caller checks MaxCount first.
  int32_t appendUtf8(std::string utf8);
  // Drops the entries from `count` on, undoing appends.
  void truncate(int32_t count);

private:
  explicit ConstantPool(std::size_t count);

  std::pmr::monotonic_buffer_resource arena;
  std::vector<CpInfoPtr> entries;
  int32_t loaded = 0;
};
