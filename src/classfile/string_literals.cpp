#include "classfile/string_literals.h"

#include <utility>
#include <vector>

#include "classfile/data_output.h"
#include "text/cp1251.h"
#include "text/modified_utf8.h"

namespace {
constexpr std::size_t MaxUtf8Length = 65535;

std::string EncodeTranslation(std::string_view text) { return EncodeModifiedUtf8(Cp1251ToUtf16(text)); }

// Names a literal in a message: its place in the list and the start of its text, as UTF-8.
std::string DescribeItem(const ItemList& items, std::size_t position) {
  constexpr std::size_t shown = 40;
  const std::string& text = items[position].text;
  std::string quoted = Utf16ToUtf8(Cp1251ToUtf16(std::string_view(text).substr(0, shown)));
  if (text.size() > shown) quoted += "...";
  return "string " + std::to_string(position + 1) + " \"" + quoted + "\"";
}

struct Change {
  std::size_t position;
  StringCpInfo* literal;
  std::string encoded;
};

// Every translation, encoded and checked against the format's limits before anything changes.
struct Plan {
  std::vector<Change> changes;
  std::optional<std::string> error;
};

// A String entry keeps the Utf8 entry it was given by an earlier save of this session; any other
// Utf8 entry may be shared with names, descriptors or annotations and must stay as it is.
bool OwnsItsText(const ConstantPool& pool, const StringCpInfo& literal) {
  return literal.stringIndex() >= pool.loadedCount();
}

Plan MakePlan(const ClassFile& cls, const ItemList& items) {
  Plan plan;
  int32_t count = cls.pool->getCount();
  for (std::size_t position = 0; position < items.size(); ++position) {
    const data& record = items[position].record;
    auto* literal = cls.pool->getEntryAs<StringCpInfo>(record.stringIndex, tags::String);
    if (record.translation.empty() || !literal) continue;
    std::string encoded = EncodeTranslation(record.translation);
    if (encoded.size() > MaxUtf8Length) {
      plan.error = "The translation of " + DescribeItem(items, position) + " is too long for a class file: " +
                   std::to_string(encoded.size()) + " bytes encoded, at most 65535.";
      return plan;
    }
    if (!OwnsItsText(*cls.pool, *literal) && ++count > ConstantPool::MaxCount) {
      plan.error = "The class has no room for the translation of " + DescribeItem(items, position) +
                   ": its constant pool would exceed 65535 entries.";
      return plan;
    }
    plan.changes.push_back({position, literal, std::move(encoded)});
  }
  return plan;
}

// What applying a plan changed in the pool, so that a failed write can be undone.
class PoolUndo {
public:
  explicit PoolUndo(ConstantPool& pool) : pool(pool), count(pool.getCount()) {}

  void apply(const Change& change) {
    if (OwnsItsText(pool, *change.literal)) {
      Utf8CpInfo* own = pool.getUtf8(change.literal->stringIndex());
      const std::span<const uint8_t> old = own->getBytes();
      rewritten.emplace_back(own, std::string(old.begin(), old.end()));
      own->setBytes(change.encoded);
      return;
    }
    repointed.emplace_back(change.literal, change.literal->stringIndex());
    const int32_t index = pool.append(std::make_unique<Utf8CpInfo>(change.encoded));
    change.literal->setStringIndex(static_cast<uint16_t>(index));
  }

  void undo() {
    for (auto& [entry, bytes] : rewritten) entry->setBytes(std::move(bytes));
    for (auto& [literal, index] : repointed) literal->setStringIndex(index);
    pool.truncate(count);
  }

private:
  ConstantPool& pool;
  int32_t count;
  std::vector<std::pair<Utf8CpInfo*, std::string>> rewritten;
  std::vector<std::pair<StringCpInfo*, uint16_t>> repointed;
};

void MoveTranslationsIntoItems(const Plan& plan, ItemList& items) {
  for (const Change& change : plan.changes) {
    StringItem& item = items[change.position];
    item.text = std::exchange(item.record.translation, std::string());
    item.record.index = change.literal->stringIndex();
  }
}
}  // namespace

void ClassFile::collectStrings(ItemList& items) const {
  for (int32_t i = 1; i < pool->getCount(); ++i) {
    const auto* literal = pool->getEntryAs<StringCpInfo>(i, tags::String);
    const Utf8CpInfo* utf8 = literal ? pool->getUtf8(literal->stringIndex()) : nullptr;
    if (!utf8) continue;
    std::string text = utf8->getText();
    if (text.empty()) continue;
    items.push_back({std::move(text), data{literal->stringIndex(), {}, i}});
  }
}

std::optional<std::string> CheckTranslations(const ClassFile& cls, const ItemList& items) {
  return MakePlan(cls, items).error;
}

std::optional<std::string> SaveTranslatedClass(ClassFile& cls, ItemList& items, const std::string& path) {
  const Plan plan = MakePlan(cls, items);
  if (plan.error) return plan.error;
  DataOutput output(path);
  // Not open: commit() tells why the file cannot be created, before the class is touched.
  if (!output.isOpen()) return output.commit();
  PoolUndo undo(*cls.pool);
  for (const Change& change : plan.changes) undo.apply(change);
  cls.write(output);
  if (std::optional<std::string> error = output.commit()) {
    undo.undo();
    return error;
  }
  MoveTranslationsIntoItems(plan, items);
  return std::nullopt;
}
