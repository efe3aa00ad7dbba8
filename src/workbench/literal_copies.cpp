#include "workbench/literal_copies.h"

#include <string_view>
#include <unordered_map>

#include "document/document.h"

// The map views the units' texts and lives only while they are indexed; what stays holds no text,
// so a later change of a text (a class saved in place) calls for a new index.
LiteralCopies::LiteralCopies(const std::vector<DocumentPart>& parts) {
  std::size_t total = 0;
  for (const DocumentPart& part : parts) {
    starts.push_back(total);
    total += part.units.size();
  }
  groupOf.assign(total, 0);
  std::unordered_map<std::u16string_view, LiteralPlace> first;
  first.reserve(total);
  for (std::size_t c = 0; c < parts.size(); ++c) {
    for (std::size_t p = 0; p < parts[c].units.size(); ++p) {
      const auto [found, added] = first.try_emplace(parts[c].units[p].source, LiteralPlace{c, p});
      if (added) continue;
      uint32_t& group = groupOf[starts[found->second.part] + found->second.position];
      if (group == 0) {
        groups.push_back({found->second});
        group = static_cast<uint32_t>(groups.size());
      }
      groups[group - 1].push_back({c, p});
      groupOf[starts[c] + p] = group;
    }
  }
}

std::span<const LiteralPlace> LiteralCopies::of(std::size_t part, std::size_t position) const {
  if (part >= starts.size()) return {};
  const std::size_t at = starts[part] + position;
  const std::size_t end = part + 1 < starts.size() ? starts[part + 1] : groupOf.size();
  if (at >= end || groupOf[at] == 0) return {};
  return groups[groupOf[at] - 1];
}
