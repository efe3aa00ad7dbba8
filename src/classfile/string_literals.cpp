#include "classfile/string_literals.h"

#include <utility>
#include <vector>

#include "classfile/data_output.h"
#include "classfile/translation_plan.h"
#include "text/modified_utf8.h"

namespace {
void MoveTranslationsIntoItems(const TranslationPlan& plan, ItemList& items) {
  for (const TranslationPlan::Literal& literal : plan.literals) {
    StringItem& item = items[literal.position];
    item.text = std::exchange(item.record.translation, std::u16string());
    item.record.index = literal.utf8Index;
  }
}
}  // namespace

void ClassFile::forEachLiteral(
    const std::function<void(int32_t stringIndex, int32_t utf8Index, std::u16string_view units)>& visit) const {
  std::u16string units;
  for (int32_t i = 1; i < pool->getCount(); ++i) {
    const auto* literal = pool->getEntryAs<StringCpInfo>(i, tags::String);
    const Utf8CpInfo* utf8 = literal ? pool->getUtf8(literal->stringIndex()) : nullptr;
    // Empty and undecodable texts give no item.
    if (utf8 && DecodeModifiedUtf8(utf8->getBytes(), units) && !units.empty()) visit(i, literal->stringIndex(), units);
  }
}

void ClassFile::collectStrings(ItemList& items) const {
  std::size_t literals = 0;
  for (int32_t i = 1; i < pool->getCount(); ++i) literals += pool->getEntryAs<StringCpInfo>(i, tags::String) != nullptr;
  items.reserve(items.size() + literals);
  forEachLiteral([&](int32_t stringIndex, int32_t utf8Index, std::u16string_view units) {
    items.push_back({std::u16string(units), data{utf8Index, {}, stringIndex}});
  });
}

std::optional<std::string> SaveTranslatedClass(ClassFile& cls, ItemList& items, const std::string& path) {
  const TranslationPlan plan = PlanTranslations(cls, items);
  if (plan.error) return plan.error;
  DataOutput output(path);
  // Not open: commit() tells why the file cannot be created, before the class is touched.
  if (!output.isOpen()) return output.commit();
  PlanApplication applied(*cls.pool, plan);
  output.reserve(cls.bytesRead().size() + plan.addedBytes());
  cls.write(output);
  if (std::optional<std::string> error = output.commit()) {
    applied.undo();
    return error;
  }
  MoveTranslationsIntoItems(plan, items);
  return std::nullopt;
}
