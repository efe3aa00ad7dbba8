#include "classfile/constant_pool.h"

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/report.h"
#include "text/cp1251.h"
#include "text/modified_utf8.h"

void CpInfo::write(DataOutput& out) const {
  if (!out.isOpen()) {
    Report(std::string(messages::NoOutputStream));
    return;
  }
  out.writeU1(tag);
  writeBody(out);
}

Utf8CpInfo::Utf8CpInfo(std::string utf8) : CpInfo(tags::Utf8) { setBytes(std::move(utf8)); }

bool Utf8CpInfo::readBody(DataInput& in) {
  uint16_t length = 0;
  return in.readU2(length) && in.readBytes(bytes, length);
}

void Utf8CpInfo::writeBody(DataOutput& out) const {
  out.writeU2(static_cast<uint16_t>(bytes.size()));
  out.writeBytes(bytes.data(), bytes.size());
}

std::optional<std::u16string> Utf8CpInfo::getUnits() const { return DecodeModifiedUtf8(bytes); }

// Decoded on first use: most entries of a class are names that no one ever shows.
std::string Utf8CpInfo::getText() const {
  if (!text) {
    const std::optional<std::u16string> units = getUnits();
    text = units ? Utf16ToCp1251(*units) : std::string();
  }
  return *text;
}

void Utf8CpInfo::setBytes(std::string utf8) {
  bytes.assign(utf8.begin(), utf8.end());
  text.reset();
}

bool IntegerCpInfo::readBody(DataInput& in) { return in.readU4(value); }

void IntegerCpInfo::writeBody(DataOutput& out) const { out.writeU4(value); }

bool LongCpInfo::readBody(DataInput& in) { return in.readU4(highBytes) && in.readU4(lowBytes); }

void LongCpInfo::writeBody(DataOutput& out) const {
  out.writeU4(highBytes);
  out.writeU4(lowBytes);
}

bool IndexCpInfo::readBody(DataInput& in) { return in.readU2(index); }

void IndexCpInfo::writeBody(DataOutput& out) const { out.writeU2(index); }

bool PairCpInfo::readBody(DataInput& in) { return in.readU2(first) && in.readU2(second); }

void PairCpInfo::writeBody(DataOutput& out) const {
  out.writeU2(first);
  out.writeU2(second);
}

bool MethodHandleCpInfo::readBody(DataInput& in) { return in.readU1(referenceKind) && in.readU2(referenceIndex); }

void MethodHandleCpInfo::writeBody(DataOutput& out) const {
  out.writeU1(referenceKind);
  out.writeU2(referenceIndex);
}

namespace {
std::unique_ptr<CpInfo> NewCpInfo(uint8_t tag) {
  switch (tag) {
    case tags::Utf8: return std::make_unique<Utf8CpInfo>();
    case tags::Integer: return std::make_unique<IntegerCpInfo>();
    case tags::Float: return std::make_unique<FloatCpInfo>();
    case tags::Long: return std::make_unique<LongCpInfo>();
    case tags::Double: return std::make_unique<DoubleCpInfo>();
    case tags::Class: return std::make_unique<ClassCpInfo>();
    case tags::String: return std::make_unique<StringCpInfo>();
    case tags::Fieldref: return std::make_unique<FieldrefCpInfo>();
    case tags::Methodref: return std::make_unique<MethodrefCpInfo>();
    case tags::InterfaceMethodref: return std::make_unique<InterfaceMethodrefCpInfo>();
    case tags::NameAndType: return std::make_unique<NameAndTypeCpInfo>();
    case tags::MethodHandle: return std::make_unique<MethodHandleCpInfo>();
    case tags::MethodType: return std::make_unique<MethodTypeCpInfo>();
    case tags::Dynamic: return std::make_unique<DynamicCpInfo>();
    case tags::InvokeDynamic: return std::make_unique<InvokeDynamicCpInfo>();
    case tags::Module: return std::make_unique<ModuleCpInfo>();
    case tags::Package: return std::make_unique<PackageCpInfo>();
    default: return nullptr;
  }
}
}  // namespace

std::unique_ptr<CpInfo> ReadCpInfo(DataInput& in) {
  uint8_t tag = 0;
  if (!in.isOpen()) {
    Report(std::string(messages::NoInputStream));
    return nullptr;
  }
  if (!in.readU1(tag)) return nullptr;
  std::unique_ptr<CpInfo> entry = NewCpInfo(tag);
  if (!entry) {
    // Unknown tags have always been reported with this message.
    Report(std::string(messages::NoInputStream));
    return nullptr;
  }
  if (!entry->readBody(in)) return nullptr;
  return entry;
}

ConstantPool::ConstantPool(std::vector<std::unique_ptr<CpInfo>> slots)
    : entries(std::move(slots)), loaded(static_cast<int32_t>(entries.size())) {}

CpInfo* ConstantPool::getEntry(int32_t index) const {
  if (index < 0 || index >= getCount()) return nullptr;
  return entries[static_cast<std::size_t>(index)].get();
}

int32_t ConstantPool::append(std::unique_ptr<CpInfo> entry) {
  entries.push_back(std::move(entry));
  return getCount() - 1;
}

void ConstantPool::truncate(int32_t count) {
  if (count >= 0 && count < getCount()) entries.resize(static_cast<std::size_t>(count));
}
