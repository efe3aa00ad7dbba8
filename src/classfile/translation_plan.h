#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/string_items.h"

// Where each translated literal's text goes, worked out before the class changes at all.
// A literal is pointed at a Utf8 entry that holds exactly its translation: one the class already
// has, one that an earlier save added and nothing uses any more, or a new one at the end of the
// pool. Utf8 entries the class was loaded with never change, since names, descriptors and
// annotations may share them.
struct TranslationPlan {
  struct Literal {
    std::size_t position;  // in the item list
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
  std::optional<std::string> error;  // why the translations cannot go into the class

  // How much the written class grows at most.
  std::size_t addedBytes() const;
};

TranslationPlan PlanTranslations(const ClassFile& cls, const ItemList& items);

// Carries a plan out on the pool, and can put the pool back as it was.
class PlanApplication {
public:
  PlanApplication(ConstantPool& pool, const TranslationPlan& plan);
  void undo();

private:
  ConstantPool& pool;
  int32_t count;
  std::vector<TranslationPlan::Rewrite> previousBytes;
  std::vector<std::pair<StringCpInfo*, uint16_t>> previousIndexes;
};
