#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct DocumentPart;

// A literal by its class's index in the document and its position there.
struct LiteralPlace {
  std::size_t part;
  std::size_t position;

  bool operator==(const LiteralPlace&) const = default;
};

// Which literals of a document have the same text: the texts are indexed once, so that asking
// costs nothing however many literals the game has.
class LiteralCopies {
public:
  LiteralCopies() = default;
  explicit LiteralCopies(const std::vector<DocumentPart>& parts);

  // Every literal with the text of item `position` of class `part`, that one included, in list
  // order; empty when no other literal has its text.
  std::span<const LiteralPlace> of(std::size_t part, std::size_t position) const;

private:
  std::vector<std::size_t> starts;  // where each class's literals begin in `groupOf`
  std::vector<uint32_t> groupOf;    // one per literal: its group's index + 1, or 0 for a text found once
  std::vector<std::vector<LiteralPlace>> groups;
};
