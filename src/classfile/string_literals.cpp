/*
 * Lists a class's string literals and writes a translated copy of the class. forEachLiteral is the
 * single filter for what counts as a literal, so collectStrings, CountLiterals and the check after
 * writing all agree. TranslateClass plans the new texts, applies them to the pool through a
 * PlanApplication, writes the class and reads the written bytes back. The pool stays changed only
 * while the returned ClassTranslation holds that application, until commit() keeps it.
 */
#include "classfile/string_literals.h"

#include <optional>
#include <utility>

#include "classfile/data_output.h"
#include "text/modified_utf8.h"

void ClassFile::forEachLiteral(
    const std::function<void(int32_t stringIndex, int32_t utf8Index, std::u16string_view units)>& visit) const {
  // One buffer serves every entry, so the view handed to visit is valid only during that call; a
  // caller that keeps the text must copy it.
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
  // Counts every String entry. This is an upper bound on the items, since empty or undecodable
  // texts give none; items is appended to, never cleared.
  for (int32_t i = 1; i < pool->getCount(); ++i) literals += pool->getEntryAs<StringCpInfo>(i, tags::String) != nullptr;
  items.reserve(items.size() + literals);
  forEachLiteral([&](int32_t stringIndex, int32_t utf8Index, std::u16string_view units) {
    items.push_back({std::u16string(units), data{utf8Index, stringIndex}});
  });
}

namespace {
std::size_t CountLiterals(const ClassFile& cls) {
  std::size_t count = 0;
  cls.forEachLiteral([&](int32_t, int32_t, std::u16string_view) { ++count; });
  return count;
}

// The written class must be one this program can open again, listing the literals the class had.
Status VerifyWritten(const DataOutput& output, std::size_t literals) {
  if (!output.fits()) {
    return Error{"The translated class does not fit the class-file format: a count or length is too large.", {}};
  }
  const Result<std::unique_ptr<ClassFile>> reread = ReadClassFile(output.bytes());
  if (!reread) return Error{"The translated class would not load again: " + reread.error().message, {}};
  if (const std::size_t listed = CountLiterals(**reread); listed != literals) {
    return Error{"The translated class would list " + std::to_string(listed) + " string literals instead of " +
                 std::to_string(literals) + ".", {}};
  }
  return {};
}
}  // namespace

ClassTranslation::ClassTranslation(std::unique_ptr<PlanApplication> applied,
                                   std::vector<TranslationPlan::Literal> literals, std::vector<uint8_t> written)
    : applied(std::move(applied)), literals(std::move(literals)), written(std::move(written)) {}

std::vector<TranslationPlan::Literal> ClassTranslation::commit() {
  applied->keep();
  // Leaves the list empty, so a second commit returns nothing.
  return std::exchange(literals, {});
}

Result<ClassTranslation> TranslateClass(ClassFile& cls, std::span<const Replacement> replacements) {
  Result<TranslationPlan> plan = PlanTranslations(cls, replacements);
  if (!plan) return plan.error();
  // Counted before the pool changes, so the written class is compared with the class as loaded.
  const std::size_t literals = CountLiterals(cls);
  auto applied = std::make_unique<PlanApplication>(*cls.pool, *plan);
  DataOutput output;
  output.reserve(cls.bytesRead().size() + plan->addedBytes());
  cls.write(output);
  // Returning here destroys applied, which puts the pool back as it was.
  if (Status verified = VerifyWritten(output, literals); !verified) return verified.error();
  return ClassTranslation(std::move(applied), std::move(plan->literals), output.takeBytes());
}
