/*
 * Decides, without touching the class, which Utf8 entry each translated String entry will point
 * at, then carries that decision out on the pool in a way that can be undone. PlanTranslations
 * feeds each replacement to a Planner, which maps entries by content and counts how many String
 * entries use each entry added after loading. PlanApplication appends, rewrites and repoints in
 * that order, recording what it changed, and its destructor reverses it unless keep() was called.
 */
#include "classfile/translation_plan.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "text/modified_utf8.h"
#include "text/utf8.h"

namespace {
// A Utf8 entry's byte length is stored in two bytes.
constexpr std::size_t MaxUtf8Length = 65535;

std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Names a literal in a message: its place in the list and the start of its text, as UTF-8.
std::string DescribeLiteral(const ConstantPool& pool, const StringCpInfo& literal, std::size_t position) {
  constexpr std::size_t shown = 40;
  std::u16string text;
  if (const Utf8CpInfo* utf8 = pool.getUtf8(literal.stringIndex())) DecodeModifiedUtf8(utf8->getBytes(), text);
  std::string quoted = Utf16ToUtf8(std::u16string_view(text).substr(0, shown));
  // Only the first 40 UTF-16 units are quoted, and the position is zero-based: position 0 with
  // text Hello reads as string 1 "Hello".
  if (text.size() > shown) quoted += "...";
  return "string " + std::to_string(position + 1) + " \"" + quoted + "\"";
}

class Planner {
public:
  // Entries below loaded came with the class and are never rewritten; those from loaded on were
  // added by earlier saves.
  explicit Planner(const ConstantPool& pool) : pool(pool), loaded(pool.loadedCount()) {
    byContent.reserve(static_cast<std::size_t>(pool.getCount()));
    for (int32_t i = 1; i < pool.getCount(); ++i) {
      if (const Utf8CpInfo* utf8 = pool.getUtf8(i)) {
        // emplace keeps the lowest index when several entries hold the same bytes.
        byContent.emplace(AsText(utf8->getBytes()), i);
        if (i >= loaded) addedEntry(i).content = AsText(utf8->getBytes());
      }
    }
    for (int32_t i = 1; i < pool.getCount(); ++i) {
      if (const auto* literal = pool.getEntryAs<StringCpInfo>(i, tags::String)) use(literal->stringIndex(), +1);
    }
    for (int32_t i = loaded; i < pool.getCount(); ++i) {
      if (addedEntry(i).users == 0 && pool.getUtf8(i)) unused.push_back(i);
    }
  }

  // The Utf8 entry that `literal` will point at with the text `encoded`; nothing when the pool is full.
  std::optional<int32_t> place(const StringCpInfo& literal, const std::string& encoded) {
    // Releasing the literal's current entry first lets that entry be rewritten with this literal's
    // own new text when no other literal uses it. For example, a literal alone on added entry 10
    // drops it to zero users, takeUnused returns 10, and its bytes are replaced.
    use(literal.stringIndex(), -1);
    int32_t target;
    if (auto found = byContent.find(encoded); found != byContent.end()) {
      target = found->second;
    } else if (std::optional<int32_t> reused = takeUnused()) {
      target = *reused;
      setContent(target, plan.rewritten.emplace_back(TranslationPlan::Rewrite{target, encoded}).bytes);
    } else if (pool.getCount() + static_cast<int32_t>(plan.appended.size()) < ConstantPool::MaxCount) {
      target = pool.getCount() + static_cast<int32_t>(plan.appended.size());
      setContent(target, plan.appended.emplace_back(encoded));
    } else {
      // Takes back the release, so the counts are as they were when this fails.
      use(literal.stringIndex(), +1);
      return std::nullopt;
    }
    use(target, +1);
    return target;
  }

  TranslationPlan plan;

private:
  // An entry this program added to the pool: only those may ever change, once no literal uses them.
  struct Added {
    std::string_view content;
    int users = 0;
  };

  // Precondition: index >= loaded. The table grows on demand.
  Added& addedEntry(int32_t index) {
    const auto slot = static_cast<std::size_t>(index - loaded);
    if (slot >= added.size()) added.resize(slot + 1);
    return added[slot];
  }

  void use(int32_t index, int delta) {
    if (index < loaded) return;
    Added& entry = addedEntry(index);
    entry.users += delta;
    // An entry may be pushed more than once, or used again after being pushed; takeUnused skips
    // any whose count is not zero.
    if (entry.users == 0) unused.push_back(index);
  }

  std::optional<int32_t> takeUnused() {
    while (!unused.empty()) {
      const int32_t index = unused.back();
      unused.pop_back();
      if (addedEntry(index).users == 0) return index;
    }
    return std::nullopt;
  }

  void setContent(int32_t index, std::string_view text) {
    Added& entry = addedEntry(index);
    // The old content is unmapped only if it still maps to this entry, so another entry with the
    // same bytes keeps its mapping.
    if (auto mapped = byContent.find(entry.content); mapped != byContent.end() && mapped->second == index) {
      byContent.erase(mapped);
    }
    entry.content = text;
    byContent[text] = index;
  }

  const ConstantPool& pool;
  const int32_t loaded;
  std::unordered_map<std::string_view, int32_t> byContent;
  std::vector<Added> added;  // by index from `loaded` on
  std::vector<int32_t> unused;
};
}  // namespace

namespace {
// A new entry would give a reference past the end a meaning it never had. Such a class is carried
// unchanged, but not translated.
std::optional<Error> ReferencePastThePool(const ClassFile& cls) {
  const uint16_t highest = cls.highestPoolReference();
  if (highest < cls.pool->getCount()) return std::nullopt;
  return Error{"The class refers to constant-pool entry " + std::to_string(highest) +
               ", past the end of its pool (" + std::to_string(cls.pool->getCount()) +
               " entries); it cannot be translated safely.",
               {}};
}
}  // namespace

Result<TranslationPlan> PlanTranslations(const ClassFile& cls, std::span<const Replacement> replacements) {
  const bool translating = std::any_of(replacements.begin(), replacements.end(),
                                       [](const Replacement& replacement) { return !replacement.text.empty(); });
  // Replacements with empty text change nothing, so a class with references past its pool still
  // passes when none of them translates.
  if (translating) {
    if (std::optional<Error> dangling = ReferencePastThePool(cls)) return *dangling;
  }
  Planner planner(*cls.pool);
  TranslationPlan& plan = planner.plan;
  for (const Replacement& replacement : replacements) {
    auto* literal = cls.pool->getEntryAs<StringCpInfo>(replacement.stringIndex, tags::String);
    // An empty text leaves the literal as it is, as does an index that is not a String entry.
    if (replacement.text.empty() || !literal) continue;
    const std::string encoded = EncodeModifiedUtf8(replacement.text);
    if (encoded.size() > MaxUtf8Length) {
      return Error{"The translation of " + DescribeLiteral(*cls.pool, *literal, replacement.position) +
                       " is too long for a class file: " + std::to_string(encoded.size()) +
                       " bytes encoded, at most 65535.",
                   {}};
    }
    const std::optional<int32_t> target = planner.place(*literal, encoded);
    if (!target) {
      return Error{"The class has no room for the translation of " +
                       DescribeLiteral(*cls.pool, *literal, replacement.position) +
                       ": its constant pool would exceed 65535 entries.",
                   {}};
    }
    plan.literals.push_back({replacement.position, literal, *target});
  }
  return std::move(plan);
}

std::size_t TranslationPlan::addedBytes() const {
  std::size_t total = 0;
  // An appended entry costs a tag byte and a two-byte length besides its text, so a 2-byte text
  // adds 5. A rewrite's old bytes go away, so counting only its new bytes over-estimates.
  for (const std::string& bytes : appended) total += 3 + bytes.size();
  for (const Rewrite& rewrite : rewritten) total += rewrite.bytes.size();
  return total;
}

PlanApplication::PlanApplication(ConstantPool& pool, const TranslationPlan& plan)
    : pool(pool), count(pool.getCount()) {
  // The planner numbered appended entries from the current count in this order, so they must be
  // appended in it.
  for (const std::string& bytes : plan.appended) pool.appendUtf8(bytes);
  for (const auto& [index, bytes] : plan.rewritten) {
    Utf8CpInfo* entry = pool.getUtf8(index);
    previousBytes.push_back({index, std::string(AsText(entry->getBytes()))});
    entry->setBytes(bytes);
  }
  // Repointing comes last, once every target entry exists with its new bytes.
  for (const TranslationPlan::Literal& literal : plan.literals) {
    previousIndexes.emplace_back(literal.entry, literal.entry->stringIndex());
    literal.entry->setStringIndex(static_cast<uint16_t>(literal.utf8Index));
  }
}

PlanApplication::~PlanApplication() {
  if (kept) return;
  // Undone in reverse: if one entry was repointed twice, the first value recorded, its original,
  // is the one left.
  for (auto it = previousIndexes.rbegin(); it != previousIndexes.rend(); ++it) {
    it->first->setStringIndex(it->second);
  }
  for (auto it = previousBytes.rbegin(); it != previousBytes.rend(); ++it) {
    pool.getUtf8(it->utf8Index)->setBytes(it->bytes);
  }
  // Literals are repointed before the appended entries are dropped, so none is left pointing past
  // the end.
  pool.truncate(count);
}
