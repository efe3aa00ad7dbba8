#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "classfile/class_file.h"
#include "classfile/string_items.h"

// Where each translated literal's text goes, worked out before the class changes at all.
// A literal is pointed at a Utf8 entry that holds exactly its translation: one the class already
// has, one that an earlier save added and nothing uses any more, or a new one at the end of the
// pool. Utf8 entries the class was loaded with never change, since names, descriptors and
// annotations may share them.
struct TranslationPlan {
  struct Literal {
    std::size_t position;  // in the class's list of literals
    StringCpInfo* entry;
    int32_t utf8Index;     // where the entry points afterwards
  };
  struct Rewrite {
    int32_t utf8Index;
    std::string bytes;
  };

  // Deques: the planner keeps views of their strings while it works.
  std::deque<std::string> appended;  // new Utf8 entries, in pool order
  std::deque<Rewrite> rewritten;     // entries added by earlier saves, reused, in order
  std::vector<Literal> literals;

  // How much the written class grows at most.
  std::size_t addedBytes() const;
};

// Fails when a translation does not fit the class: too long, no room left in the pool, or a class
// that refers to entries past the end of its pool, which new entries would give a meaning.
Result<TranslationPlan> PlanTranslations(const ClassFile& cls, std::span<const Replacement> replacements);

// Carries a plan out on the pool for its own lifetime: unless kept, the pool is put back as it was
// when it ends, whatever path that is on.
class PlanApplication {
public:
  PlanApplication(ConstantPool& pool, const TranslationPlan& plan);
  ~PlanApplication();
  PlanApplication(const PlanApplication&) = delete;
  PlanApplication& operator=(const PlanApplication&) = delete;

  // Leaves the pool as the plan made it.
  void keep() { kept = true; }

private:
  ConstantPool& pool;
  int32_t count;
  std::vector<TranslationPlan::Rewrite> previousBytes;
  std::vector<std::pair<StringCpInfo*, uint16_t>> previousIndexes;
  bool kept = false;
};
