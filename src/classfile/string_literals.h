#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "classfile/class_file.h"
#include "classfile/string_items.h"
#include "classfile/translation_plan.h"

// The class with new texts for some of its literals in place, written and read back in memory.
// A translated String entry is pointed at a Utf8 entry holding just its translation; the entries
// the class was loaded with never change, so a name or descriptor sharing a literal's text keeps it.
// Until commit() the class is changed only for this object's lifetime: when it ends uncommitted
// (on any failure path) the pool is put back as it was. It must end before the class does, and
// only one may be alive for a class at a time.
class ClassTranslation {
public:
  ClassTranslation(ClassTranslation&&) noexcept = default;
  // Assigning would keep two alive for one class for a moment, undoing in the wrong order.
  ClassTranslation& operator=(ClassTranslation&&) = delete;

  // The whole translated class.
  const std::vector<uint8_t>& bytes() const { return written; }
  // Keeps the class as translated: each replaced literal, by its position, and the Utf8 entry that
  // now holds its text.
  std::vector<TranslationPlan::Literal> commit();

private:
  friend Result<ClassTranslation> TranslateClass(ClassFile& cls, std::span<const Replacement> replacements);
  ClassTranslation(std::unique_ptr<PlanApplication> applied, std::vector<TranslationPlan::Literal> literals,
                   std::vector<uint8_t> written);

  std::unique_ptr<PlanApplication> applied;
  std::vector<TranslationPlan::Literal> literals;
  std::vector<uint8_t> written;
};

// Fails, with the class as it was, when a new text does not fit the class or the class written
// would not load again with the same number of literals.
Result<ClassTranslation> TranslateClass(ClassFile& cls, std::span<const Replacement> replacements);
