/*
 * Reads and writes constant-pool entries and the pool itself. ReadCpInfo reads a tag, builds the
 * matching kind in the pool's arena through NewCpInfo and lets that entry read its body.
 * ConstantPool::read fills slots from 1 on this way, leaving empty the slot after each Long or
 * Double. Each entry writes its tag and then its body in the layout it was read with. Utf8 entries
 * can take new bytes or be appended, and truncate drops appended entries again.
 */
#include "classfile/constant_pool.h"

#include <algorithm>

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/messages.h"
#include "text/modified_utf8.h"

void CpInfo::write(DataOutput& out) const {
  out.writeU1(tag);
  writeBody(out);
}

bool Utf8CpInfo::readBody(DataInput& in) {
  uint16_t length = 0;
  // readBytes gives a view into the input, so the text is not copied.
  return in.readU2(length) && in.readBytes(bytes, length);
}

void Utf8CpInfo::writeBody(DataOutput& out) const {
  // A replacement can be longer than a u2 holds; the count then marks the output as not fitting.
  out.writeCountU2(bytes.size());
  out.writeBytes(bytes.data(), bytes.size());
}

// Decoded only when asked: most entries of a class are names that no one ever shows.
std::optional<std::u16string> Utf8CpInfo::getText() const { return DecodeModifiedUtf8(bytes); }

void Utf8CpInfo::setBytes(std::string utf8) {
  // The string is moved in first and only then viewed: a short string's characters move with it,
  // so a view taken before the move would point at the argument.
  replacement = std::move(utf8);
  bytes = {reinterpret_cast<const uint8_t*>(replacement.data()), replacement.size()};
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
template <class Kind>
CpInfoPtr Make(std::pmr::memory_resource& memory) {
  // new_object takes memory from the arena and constructs there; DestroyOnly later runs only the
  // destructor, and the memory goes with the arena.
  return CpInfoPtr(std::pmr::polymorphic_allocator<>(&memory).new_object<Kind>());
}

CpInfoPtr NewCpInfo(uint8_t tag, std::pmr::memory_resource& memory) {
  switch (tag) {
    case tags::Utf8: return Make<Utf8CpInfo>(memory);
    case tags::Integer: return Make<IntegerCpInfo>(memory);
    case tags::Float: return Make<FloatCpInfo>(memory);
    case tags::Long: return Make<LongCpInfo>(memory);
    case tags::Double: return Make<DoubleCpInfo>(memory);
    case tags::Class: return Make<ClassCpInfo>(memory);
    case tags::String: return Make<StringCpInfo>(memory);
    case tags::Fieldref: return Make<FieldrefCpInfo>(memory);
    case tags::Methodref: return Make<MethodrefCpInfo>(memory);
    case tags::InterfaceMethodref: return Make<InterfaceMethodrefCpInfo>(memory);
    case tags::NameAndType: return Make<NameAndTypeCpInfo>(memory);
    case tags::MethodHandle: return Make<MethodHandleCpInfo>(memory);
    case tags::MethodType: return Make<MethodTypeCpInfo>(memory);
    case tags::Dynamic: return Make<DynamicCpInfo>(memory);
    case tags::InvokeDynamic: return Make<InvokeDynamicCpInfo>(memory);
    case tags::Module: return Make<ModuleCpInfo>(memory);
    case tags::Package: return Make<PackageCpInfo>(memory);
    default: return nullptr;
  }
}
}  // namespace

CpInfoPtr ReadCpInfo(DataInput& in, std::pmr::memory_resource& memory) {
  uint8_t tag = 0;
  if (!in.readU1(tag)) return nullptr;
  CpInfoPtr entry = NewCpInfo(tag, memory);
  // Unknown tags have always been told with this message.
  if (!entry) {
    in.fail(messages::NoInputStream);
    return nullptr;
  }
  // A cut-off body is already recorded by the cursor; the entry is destroyed when the pointer
  // leaves.
  if (!entry->readBody(in)) return nullptr;
  return entry;
}

// Sized for a typical entry, so that most pools take one block.
ConstantPool::ConstantPool(std::size_t count) : arena(count * 40) { entries.resize(count); }

std::unique_ptr<ConstantPool> ConstantPool::read(DataInput& in) {
  uint16_t count = 0;
  // Every entry has at least three bytes; a forged count is refused before the slots are made.
  if (!in.readU2(count) || !in.require(count > 0 ? (count - 1) * std::size_t{3} : 0)) return nullptr;
  std::unique_ptr<ConstantPool> pool(new ConstantPool(count));
  // Slot 0 is never read or stored.
  for (std::size_t i = 1; i < count; ++i) {
    CpInfoPtr& slot = pool->entries[i];
    slot = ReadCpInfo(in, pool->arena);
    if (!slot) return nullptr;
    // A Long or Double takes two slots; the second stays empty, and must be inside the pool.
    if (slot->tag == tags::Long || slot->tag == tags::Double) {
      // With count 5, a Long in slot 4 makes i 5 and fails; one in slot 3 leaves slot 4 empty.
      if (++i >= count) {
        in.fail(messages::WideEntryInLastSlot);
        return nullptr;
      }
    }
  }
  // Set only after every entry is read, so every appended entry has an index at or past it.
  pool->loaded = count;
  return pool;
}

uint16_t ConstantPool::highestReference() const {
  uint16_t highest = 0;
  for (const CpInfoPtr& entry : entries) {
    if (entry) highest = std::max(highest, entry->highestReference());
  }
  return highest;
}

CpInfo* ConstantPool::getEntry(int32_t index) const {
  // In-range empty slots yield null as well.
  if (index < 0 || index >= getCount()) return nullptr;
  return entries[static_cast<std::size_t>(index)].get();
}

int32_t ConstantPool::appendUtf8(std::string utf8) {
  // The arena's memory is not given back by truncate; only destructors run there.
  entries.push_back(Make<Utf8CpInfo>(arena));
  static_cast<Utf8CpInfo*>(entries.back().get())->setBytes(std::move(utf8));
  return getCount() - 1;
}

void ConstantPool::truncate(int32_t count) {
  // Counts outside [0, getCount()) change nothing; truncate(loadedCount()) drops every appended
  // entry.
  if (count >= 0 && count < getCount()) entries.resize(static_cast<std::size_t>(count));
}
