#include "document/carry_over.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace {
// Text and unknown are one: the analysis of another build may tell a literal apart that this one
// could not, and both are translated alike.
int KindGroup(Kind kind) { return kind == Kind::Unknown ? static_cast<int>(Kind::Text) : static_cast<int>(kind); }

struct TextKey {
  std::u16string source;
  int kind;

  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const {
    return std::hash<std::u16string>()(key.source) * 31 + static_cast<std::size_t>(key.kind);
  }
};

// A place of a text: its class, and its rank among the places of that text in the class.
struct Place {
  UnitPlace unit;
  std::size_t rank = 0;
};

// The places of each text of a document, and the classes each text is in.
class TextPlaces {
public:
  explicit TextPlaces(const Document& document) : partCount(document.parts().size()) {
    const std::vector<DocumentPart>& all = document.parts();
    for (std::size_t c = 0; c < all.size(); ++c) {
      std::unordered_map<std::u16string, std::size_t> ranks;
      for (std::size_t i = 0; i < all[c].units.size(); ++i) {
        const TextUnit& unit = all[c].units[i];
        if (ranks[unit.source]++ == 0) partsWith[unit.source].push_back(c);
        byText[{unit.source, KindGroup(unit.kind())}].push_back({{c, i}, ranks[unit.source] - 1});
      }
    }
  }

  const std::vector<Place>* find(const TextKey& key) const {
    const auto found = byText.find(key);
    return found == byText.end() ? nullptr : &found->second;
  }
  const std::unordered_map<TextKey, std::vector<Place>, TextKeyHash>& all() const { return byText; }
  const std::unordered_map<std::u16string, std::vector<std::size_t>>& classesOfTexts() const { return partsWith; }
  std::size_t classes() const { return partCount; }

private:
  std::unordered_map<TextKey, std::vector<Place>, TextKeyHash> byText;
  std::unordered_map<std::u16string, std::vector<std::size_t>> partsWith;  // each class once, in order
  std::size_t partCount;
};

// For each class of `to`, the class of `from` most like it: the one that shares the most texts
// with it, where one alone does and shares at least half of them.
std::vector<std::optional<std::size_t>> LikestClasses(const TextPlaces& to, const TextPlaces& from) {
  std::vector<std::vector<const std::vector<std::size_t>*>> shared(to.classes());
  std::vector<std::size_t> texts(to.classes(), 0);
  for (const auto& [text, parts] : to.classesOfTexts()) {
    const auto there = from.classesOfTexts().find(text);
    for (const std::size_t part : parts) {
      ++texts[part];
      if (there != from.classesOfTexts().end()) shared[part].push_back(&there->second);
    }
  }
  std::vector<std::optional<std::size_t>> likest(to.classes());
  std::vector<std::size_t> common(from.classes(), 0);
  std::vector<std::size_t> touched;
  for (std::size_t part = 0; part < to.classes(); ++part) {
    for (const std::vector<std::size_t>* parts : shared[part]) {
      for (const std::size_t other : *parts) {
        if (common[other]++ == 0) touched.push_back(other);
      }
    }
    std::size_t best = 0, ties = 0;
    for (const std::size_t other : touched) {
      if (common[other] > best) best = common[other], ties = 1, likest[part] = other;
      else if (common[other] == best) ++ties;
      common[other] = 0;
    }
    touched.clear();
    if (ties != 1 || 2 * best < texts[part]) likest[part].reset();
  }
  return likest;
}

// The translated place of `from` in the class most like the class of `place`, at the same rank.
std::optional<UnitPlace> Matching(const Place& place, const std::vector<Place>& translated,
                                  const std::vector<std::optional<std::size_t>>& likest) {
  const std::optional<std::size_t> like = likest[place.unit.part];
  if (!like) return std::nullopt;
  for (const Place& candidate : translated) {
    if (candidate.unit.part == *like && candidate.rank == place.rank) return candidate.unit;
  }
  return std::nullopt;
}

// The translation most places of a text have; of two as common, the first met.
const TextUnit& MostCommon(const Document& from, const std::vector<Place>& translated) {
  std::map<std::u16string, std::size_t> counts;
  const TextUnit* best = nullptr;
  std::size_t bestCount = 0;
  for (const Place& place : translated) {
    const TextUnit& unit = *from.unit(place.unit);
    if (const std::size_t count = ++counts[unit.translation]; count > bestCount) best = &unit, bestCount = count;
  }
  return *best;
}

void Carry(CarryReport& report, UnitPlace place, const TextUnit& source, bool review) {
  report.edits.push_back(Edit::Translation(place, source.translation));
  const bool needed = review || source.needsReview;
  if (needed) report.edits.push_back(Edit::ReviewState(place, Review::Needed));
  ++(needed ? report.toReview : report.carried);
}
}  // namespace

CarryReport CarryTranslations(const Document& from, const Document& to) {
  const TextPlaces old(from), now(to);
  const std::vector<std::optional<std::size_t>> likest = LikestClasses(now, old);
  CarryReport report;
  for (const auto& [key, places] : now.all()) {
    std::vector<Place> translated;
    const std::vector<Place>* before = old.find(key);
    if (before) {
      std::copy_if(before->begin(), before->end(), std::back_inserter(translated),
                   [&](const Place& place) { return from.unit(place.unit)->translated(); });
    }
    const TextUnit* common = nullptr;  // worked out once a place needs it
    for (const Place& place : places) {
      const TextUnit& unit = *to.unit(place.unit);
      if (unit.translated() || to.parts()[place.unit.part].readOnly()) continue;
      if (translated.empty()) {
        report.fresh += ForTranslation(unit.kind()) ? 1 : 0;
      } else if (before->size() == 1 && places.size() == 1) {
        Carry(report, place.unit, *from.unit(translated.front().unit), false);
      } else if (const std::optional<UnitPlace> match = Matching(place, translated, likest)) {
        Carry(report, place.unit, *from.unit(*match), false);
      } else {
        if (!common) common = &MostCommon(from, translated);
        Carry(report, place.unit, *common, true);
      }
    }
  }
  for (const auto& [key, places] : old.all()) {
    if (now.find(key)) continue;
    for (const Place& place : places) report.gone += from.unit(place.unit)->translated() ? 1 : 0;
  }
  // In the document's order, as a user reads them.
  std::stable_sort(report.edits.begin(), report.edits.end(),
                   [](const Edit& a, const Edit& b) { return a.place < b.place; });
  return report;
}
