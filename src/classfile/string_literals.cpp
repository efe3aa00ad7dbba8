#include "classfile/string_literals.h"

#include <utility>
#include <vector>

#include "classfile/data_output.h"
#include "classfile/translation_plan.h"

namespace {
void MoveTranslationsIntoItems(const TranslationPlan& plan, ItemList& items) {
  for (const TranslationPlan::Literal& literal : plan.literals) {
    StringItem& item = items[literal.position];
    item.text = std::exchange(item.record.translation, std::string());
    item.record.index = literal.utf8Index;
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

std::optional<std::string> SaveTranslatedClass(ClassFile& cls, ItemList& items, const std::string& path) {
  const TranslationPlan plan = PlanTranslations(cls, items);
  if (plan.error) return plan.error;
  DataOutput output(path);
  // Not open: commit() tells why the file cannot be created, before the class is touched.
  if (!output.isOpen()) return output.commit();
  PlanApplication applied(*cls.pool, plan);
  cls.write(output);
  if (std::optional<std::string> error = output.commit()) {
    applied.undo();
    return error;
  }
  MoveTranslationsIntoItems(plan, items);
  return std::nullopt;
}
